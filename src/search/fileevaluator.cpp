/*
 * Decides per file whether it belongs in the results: isListed applies the search text, or the
 * lack of it, and then the ignore text, and each test goes through evaluate. evaluate sends a file
 * whose lowercase extension has an open decoder row to that decoder and searches the whole decoded
 * text. Every other file is read as plain text through a cached PlainTextQuery. Read and decode
 * errors go to the error reporter and count as "text not found". The DOCX choice and the PDF way
 * are read from the newest published options at each use, while the run settings are held by
 * value.
 */
#include "fileevaluator.h"

#include "common/paths.h"
#include "common/tarvolinerror.h"
#include "extract/decoderregistry.h"
#include "textcontains.h"

FileEvaluator::FileEvaluator(const RunSettings &settings, const PublishedOptions &options,
                             const std::atomic<bool> *stopRequested, ErrorReporter reportError)
    : m_settings(settings), m_options(options), m_stopRequested(stopRequested),
      m_reportError(std::move(reportError))
{
    // The scan buffers carry the same stop flag that decodeContext hands to the decoders.
    m_buffers.stopRequested = stopRequested;
}

bool FileEvaluator::isListed(const OptionSnapshot &options, const QString &path,
                             NativeFile file)
{
    // With an empty search text only names are matched, so only the ignore rule can drop the file.
    if (!options.EditText.isEmpty()) {
        const bool found =
            options.EditTextLinesCount >= 2
                ? FileContainsTextBlock(options.EditText, path, file, options.casesensitivetext)
                : FileContainsText(options.EditText, path, file, options.casesensitivetext);
        // A file is dropped when found equals the missing-text switch: with the switch off a file
        // without the text is dropped, and with it on a file holding the text is dropped.
        if (found == options.ListFilesWhereTextIsMissing)
            return false;
    }
    // The ignore text is searched as a block here whatever its line count, and its presence drops
    // the file.
    if (!options.EditIgnore.isEmpty() &&
        FileContainsTextBlock(options.EditIgnore, path, file, options.casesensitiveignore))
        return false;
    return true;
}

bool FileEvaluator::FileContainsText(const QString &text, const QString &path,
                                     NativeFile file, bool caseSensitive)
{
    return evaluate(text, path, file, caseSensitive, MatchMode::Lines);
}

bool FileEvaluator::FileContainsTextBlock(const QString &text, const QString &path,
                                          NativeFile file, bool caseSensitive)
{
    return evaluate(text, path, file, caseSensitive, MatchMode::Block);
}

std::optional<DecoderId> FileEvaluator::decoderFor(const QString &ext) const
{
    const DecoderSwitches &switches = m_settings.switches;
    // Rows are tried in table order and the first one whose gate opens wins, so a later row for
    // the same extension is used only when the earlier ones are closed.
    for (const DecoderRow &row : decoderTable()) {
        // A row without a decode function never claims a file; the loop moves on to later rows and
        // finally to plain text.
        if (!row.takes(ext) || !row.decode)
            continue;
        bool open = false;
        switch (row.gate) {
        case DecoderGate::Always:
            open = switches.hasProgram(row.program);
            break;
        case DecoderGate::Switch:
            open = switches.isOn(row.id);
            break;
        case DecoderGate::DocxBuiltin:
        case DecoderGate::DocxOffice: {
            const DocxDecoderChoice wanted = row.gate == DecoderGate::DocxBuiltin
                                                 ? DocxDecoderChoice::BuiltinDecoder
                                                 : DocxDecoderChoice::MicrosoftWord;
            // The two DOCX rows exclude each other: only the row matching the current choice can
            // open, and it also needs its program.
            open = m_options.current()->DocxDecoder == wanted && switches.hasProgram(row.program);
            break;
        }
        }
        if (open)
            return row.id;
    }
    return std::nullopt;
}

DecodeContext FileEvaluator::decodeContext() const
{
    DecodeContext context;
    context.stopRequested = m_stopRequested;
    context.pdfWay = m_options.current()->pdfWay;
    // The callback captures this, so the context must not outlive the evaluator.
    context.reportFileError = [this](const QString &message, const QString &path) {
        m_reportError(message, path, FileErrorKind::DecoderReport);
    };
    return context;
}

bool FileEvaluator::evaluate(const QString &wanted, const QString &path, NativeFile file,
                             bool caseSensitive, MatchMode mode)
{
    const QString ext = paths::extensionLower(path);
    if (const std::optional<DecoderId> id = decoderFor(ext)) {
        // A document that cannot be decoded counts as not containing the text;
        // the error is reported like that of a plain-text file and the walk goes on.
        try {
            // The decoded text is searched whole by TextContains, so the match mode only matters
            // for plain-text files.
            const QString text = findDecoder(*id)(path, decodeContext());
            return TextContains(text, wanted, caseSensitive);
        } catch (const TarvolinError &e) {
            m_reportError(e.message(), path, FileErrorKind::Reading);
        } catch (const std::exception &e) {
            m_reportError(QString::fromLocal8Bit(e.what()), path, FileErrorKind::Reading);
        }
        return false;
    }
    return plainTextContains(wanted, path, file, caseSensitive, mode);
}

PlainTextQuery &FileEvaluator::queryFor(const QString &wanted, bool caseSensitive, MatchMode mode)
{
    // A cache hit needs the same mode, case flag and text, so a folder's search text and ignore
    // text are each prepared once and reused for all its files.
    for (auto &q : m_queries)
        if (q && q->mode() == mode && q->caseSensitive() == caseSensitive && q->wanted() == wanted)
            return *q;
    // A miss overwrites the slot that m_nextQuery names and flips the index between 0 and 1. Two
    // alternating texts therefore keep their slots, and a third distinct text evicts whichever of
    // the two was written earlier.
    auto &slot = m_queries[m_nextQuery];
    m_nextQuery = 1 - m_nextQuery;
    slot = std::make_unique<PlainTextQuery>(wanted, caseSensitive, mode);
    return *slot;
}

bool FileEvaluator::plainTextContains(const QString &wanted, const QString &path,
                                      NativeFile file, bool caseSensitive,
                                      MatchMode mode)
{
    try {
        PlainTextQuery &query = queryFor(wanted, caseSensitive, mode);
        // Without auto-detection the forced encoding is used, but a byte order mark still
        // overrides it inside searchFile.
        if (!m_settings.AutoDetectEncoding)
            return query.searchFile(file, m_settings.ForcedEncoding, m_buffers);
        return query.searchFileDetected(file, m_buffers);
    } catch (const TarvolinError &e) {
        m_reportError(e.message(), path, FileErrorKind::Reading);
    } catch (const std::exception &e) {
        m_reportError(QString::fromLocal8Bit(e.what()), path, FileErrorKind::Reading);
    }
    return false;
}
