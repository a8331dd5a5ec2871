// The main window: its controls bound to the search request, and what the
// worker reads published from it.

#include "tappform.h"

#include "search/publishedoptions.h"
#include "tappformtext.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace tappform;

void TAppForm::bindRequest()
{
    // Every control that changes a run writes its part of the request. The
    // filter's case box is bound in CheckBoxFileClick (it rewrites the
    // filter), the choices of the radio items where they are chosen, and the
    // folder in KlasorDegisti.
    connect(m_editFile, &QLineEdit::textChanged, this, [this](const QString &text) {
        updateRequest([&text](SearchRequest &r) { r.EditFileText = text; });
    });
    connect(m_editText, &QPlainTextEdit::textChanged, this, [this] {
        updateRequest([text = crlfText(m_editText)](SearchRequest &r) { r.EditText = text; });
    });
    connect(m_editIgnore, &QPlainTextEdit::textChanged, this, [this] {
        updateRequest([text = crlfText(m_editIgnore)](SearchRequest &r) { r.EditIgnore = text; });
    });
    connect(m_editIgnoreSize, &QLineEdit::textChanged, this, [this](const QString &text) {
        updateRequest([&text](SearchRequest &r) { r.EditIgnoreSize = text; });
    });
    const std::pair<QCheckBox *, bool SearchRequest::*> boxes[] = {
        {m_checkBoxText, &SearchRequest::casesensitivetext},
        {m_checkBoxIgnore, &SearchRequest::casesensitiveignore},
        {m_checkBox3, &SearchRequest::CheckBoxIncludeSubfolders},
    };
    for (const auto &[box, field] : boxes)
        connect(box, &QCheckBox::toggled, this, [this, field = field](bool on) {
            updateRequest([field, on](SearchRequest &r) { r.*field = on; });
        });
    const std::pair<QAction *, bool SearchRequest::*> items[] = {
        {m_listMissing1, &SearchRequest::ListFilesWhereTextIsMissing},
        {m_showErrors1, &SearchRequest::ShowErrorsFlag},
    };
    for (const auto &[item, field] : items)
        connect(item, &QAction::toggled, this, [this, field = field](bool on) {
            updateRequest([field, on](SearchRequest &r) { r.*field = on; });
        });
    for (int i = 0; i < decoderCount; ++i) {
        if (QAction *item = m_decoderItems[std::size_t(i)])
            connect(item, &QAction::toggled, this, [this, id = DecoderId(i)](bool on) {
                updateRequest([id, on](SearchRequest &r) { r.decoders.set(id, on); });
            });
    }
}

void TAppForm::updateRequest(const std::function<void(SearchRequest &)> &change)
{
    change(m_request);
    // A run in progress takes the change from its next folder on.
    m_published->publish(m_request.liveOptions());
}

std::shared_ptr<const LiveOptions> TAppForm::liveOptions() const
{
    return m_published->current();
}
