#pragma once

#include "chunksource.h"
#include "extract/decoder.h"
#include "optionsnapshot.h"
#include "plaintextsearch.h"
#include "publishedoptions.h"
#include "runsettings.h"
#include "searchhost.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The per-file decision: does a file that passed the name and size filters
// belong in the results? Documents go to their decoders, everything else is
// read as plain text. Runs on the worker; one instance per run.
class FileEvaluator
{
public:
    using ErrorReporter =
        std::function<void(const QString &message, const QString &path, FileErrorKind kind)>;

    // reportError is called for every file that cannot be read or decoded; it
    // decides itself whether to show anything.
    FileEvaluator(const RunSettings &settings, const PublishedOptions &options,
                  const std::atomic<bool> *stopRequested, ErrorReporter reportError);

    bool isListed(const OptionSnapshot &options, const QString &path, NativeFile file);

    // A search text of at most one line: plain text is searched line by line.
    bool FileContainsText(const QString &text, const QString &path, NativeFile file,
                          bool caseSensitive);
    // A search text of two or more lines, and the ignore text: plain text is
    // searched as one text with CR LF after every line.
    bool FileContainsTextBlock(const QString &text, const QString &path,
                               NativeFile file, bool caseSensitive);

    // The first row of the decoder table that takes a file with this extension
    // under the run's switches and the DOCX choice of the moment, or nullopt
    // for the plain-text row.
    std::optional<DecoderId> decoderFor(const QString &extensionLower) const;

private:
    bool evaluate(const QString &wanted, const QString &path, NativeFile file,
                  bool caseSensitive, MatchMode mode);
    bool plainTextContains(const QString &wanted, const QString &path, NativeFile file,
                           bool caseSensitive, MatchMode mode);
    PlainTextQuery &queryFor(const QString &wanted, bool caseSensitive, MatchMode mode);
    DecodeContext decodeContext() const;

    RunSettings m_settings;
    const PublishedOptions &m_options;
    const std::atomic<bool> *m_stopRequested;
    ErrorReporter m_reportError;
    ScanBuffers m_buffers;
    // The search text and the ignore text of the current folder, prepared once.
    std::unique_ptr<PlainTextQuery> m_queries[2];
    int m_nextQuery = 0;
};
