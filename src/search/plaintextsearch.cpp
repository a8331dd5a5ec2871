/*
 * Searches one file's bytes for a text and avoids decoding the whole file where it can. searchFile
 * and searchFileDetected settle the encoding from a byte order mark, a signature, a forced choice,
 * or a strict UTF-8 try with ANSI as the fallback. searchIn then picks a scan: raw bytes for UTF-8
 * and for suitable code pages, paired bytes for UTF-16 in line mode, and chunk-wise decoding
 * otherwise. Line mode needs the text within one line, while block mode matches the file's lines
 * joined by CR LF. Matches split across chunks are caught by carrying the needle's length minus
 * one unit forward.
 */
#include "plaintextsearch.h"

#include "common/asciicase.h"
#include "common/tarvolinerror.h"
#include "common/textfilereader.h"
#include "common/utf8validator.h"

#include <QFile>
#include <QStringDecoder>

#include <cstring>

namespace {

// Turns CR LF, lone CR and lone LF into CR LF, as joining the file's lines with
// CR LF does, and ends a non-empty text with CR LF.
template <typename Unit>
class LineBreakNormalizer
{
public:
    // Writes the normalised form of data to out (room for 2 * size + 2 units);
    // returns the number of units written.
    std::size_t feed(const Unit *data, std::size_t size, Unit *out)
    {
        // Example: the units a CR CR LF b become a CR LF CR LF b. A CR at the end of a piece is
        // held in m_pendingCr because the next piece may begin with its LF.
        Unit *o = out;
        for (std::size_t i = 0; i < size; ++i) {
            const Unit c = data[i];
            // A held CR is written as CR LF before the next unit, and an LF right after it is
            // swallowed so that CR LF stays one break.
            if (m_pendingCr) {
                m_pendingCr = false;
                *o++ = Unit('\r');
                *o++ = Unit('\n');
                if (c == Unit('\n'))
                    continue;
            }
            if (c == Unit('\r')) {
                m_pendingCr = true;
                m_endsWithBreak = true;
            } else if (c == Unit('\n')) {
                *o++ = Unit('\r');
                *o++ = Unit('\n');
                m_endsWithBreak = true;
            } else {
                *o++ = c;
                m_endsWithBreak = false;
                m_any = true;
            }
            // Any unit, line breaks included, marks the text as non-empty for finish.
            m_any = true;
        }
        return std::size_t(o - out);
    }

    // The units that end the text (room for 2 units).
    std::size_t finish(Unit *out)
    {
        // A text that ends without a break gets a final CR LF, and a held CR becomes CR LF; an
        // empty text gets nothing.
        if (m_pendingCr || (m_any && !m_endsWithBreak)) {
            m_pendingCr = false;
            out[0] = Unit('\r');
            out[1] = Unit('\n');
            return 2;
        }
        return 0;
    }

private:
    bool m_pendingCr = false;
    bool m_endsWithBreak = false;
    bool m_any = false;
};

// Matches a needle across a stream of pieces by keeping the needle's length
// minus one unit of the previous piece in front of the next one.
template <typename Unit, typename Find>
class CarryMatcher
{
public:
    // An empty needle carries nothing between pieces.
    CarryMatcher(std::size_t needleSize, Find find) : m_keep(needleSize ? needleSize - 1 : 0), m_find(find) {}

    bool feed(const Unit *data, std::size_t size)
    {
        if (size == 0)
            return false;
        // The window is the carried tail followed by the new piece, so a match cut by the piece
        // boundary lies whole inside it.
        m_window.resize(m_carry + size);
        std::memcpy(m_window.data() + m_carry, data, size * sizeof(Unit));
        const std::size_t total = m_carry + size;
        if (m_find(m_window.data(), total))
            return true;
        // Only the last m_keep units can begin a match that ends in the next piece. For example,
        // with a needle of 4 units and a 10-unit window, 3 units are carried.
        m_carry = std::min(m_keep, total);
        std::memmove(m_window.data(), m_window.data() + total - m_carry, m_carry * sizeof(Unit));
        return false;
    }

private:
    std::size_t m_keep;
    Find m_find;
    std::vector<Unit> m_window;
    std::size_t m_carry = 0;
};

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

const char *findLineBreak(const char *p, const char *end)
{
    for (; p < end; ++p)
        if (isLineBreak(*p))
            return p;
    return nullptr;
}

}  // namespace

