#pragma once

#include "app/searchrequest.h"

#include <QString>
#include <QStringList>

// What the command line asks for.
struct CliOptions
{
    SearchRequest request;
};

// Parses arguments (program name first). On success returns true; otherwise
// returns false with message set ("" after --help or --version, whose text was
// printed), and exitCode to use.
bool parseCommandLine(const QStringList &arguments, CliOptions &out, QString &message, int &exitCode);
