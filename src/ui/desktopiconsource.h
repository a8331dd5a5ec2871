#pragma once

#include "results/fileiconsource.h"

#include <QFileIconProvider>

// File icons for the result view: the icon theme's icon for the file's type,
// else the one the widget style's icon provider gives.
class DesktopIconSource : public FileIconSource
{
public:
    Icon iconFor(const QString &path) override;

private:
    QFileIconProvider m_provider;
};