// In line mode a text holding a line break can never lie within one line, so m_neverInLine makes
// such a query never match.
PlainTextQuery::PlainTextQuery(const QString &wanted, bool caseSensitive, MatchMode mode)
    : m_wanted(wanted),
      m_caseSensitive(caseSensitive),
      m_mode(mode),
      m_neverInLine(mode == MatchMode::Lines &&
                    (wanted.contains(u'\r') || wanted.contains(u'\n'))),
      m_asciiOnly(true),
      m_wanted16(caseSensitive ? wanted : toAsciiUpper(wanted)),
      m_utf8Finder(wanted.toUtf8(), caseSensitive),
      m_ansiPage(SingleByteCodePage::forEncoding(TextEncoding::Ansi)),
      m_asciiPage(SingleByteCodePage::forEncoding(TextEncoding::Ascii))
{
    // The UTF-16 byte finders are built only for a non-empty line-mode text free of surrogates and
    // U+FFFD; in any other case UTF-16 files are decoded instead.
    bool plainUnits = mode == MatchMode::Lines && !m_neverInLine && !wanted.isEmpty();
    for (QChar c : wanted) {
        if (c.unicode() >= 0x80)
            m_asciiOnly = false;
        if (c.isSurrogate() || c.unicode() == 0xFFFD)
            plainUnits = false;
    }
    if (plainUnits) {
        for (int bigEndian = 0; bigEndian < 2; ++bigEndian) {
            QByteArray bytes, foldable;
            for (QChar c : wanted) {
                // Each character becomes two bytes, low then high for little-endian and high then
                // low for big-endian. foldable holds 1 at the byte of an ASCII letter when case is
                // ignored and 0 elsewhere, so A gives the bytes 0x41 0x00 with marks 1 0 in
                // little-endian.
                const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
                const char letter = char(!caseSensitive && c.unicode() < 0x80 && c.isLetter());
                bytes.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
                foldable.append(bigEndian ? '\0' : letter).append(bigEndian ? letter : '\0');
            }
            // Index 0 holds the little-endian finder and index 1 the big-endian one, matching how
            // searchIn picks them.
            m_utf16Finder[bigEndian].emplace(bytes, foldable);
        }
    }
}

bool PlainTextQuery::searchFile(NativeFile file, TextEncoding encoding,
                                ScanBuffers &buffers)
{
    ChunkSource source(file, buffers);
    // A byte order mark overrides the requested encoding and is skipped before searching.
    if (const auto bom = detectByteOrderMark(source.headData(), source.headSize())) {
        source.setBodyStart(std::size_t(bom->length));
        encoding = bom->encoding;
    }
    return searchIn(source, encoding, buffers);
}

bool PlainTextQuery::searchFileDetected(NativeFile file, ScanBuffers &buffers)
{
    ChunkSource source(file, buffers);
    const auto *p = reinterpret_cast<const unsigned char *>(source.headData());
    const std::size_t n = source.headSize();
    if (const auto bom = detectByteOrderMark(source.headData(), n)) {
        source.setBodyStart(std::size_t(bom->length));
        return searchIn(source, bom->encoding, buffers);
    }
    if (n >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0xFE && p[3] == 0xFF)
        return searchIn(source, TextEncoding::Utf16BE, buffers);
    // The bytes +/v begin a UTF-7 signature.
    if (n >= 3 && p[0] == 0x2B && p[1] == 0x2F && p[2] == 0x76)
        return searchIn(source, TextEncoding::Utf7, buffers);

    // No signature: strict UTF-8 first, ANSI when that fails. A text of ASCII
    // characters is the same bytes in both, so the bytes answer for both.
    if (m_asciiOnly && m_ansiPage && m_ansiPage->asciiCompatible())
        return scanBytes(source, m_utf8Finder, false, buffers) == ScanResult::Found;
    // A Found or NotFound result stands. InvalidUtf8 rewinds the source and reads the file again
    // as ANSI.
    const ScanResult utf8 = scanBytes(source, m_utf8Finder, true, buffers);
    if (utf8 != ScanResult::InvalidUtf8)
        return utf8 == ScanResult::Found;
    source.rewind();
    return searchIn(source, TextEncoding::Ansi, buffers);
}

