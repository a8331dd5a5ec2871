#pragma once

// Helpers for the window tests: a window over a settings file in a temporary
// folder, and an answerer for the message boxes the window opens.

#include "app/settingsstore.h"
#include "ui/tappform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

// A window, its settings store and what it asked the desktop to open.
struct WindowFixture
{
    // adjust may change the environment before the window is made.
    explicit WindowFixture(const QString &settingsFolder, const QStringList &arguments = {},
                           const QString &workingFolder = QDir::currentPath(),
                           const std::function<void(AppFormEnvironment &)> &adjust = {})
        : store(QDir(settingsFolder).filePath(QStringLiteral("settings.ini")))
    {
        AppFormEnvironment env;
        env.settingsFolder = settingsFolder;
        env.arguments = arguments;
        env.workingFolder = workingFolder;
        env.restart = [this] { ++restarts; };
        env.quit = [this] { ++quits; };
        env.openUrl = [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
        if (adjust)
            adjust(env);
        form = std::make_unique<TAppForm>(store, std::move(env));
    }

    template <typename T> T *child(const char *name) const
    {
        T *found = form->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    SettingsStore store;
    std::unique_ptr<TAppForm> form;
    QList<QUrl> opened;
    int restarts = 0;
    int quits = 0;
};

// Answers every message box that opens while it lives: remembers its title and
// text, runs an optional step, then presses the given button.
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(QMessageBox::StandardButton button = QMessageBox::Ok,
                         std::function<void(QMessageBox *)> step = {})
        : m_button(button), m_step(std::move(step))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    QStringList titles;
    QStringList texts;

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        titles.append(box->windowTitle());
        texts.append(box->text());
        if (m_step)
            m_step(box);
        QAbstractButton *button = box->button(m_button);
        if (!button)
            qFatal("message box without the expected button");
        button->click();
    }

    QMessageBox::StandardButton m_button;
    std::function<void(QMessageBox *)> m_step;
    QTimer m_timer;
};
