#pragma once

#include "search/optionsnapshot.h"
#include "search/runsettings.h"

#include <QString>
#include <QStringList>

// What the command line asks for.
struct CliOptions
{
    QString folder;
    OptionSnapshot options;  // the folder-independent fields
    RunSettings settings;
    bool showErrors = true;
    DocxDecoderChoice docxDecoder = DocxDecoderChoice::BuiltinDecoder;
    PdfWay pdfWay = PdfWay::PDFium;
};

// Parses arguments (program name first). On success returns true; otherwise
// returns false with message set ("" after --help or --version, whose text was
// printed), and exitCode to use.
bool parseCommandLine(const QStringList &arguments, CliOptions &out, QString &message, int &exitCode);