bool PlainTextQuery::searchIn(ChunkSource &source, TextEncoding encoding, ScanBuffers &buffers)
{
    if (encoding == TextEncoding::Utf8) {
        // When UTF-8 is forced or marked, invalid bytes are an error rather than a reason to try
        // ANSI.
        const ScanResult r = scanBytes(source, m_utf8Finder, true, buffers);
        if (r == ScanResult::InvalidUtf8)
            throw TarvolinError(noMappingMessage());
        return r == ScanResult::Found;
    }
    const SingleByteCodePage *page = encoding == TextEncoding::Ansi    ? m_ansiPage
                                     : encoding == TextEncoding::Ascii ? m_asciiPage
                                                                       : nullptr;
    // An ASCII-compatible single-byte page lets the text be encoded once and then searched as
    // bytes.
    if (page && page->asciiCompatible()) {
        const CodePageNeedle &needle = codePageNeedle(encoding);
        if (needle.state == SingleByteCodePage::Encoded::Impossible)
            return false;  // no byte of this code page decodes to some character of the text
        // With a Unique encoding the byte form is searched directly; any other state falls through
        // to decoding.
        if (needle.state == SingleByteCodePage::Encoded::Unique)
            return scanBytes(source, needle.finder, false, buffers) == ScanResult::Found;
    }
    // m_utf16Finder[0] exists only when both finders were built, which happens only in line mode.
    if ((encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) &&
        m_utf16Finder[0])
        return scanUtf16Lines(source, *m_utf16Finder[encoding == TextEncoding::Utf16BE ? 1 : 0]);
    return scanDecoded(source, encoding);
}

bool PlainTextQuery::scanUtf16Lines(ChunkSource &source, const ByteFinder &finder) const
{
    // A match of the text's bytes is a match of its code units when it starts
    // at an even offset from the start of the text.
    const std::size_t m = finder.size();
    std::vector<char> seam;
    std::uint64_t chunkStart = 0;  // offset of the chunk from the start of the text
    // Only matches that start before startsBefore count, so the seam reports those beginning in
    // its carried bytes and the chunk scan finds the rest. A match at an odd offset mixes the
    // halves of two code units, so the search resumes one byte later.
    auto evenMatch = [&](const char *data, std::size_t size, std::uint64_t offset, std::size_t startsBefore) {
        for (std::size_t from = 0; from < size && from < startsBefore;) {
            const std::ptrdiff_t at = finder.find(data + from, size - from);
            if (at < 0 || from + std::size_t(at) >= startsBefore)
                return false;
            if ((offset + from + std::size_t(at)) % 2 == 0)
                return true;
            from += std::size_t(at) + 1;
        }
        return false;
    };
    for (;;) {
        const ChunkSource::Chunk chunk = source.next();
        if (chunk.size == 0)
            return false;
        // The seam is the previous chunk's last m - 1 bytes plus up to m - 1 new ones, and it
        // starts carry bytes before this chunk.
        if (!seam.empty()) {
            const std::size_t carry = seam.size();
            seam.insert(seam.end(), chunk.data, chunk.data + std::min(chunk.size, m - 1));
            if (evenMatch(seam.data(), seam.size(), chunkStart - carry, carry))
                return true;
            // The borrowed bytes are dropped again so the seam can be rebuilt from this chunk.
            seam.resize(carry);
        }
        if (evenMatch(chunk.data, chunk.size, chunkStart, chunk.size))
            return true;
        const std::size_t keep = m - 1;
        // A chunk shorter than m - 1 bytes is appended to the old tail, and the last m - 1 bytes
        // of the two are kept.
        if (chunk.size >= keep) {
            seam.assign(chunk.data + chunk.size - keep, chunk.data + chunk.size);
        } else {
            seam.insert(seam.end(), chunk.data, chunk.data + chunk.size);
            seam.erase(seam.begin(), seam.end() - std::ptrdiff_t(std::min(seam.size(), keep)));
        }
        chunkStart += chunk.size;
    }
}

const PlainTextQuery::CodePageNeedle &PlainTextQuery::codePageNeedle(TextEncoding encoding)
{
    const bool ansi = encoding == TextEncoding::Ansi;
    // The encoded needle is built on first use and cached per page for the life of the query.
    std::optional<CodePageNeedle> &needle = ansi ? m_ansiNeedle : m_asciiNeedle;
    if (!needle) {
        QByteArray bytes;
        const auto state = (ansi ? m_ansiPage : m_asciiPage)->encode(m_wanted, bytes);
        needle = CodePageNeedle{state, ByteFinder(bytes, m_caseSensitive)};
    }
    return *needle;
}

