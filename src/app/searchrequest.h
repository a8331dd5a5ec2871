#pragma once

#include "extract/decoderset.h"
#include "runchoices.h"
#include "search/runsettings.h"

#include <QString>

// One search as the user asked for it: every option of a run with its rules,
// whatever it was made from (the window's controls, the command line, an
// operation file). The front end fills it and validates it once; the engine
// reads what liveOptions() and runSettings() derive from it. The derived
// values are computed here and nowhere else.
struct SearchRequest
{
    QString folder;                             // the folder to search
    QString EditFileText = QStringLiteral("*"); // file-name filter as typed
    bool casesensitivefile = false;             // a substring of the name instead of masks
    QString EditText;                           // search text as typed, lines joined by CR LF
    bool casesensitivetext = false;
    QString EditIgnore; // ignore text as typed, lines joined by CR LF
    bool casesensitiveignore = false;
    QString EditIgnoreSize; // size limit as typed
    bool CheckBoxIncludeSubfolders = true;
    bool ListFilesWhereTextIsMissing = false;
    DecoderSet decoders; // the decoder switches turned on
    DocxDecoderChoice DocxDecoder = DocxDecoderChoice::BuiltinDecoder;
    PdfWay pdfWay = PdfWay::PDFium;
    EncodingChoice encoding; // "Text Encoding"
    bool ShowErrorsFlag = false;

    bool operator==(const SearchRequest &other) const = default;

    // The filter a run uses: "*" for an empty filter in mask mode.
    QString filterText() const;
    // The size limit in bytes; 0 or less means none.
    qint64 EditIgnoreSizeInt64() const;
    // Lines of the search text as its box counts them (an empty last line not counted).
    int EditTextLinesCount() const;
    // Two lines or more are searched as one block, fewer line by line.
    bool searchesBlock() const { return EditTextLinesCount() >= 2; }
    // The message of the filter's first invalid mask, or an empty string.
    QString problem() const;

    // The filter's case box turned on drops every "*" and "?" from the filter;
    // turned off, it puts "*" around the filter ("*" alone for an empty one).
    void setFilterCaseSensitive(bool on);

    // What every folder of a run reads.
    OptionSnapshot folderOptions() const;
    // What the front end publishes for a running search.
    LiveOptions liveOptions() const;
    // What a run fixes when it starts; asks the office checks it needs.
    RunSettings runSettings(const OfficeRegistration &office) const;
};