PlainTextQuery::ScanResult PlainTextQuery::scanBytes(ChunkSource &source, const ByteFinder &finder,
                                                     bool validateUtf8, ScanBuffers &buffers) const
{
    return m_mode == MatchMode::Lines ? scanByteLines(source, finder, validateUtf8, buffers)
                                      : scanByteBlock(source, finder, validateUtf8, buffers);
}

PlainTextQuery::ScanResult PlainTextQuery::scanByteLines(ChunkSource &source, const ByteFinder &finder,
                                                         bool validateUtf8, ScanBuffers &buffers) const
{
    // The wanted text holds no line break here, so a match in the bytes is a
    // match within one line. Strict UTF-8 must hold up to the end of that line.
    const std::size_t m = m_neverInLine ? 0 : finder.size();
    // When m is 0 (the text can never lie within a line), nothing is searched, yet UTF-8 is still
    // validated to the end.
    Utf8Validator validator;
    std::vector<char> &seam = buffers.work;  // the end of one chunk and the start of the next
    std::size_t carry = 0;                   // bytes of the previous chunk at seam's start
    bool matched = false;                    // looking only for the end of the matching line
    for (;;) {
        const ChunkSource::Chunk chunk = source.next();
        if (chunk.size == 0)
            break;
        const char *begin = chunk.data;
        const char *end = chunk.data + chunk.size;
        const char *lineSearchFrom = nullptr;
        // After a match only the end of its line is sought, scanning each later chunk from its
        // start.
        if (matched) {
            lineSearchFrom = begin;
        } else if (m > 0) {
            // The seam holds the previous chunk's last m - 1 bytes, and adding up to m - 1 new
            // ones finds a match cut by the boundary.
            if (carry > 0) {
                const std::size_t take = std::min(chunk.size, m - 1);
                seam.resize(carry + take);
                std::memcpy(seam.data() + carry, begin, take);
                const std::ptrdiff_t at = finder.find(seam.data(), carry + take);
                if (at >= 0)
                    lineSearchFrom = begin + (std::size_t(at) + m - carry);
            }
            if (!lineSearchFrom) {
                const std::ptrdiff_t at = finder.find(begin, chunk.size);
                if (at >= 0)
                    lineSearchFrom = begin + at + m;
            }
        }
        // Without validation a match settles the question at once; with validation the bytes must
        // be valid up to the break that ends the matching line.
        if (lineSearchFrom) {
            if (!validateUtf8)
                return ScanResult::Found;
            matched = true;
            const char *lineEnd = findLineBreak(lineSearchFrom, end);
            if (lineEnd) {
                // The chunk is fed only up to the break, and the validator must stand at a
                // character boundary there.
                const bool ok = validator.feed(begin, std::size_t(lineEnd - begin)) && validator.atBoundary();
                return ok ? ScanResult::Found : ScanResult::InvalidUtf8;
            }
        }
        // Chunks without a match, or whose matching line goes on past them, are validated whole.
        if (validateUtf8 && !validator.feed(begin, chunk.size))
            return ScanResult::InvalidUtf8;
        // The seam is kept only while still searching, and only when a match can cross a boundary
        // (m > 1).
        if (!matched && m > 1) {
            // Keep the last m - 1 bytes (with what came before when the chunk is tiny).
            const std::size_t keep = m - 1;
            if (chunk.size >= keep) {
                seam.assign(end - keep, end);
            } else {
                seam.resize(carry);
                seam.insert(seam.end(), begin, end);
                seam.erase(seam.begin(), seam.end() - std::ptrdiff_t(std::min(seam.size(), keep)));
            }
            carry = seam.size();
        }
    }
    // A file that ends inside a multi-byte sequence is invalid. A matched line that runs to the
    // end of the file is reported as Found here.
    if (validateUtf8 && !validator.atBoundary())
        return ScanResult::InvalidUtf8;
    return matched ? ScanResult::Found : ScanResult::NotFound;
}

PlainTextQuery::ScanResult PlainTextQuery::scanByteBlock(ChunkSource &source, const ByteFinder &finder,
                                                         bool validateUtf8, ScanBuffers &buffers) const
{
    // Strict UTF-8 must hold for the whole file, as the whole text is decoded
    // before it is searched.
    Utf8Validator validator;
    // The block text is matched against the file's lines joined by CR LF, with CR LF after the
    // last line. The normalizer produces that form chunk by chunk, and the matcher carries bytes
    // across chunks.
    LineBreakNormalizer<char> normalizer;
    auto find = [&finder](const char *data, std::size_t size) { return finder.find(data, size) >= 0; };
    CarryMatcher<char, decltype(find)> matcher(finder.size(), find);
    std::vector<char> &normalized = buffers.work;
    bool found = false;
    for (;;) {
        const ChunkSource::Chunk chunk = source.next();
        if (chunk.size == 0)
            break;
        if (validateUtf8 && !validator.feed(chunk.data, chunk.size))
            return ScanResult::InvalidUtf8;
        // Once the text is found, the remaining chunks are only validated.
        if (found)
            continue;
        // Each input unit may become two output units, and a CR held from the previous chunk adds
        // two more, hence 2 * size + 2.
        normalized.resize(2 * chunk.size + 2);
        const std::size_t n = normalizer.feed(chunk.data, chunk.size, normalized.data());
        if (matcher.feed(normalized.data(), n)) {
            if (!validateUtf8)
                return ScanResult::Found;
            found = true;
        }
    }
    if (validateUtf8 && !validator.atBoundary())
        return ScanResult::InvalidUtf8;
    if (!found) {
        char end[2];
        // The closing CR LF may complete a text whose last line ends the file.
        found = matcher.feed(end, normalizer.finish(end));
    }
    return found ? ScanResult::Found : ScanResult::NotFound;
}

bool PlainTextQuery::scanDecoded(ChunkSource &source, TextEncoding encoding) const
{
    // An empty text, or a line-mode text that holds a break, never matches here.
    if (m_neverInLine || m_wanted16.isEmpty())
        return false;
    // QStringDecoder keeps its state between decode calls, so a character split between two chunks
    // is still decoded whole.
    QStringDecoder decoder = makeDecoder(encoding);
    if (!decoder.isValid())
        throw TarvolinError(QStringLiteral("No decoder for %1").arg(encodingDisplayName(encoding)));
    const SingleByteCodePage *page = encoding == TextEncoding::Ansi    ? m_ansiPage
                                     : encoding == TextEncoding::Ascii ? m_asciiPage
                                                                       : nullptr;
    const QStringView needle(m_wanted16);
    auto find = [needle](const char16_t *data, std::size_t size) {
        return QStringView(data, qsizetype(size)).indexOf(needle) >= 0;
    };
    CarryMatcher<char16_t, decltype(find)> matcher(std::size_t(needle.size()), find);
    LineBreakNormalizer<char16_t> normalizer;
    std::vector<char16_t> normalized;
    auto feedText = [&](QString text) {
        // Folding the decoded text the same way as m_wanted16 makes the compare ignore only ASCII
        // case.
        if (!m_caseSensitive)
            text = toAsciiUpper(std::move(text));
        const auto *units = reinterpret_cast<const char16_t *>(text.constData());
        const std::size_t size = std::size_t(text.size());
        // Line mode needs no normalizing: the text holds no break, so any match lies within one
        // line.
        if (m_mode == MatchMode::Lines)
            return matcher.feed(units, size);
        normalized.resize(2 * size + 2);
        return matcher.feed(normalized.data(), normalizer.feed(units, size, normalized.data()));
    };
    for (;;) {
        const ChunkSource::Chunk chunk = source.next();
        if (chunk.size == 0)
            break;
        // Single-byte pages decode each chunk on its own, since no character spans two bytes.
        const QString text = page ? page->decode(chunk.data, qsizetype(chunk.size))
                                  : decoder.decode(QByteArrayView(chunk.data, qsizetype(chunk.size)));
        if (feedText(text))
            return true;
    }
    // Block mode still owes the final CR LF that the normalizer adds at the end.
    if (m_mode == MatchMode::Block) {
        char16_t end[2];
        return matcher.feed(end, normalizer.finish(end));
    }
    return false;
}

bool FindInTextFile(const QString &path, const QString &wanted, bool caseSensitive,
                    TextEncoding encoding)
{
    ScanBuffers buffers;
    // This is a one-shot line search with its own buffers, and a byte order mark in the file
    // overrides the encoding.
    PlainTextQuery query(wanted, caseSensitive, MatchMode::Lines);
    return query.searchFile(NativeFile::fromPath(QFile::encodeName(path)), encoding, buffers);
}
