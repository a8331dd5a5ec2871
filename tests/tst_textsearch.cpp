// Plain-text matching: encodings, byte-order marks, the UTF-8-then-ANSI
// fallback, line and block matching, and the byte search against a plain
// decode-then-search reference.

#include "common/tarvolinerror.h"
#include "common/textencoding.h"
#include "common/textfilereader.h"
#include "search/plaintextsearch.h"
#include "search/textcontains.h"
#include "support/tempfiles.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <optional>

// These declarations let QTest data columns and QFETCH carry MatchMode and optional encodings.
Q_DECLARE_METATYPE(MatchMode)
Q_DECLARE_METATYPE(std::optional<TextEncoding>)

namespace {

// Outcome of one search: found, not found, or an error.
enum class Result { Found, NotFound, Error };

// A fresh query and buffers are built for every call. A forced encoding goes to searchFile, and no
// encoding goes to searchFileDetected. Only TarvolinError is turned into Error, so any other
// exception still fails the test.
Result runQuery(const QString &path, const QString &wanted, bool caseSensitive, MatchMode mode,
                std::optional<TextEncoding> forced)
{
    ScanBuffers buffers;
    PlainTextQuery query(wanted, caseSensitive, mode);
    const QByteArray native = QFile::encodeName(path);
    try {
        const bool found = forced ? query.searchFile(NativeFile::fromPath(native), *forced, buffers)
                                  : query.searchFileDetected(NativeFile::fromPath(native), buffers);
        return found ? Result::Found : Result::NotFound;
    } catch (const TarvolinError &) {
        return Result::Error;
    }
}

// What decoding the whole file and searching the text gives.
bool referenceSearch(const QString &text, const QString &wanted, bool caseSensitive, MatchMode mode)
{
    // Lines mode asks whether any single line contains the wanted text. Block mode ends every line
    // with CRLF, the last one included, so a block ending in "\r\n" can match the final line.
    const QStringList lines = splitLines(text);
    if (mode == MatchMode::Lines) {
        for (const QString &line : lines)
            if (TextContains(line, wanted, caseSensitive))
                return true;
        return false;
    }
    QString joined;
    for (const QString &line : lines)
        joined += line + QStringLiteral("\r\n");
    return TextContains(joined, wanted, caseSensitive);
}

// Each UTF-16 code unit of the text becomes two bytes, low byte first when littleEndian. A mark
// adds FF FE or FE FF in front.
QByteArray utf16(const QString &text, bool littleEndian, bool mark)
{
    QByteArray out;
    if (mark)
        out += littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        out += littleEndian ? QByteArray{&lo, 1} + QByteArray{&hi, 1} : QByteArray{&hi, 1} + QByteArray{&lo, 1};
    }
    return out;
}

}  // namespace

class TestTextSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cases_data();
    void cases();
    void chunkSeams_data();
    void chunkSeams();
    void utf16Seams();
    void matchesDecodedReference();
    void missingFileIsAnError();
    void loadFileLines();
    void detection_data();
    void detection();

private:
    // Every row writes its file into this directory. m_files numbers the files so that no two rows
    // share a name.
    QTemporaryDir m_dir;
    int m_files = 0;
};

void TestTextSearch::initTestCase()
{
    // The ANSI code page is set to 1252 for the whole run, because the cp1252 rows and the random
    // Latin-1 texts need 0xFC to read as "ü".
    QVERIFY(setAnsiCodePageOverride(QStringLiteral("1252")));
}

void TestTextSearch::cases_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<std::optional<TextEncoding>>("encoding");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<MatchMode>("mode");
    // Result has no metatype declaration, so the expected outcome is stored as its int value.
    QTest::addColumn<int>("expected");

    // An empty optional makes runQuery detect the encoding instead of forcing one.
    const std::optional<TextEncoding> autoDetect;
    const auto L = MatchMode::Lines, B = MatchMode::Block;
    const int found = int(Result::Found), notFound = int(Result::NotFound), error = int(Result::Error);
    const QByteArray muellerUtf8 = QString::fromUtf8("M\xC3\xBCller").toUtf8();

    QTest::newRow("fold ascii") << QByteArray("xxABCxx\n") << autoDetect << "abc" << false << L << found;
    QTest::newRow("case-sensitive") << QByteArray("xxABCxx\n") << autoDetect << "abc" << true << L << notFound;
    QTest::newRow("umlaut not folded") << QByteArray("\xC3\x84") << autoDetect << QString::fromUtf8("\xC3\xA4")
                                       << false << L << notFound;
    // In Block mode the wanted text always uses CRLF, whether the file breaks lines with LF or
    // with CR.
    QTest::newRow("two lines LF") << QByteArray("x\nabc\ndef\n") << autoDetect << "abc\r\ndef" << false << B << found;
    QTest::newRow("two lines CR") << QByteArray("abc\rdef") << autoDetect << "ABC\r\nDEF" << false << B << found;
    // The empty line puts two breaks between "abc" and "def", so a wanted text with one break does
    // not match.
    QTest::newRow("empty line between") << QByteArray("abc\n\ndef\n") << autoDetect << "abc\r\ndef" << false << B
                                        << notFound;
    QTest::newRow("block ends with break") << QByteArray("abc") << autoDetect << "abc\r\n" << true << B << found;
    QTest::newRow("block empty file") << QByteArray() << autoDetect << "\r\n" << true << B << notFound;
    QTest::newRow("never across a break") << QByteArray("ab\ncd") << autoDetect << "abcd" << true << L << notFound;
    // Lines never hold break characters, so in Lines mode a wanted text containing "\r\n" can
    // never match.
    QTest::newRow("break in line text") << QByteArray("ab\r\ncd") << autoDetect << "ab\r\ncd" << true << L << notFound;
    QTest::newRow("utf8 without mark") << (muellerUtf8 + "\n") << autoDetect << "M\u00fcller" << true << L << found;
    // The lone 0xFC byte is not valid UTF-8, so detection falls back to ANSI and the byte reads as
    // "ü".
    QTest::newRow("cp1252 fallback") << QByteArray("Herr M\xFCller\n") << autoDetect << "M\u00fcller" << true << L
                                     << found;
    QTest::newRow("cp1252 fallback icase") << QByteArray("HERR m\xFCLLER\n") << autoDetect << "herr M\u00fcller"
                                           << false << L << found;
    QTest::newRow("cp1252 block fallback") << QByteArray("a\r\nM\xFCller") << autoDetect << "a\r\nM\u00fcller" << true
                                           << B << found;
    // In these rows the byte-order mark takes precedence over the chosen Ansi or Utf8 encoding,
    // and the text is still read as UTF-16.
    QTest::newRow("utf16le mark, ansi chosen") << utf16("x M\u00fcller y", true, true)
                                               << std::optional(TextEncoding::Ansi) << "m\u00fcller" << false << L
                                               << found;
    QTest::newRow("utf16le mark, utf8 chosen") << utf16("M\u00fcller", true, true)
                                               << std::optional(TextEncoding::Utf8) << "M\u00fcller" << true << L
                                               << found;
    QTest::newRow("utf16be mark, auto") << utf16("a\nM\u00fcller", false, true) << autoDetect << "M\u00fcller"
                                        << true << L << found;
    QTest::newRow("utf16le chosen, no mark") << utf16("Lindenhorst", true, false)
                                             << std::optional(TextEncoding::Utf16LE) << "lindenHORST" << false << L
                                             << found;
    // Read as little-endian units after the mark, the bytes 00 41 00 42 give 0x4100 and 0x4200,
    // not "A" and "B".
    QTest::newRow("utf16 bytes at odd offset") << (QByteArray("\xFF\xFE", 2) + QByteArray("\0A\0B\0\0", 6))
                                               << autoDetect << "AB" << true << L << notFound;
    // U+0161 and U+0141 differ by the same 0x20 bit as ASCII case pairs, but only ASCII units are
    // folded.
    QTest::newRow("utf16 fold only ascii units") << utf16("\u0161", true, true) << autoDetect << "\u0141" << false
                                                 << L << notFound;
    QTest::newRow("utf16be fold") << utf16("xLiNdEn", false, true) << autoDetect << "linden" << false << L
                                  << found;
    // The four bytes 00 00 FE FF are taken as a UTF-16 BE mark, and the rest of the file is
    // big-endian text.
    QTest::newRow("00 00 FE FF is UTF-16 BE") << (QByteArray("\0\0\xFE\xFF", 4) + utf16("abc", false, false))
                                              << autoDetect << "abc" << true << L << found;
    QTest::newRow("UTF-7 signature") << QByteArray("+/v8-\nM+APw-ller\n") << autoDetect << "M\u00fcller" << true << L
                                     << found;
    // With UTF-8 forced, invalid bytes before the match line are an error. Invalid bytes after it
    // are never reached, because the search stops at the match. Invalid bytes later in the
    // matching line are still an error.
    QTest::newRow("utf8 chosen, invalid before") << QByteArray("\xFF\nfind me\n")
                                                 << std::optional(TextEncoding::Utf8) << "find" << true << L << error;
    QTest::newRow("utf8 chosen, invalid after line") << QByteArray("find me\n\xFF\n")
                                                     << std::optional(TextEncoding::Utf8) << "find" << true << L
                                                     << found;
    QTest::newRow("utf8 chosen, invalid later in line") << QByteArray("find me \xFF\n")
                                                        << std::optional(TextEncoding::Utf8) << "find" << true << L
                                                        << error;
    // A block search must decode the whole file, so invalid bytes anywhere make it an error.
    QTest::newRow("utf8 chosen, block needs all valid") << QByteArray("a\nb\n\xFF")
                                                        << std::optional(TextEncoding::Utf8) << "a\r\nb" << true << B
                                                        << error;
    // A lead byte cut off at end of file is invalid. So are an encoded surrogate and an overlong
    // form.
    QTest::newRow("utf8 chosen, cut sequence at end") << QByteArray("abc\xC3")
                                                      << std::optional(TextEncoding::Utf8) << "zzz" << true << L
                                                      << error;
    QTest::newRow("utf8 mark, invalid") << QByteArray("\xEF\xBB\xBF\xFF x") << autoDetect << "x" << true << L
                                        << error;
    QTest::newRow("utf8 surrogate invalid") << QByteArray("\xED\xA0\x80 x") << std::optional(TextEncoding::Utf8)
                                            << "x" << true << L << error;
    QTest::newRow("overlong invalid") << QByteArray("\xC0\xAF x") << std::optional(TextEncoding::Utf8) << "x"
                                      << true << L << error;
    // The wanted text is what the file's UTF-8 bytes would read as under cp1252. Not finding it
    // shows that valid UTF-8 is not decoded as ANSI.
    QTest::newRow("auto: utf8 text not seen as ansi") << (muellerUtf8 + "\n") << autoDetect
                                                      << QString::fromUtf8("M\xC3\x83\xC2\xBCller") << true << L
                                                      << notFound;
    // Under forced ASCII the high byte does not become "ü", but the ASCII parts around it still
    // match.
    QTest::newRow("ascii chosen drops high bytes") << QByteArray("M\xFCller") << std::optional(TextEncoding::Ascii)
                                                   << "M\u00fcller" << true << L << notFound;
    QTest::newRow("ascii chosen ascii part") << QByteArray("M\xFCller") << std::optional(TextEncoding::Ascii)
                                             << "ller" << true << L << found;
    QTest::newRow("ansi chosen, utf8 bytes") << (muellerUtf8 + "\n") << std::optional(TextEncoding::Ansi)
                                             << "M\u00fcller" << true << L << notFound;
    // Byte 0x81, which cp1252 leaves undefined, decodes to U+0081.
    QTest::newRow("ansi undefined byte") << QByteArray("a\x81z") << std::optional(TextEncoding::Ansi)
                                         << "a\u0081z" << true << L << found;
    // A wanted character that the code page cannot represent gives a plain no-match, not an error.
    QTest::newRow("ansi impossible char") << QByteArray("abc") << std::optional(TextEncoding::Ansi)
                                          << "\u0416" << true << L << notFound;
    QTest::newRow("empty file") << QByteArray() << autoDetect << "a" << true << L << notFound;
}

void TestTextSearch::cases()
{
    QFETCH(QByteArray, content);
    QFETCH(std::optional<TextEncoding>, encoding);
    QFETCH(QString, wanted);
    QFETCH(bool, caseSensitive);
    QFETCH(MatchMode, mode);
    QFETCH(int, expected);
    const QString path = writeFile(m_dir, QStringLiteral("case%1.txt").arg(m_files++), content);
    QCOMPARE(int(runQuery(path, wanted, caseSensitive, mode, encoding)), expected);
}

void TestTextSearch::chunkSeams_data()
{
    // Matches that straddle the reader's 256 KiB chunks, in every mode.
    QTest::addColumn<int>("offset");
    QTest::addColumn<MatchMode>("mode");
    QTest::addColumn<bool>("utf8Needle");
    // The chunk size is 262144 bytes. The needle starts 5 bytes before the first seam, 1 byte
    // before it, and right on it, and it also straddles the second seam.
    for (int offset : {262144 - 5, 262144 - 1, 262144, 2 * 262144 - 3}) {
        for (bool utf8 : {false, true}) {
            QTest::addRow("lines at %d%s", offset, utf8 ? " utf8" : "") << offset << MatchMode::Lines << utf8;
            QTest::addRow("block at %d%s", offset, utf8 ? " utf8" : "") << offset << MatchMode::Block << utf8;
        }
    }
}

void TestTextSearch::chunkSeams()
{
    QFETCH(int, offset);
    QFETCH(MatchMode, mode);
    QFETCH(bool, utf8Needle);
    const QString wanted = utf8Needle ? QStringLiteral("Gr\u00fc\u00dfe") : QStringLiteral("Lindenhorst");
    QByteArray content(3 * 262144, 'x');
    // A newline every 100 bytes keeps lines short. The needle and the spaces around it overwrite
    // whatever bytes were there.
    for (int i = 100; i < content.size(); i += 100)
        content[i] = '\n';
    // "Grüße" is 7 bytes in UTF-8. At offset 262144 - 5 it covers bytes 262139 to 262145, so the
    // two bytes of "ß" at 262143 and 262144 are split by the seam.
    const QByteArray needle = wanted.toUtf8();
    content.replace(offset, needle.size(), needle);
    content[offset - 1] = ' ';
    content[offset + needle.size()] = ' ';
    const QString path = writeFile(m_dir, QStringLiteral("seam%1.txt").arg(m_files++), content);
    QCOMPARE(runQuery(path, wanted, true, mode, std::nullopt), Result::Found);
    // Uppercasing puts "Ü" into the wanted text, and "Ü" is not folded back to "ü", so only the
    // ASCII needle is found.
    QCOMPARE(runQuery(path, wanted.toUpper(), false, mode, std::optional(TextEncoding::Utf8)),
             utf8Needle ? Result::NotFound : Result::Found);  // "ü" is not folded
    // A character cut by the seam is still valid UTF-8.
    QCOMPARE(runQuery(path, QStringLiteral("absent"), true, mode, std::optional(TextEncoding::Utf8)),
             Result::NotFound);
}

void TestTextSearch::utf16Seams()
{
    // A UTF-16 text across chunk seams, and the same bytes one byte off.
    for (int offset : {262144 - 4, 262144 - 2, 262144, 262144 + 2}) {
        for (int shift : {0, 1}) {
            // The bytes form 300000 UTF-16 LE "x" units after the FF FE mark. With shift 1 the
            // needle starts at an odd byte, so its units are misaligned and must not match.
            QByteArray content(600000, 'x');
            for (int i = 1; i < content.size(); i += 2)
                content[i] = '\0';  // "xxx..." in UTF-16 LE
            const QByteArray needle = utf16(QStringLiteral("Lindenhorst"), true, false);
            content.replace(offset + shift, needle.size(), needle);
            const QString path = writeFile(m_dir, QStringLiteral("u16seam%1.txt").arg(m_files++),
                                           QByteArray("\xFF\xFE", 2) + content);
            QCOMPARE(runQuery(path, QStringLiteral("LINDENHORST"), false, MatchMode::Lines, std::nullopt),
                     shift == 0 ? Result::Found : Result::NotFound);
        }
    }
}

void TestTextSearch::matchesDecodedReference()
{
    // Random texts in UTF-8, cp1252 and UTF-16, searched both ways.
    QRandomGenerator rng(20241214);
    // The alphabet mixes CR, LF, spaces and ASCII letters with non-ASCII letters that must not be
    // folded.
    const QString alphabet = QStringLiteral("abAB \r\n\u00e4\u00c4\u00e9");
    const QStringList wanteds{QStringLiteral("ab"), QStringLiteral("aB"), QStringLiteral("b\r\na"),
                              QStringLiteral("\u00e4b"), QStringLiteral("A\u00e9"), QStringLiteral("a"),
                              QStringLiteral("\r\n\r\n"), QStringLiteral("bbb")};
    for (int round = 0; round < 300; ++round) {
        QString text;
        const int length = rng.bounded(40);
        for (int i = 0; i < length; ++i)
            text += alphabet[rng.bounded(alphabet.size())];
        // Form 0 is UTF-8 without a mark, form 1 is Latin-1 bytes, and form 2 is UTF-16 LE with a
        // mark. The Latin-1 bytes of this alphabet include no byte from 0x80 to 0xBF, so a high
        // byte never forms valid UTF-8 and detection must fall back to ANSI.
        const int form = rng.bounded(3);
        const QByteArray bytes = form == 0   ? text.toUtf8()
                                 : form == 1 ? text.toLatin1()
                                             : utf16(text, true, true);
        const QString path = writeFile(m_dir, QStringLiteral("rnd%1.txt").arg(m_files++), bytes);
        for (const QString &wanted : wanteds) {
            for (bool cs : {true, false}) {
                for (MatchMode mode : {MatchMode::Lines, MatchMode::Block}) {
                    const bool expected = referenceSearch(text, wanted, cs, mode);
                    const Result got = runQuery(path, wanted, cs, mode, std::nullopt);
                    // The message gives the file bytes and the wanted text in hex, so a failing
                    // case can be rebuilt exactly.
                    if (got != (expected ? Result::Found : Result::NotFound))
                        QFAIL(qPrintable(QStringLiteral("text %1 (form %2), wanted %3, cs %4, block %5")
                                             .arg(QString::fromLatin1(bytes.toHex()))
                                             .arg(form)
                                             .arg(QString::fromLatin1(wanted.toUtf8().toHex()))
                                             .arg(cs)
                                             .arg(mode == MatchMode::Block)));
                }
            }
        }
    }
}

void TestTextSearch::missingFileIsAnError()
{
    // A missing file surfaces as TarvolinError both through the query and through FindInTextFile.
    QCOMPARE(runQuery(m_dir.filePath(QStringLiteral("nope.txt")), QStringLiteral("a"), true, MatchMode::Lines,
                      std::nullopt),
             Result::Error);
    QVERIFY_THROWS_EXCEPTION(TarvolinError,
                             FindInTextFile(m_dir.filePath(QStringLiteral("nope.txt")), QStringLiteral("a"), true,
                                            TextEncoding::Ansi));
}

void TestTextSearch::loadFileLines()
{
    // The list starts with a stale entry to show that LoadFileLines replaces the contents rather
    // than appending. The UTF-8 mark overrides the Ansi choice. CRLF, CR and LF each end a line,
    // and the final LF adds no empty line while the inner empty line stays.
    QStringList lines{QStringLiteral("stale")};
    const QString path = writeFile(m_dir, QStringLiteral("lines.txt"), QByteArray("\xEF\xBB\xBF" "a\r\nb\rc\n\nd\n"));
    LoadFileLines(path, TextEncoding::Ansi, lines);
    QCOMPARE(lines, (QStringList{"a", "b", "c", "", "d"}));
    const QString bad = writeFile(m_dir, QStringLiteral("bad.txt"), QByteArray("ok\n\xFF\n"));
    // With Utf8 chosen, the invalid 0xFF throws. Loading the same file again as Ansi turns that
    // byte into "ÿ".
    QVERIFY_THROWS_EXCEPTION(TarvolinError, LoadFileLines(bad, TextEncoding::Utf8, lines));
    LoadFileLines(bad, TextEncoding::Ansi, lines);
    QCOMPARE(lines, (QStringList{"ok", "\u00ff"}));
}

void TestTextSearch::detection_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("encoding");
    QTest::newRow("utf8 mark") << QByteArray("\xEF\xBB\xBFx") << int(TextEncoding::Utf8);
    QTest::newRow("utf16be mark") << QByteArray("\xFE\xFFx") << int(TextEncoding::Utf16BE);
    // FF FE followed by two zero bytes is still UTF-16 LE.
    QTest::newRow("utf16le mark") << QByteArray("\xFF\xFE\0\0", 4) << int(TextEncoding::Utf16LE);
    QTest::newRow("00 00 FE FF") << QByteArray("\0\0\xFE\xFF", 4) << int(TextEncoding::Utf16BE);
    QTest::newRow("utf7") << QByteArray("+/v8") << int(TextEncoding::Utf7);
    // Without any mark, and for an empty file, detection reports Ansi, even for pure ASCII.
    QTest::newRow("none") << QByteArray("hello") << int(TextEncoding::Ansi);
    QTest::newRow("empty") << QByteArray() << int(TextEncoding::Ansi);
}

void TestTextSearch::detection()
{
    QFETCH(QByteArray, head);
    QFETCH(int, encoding);
    const QString path = writeFile(m_dir, QStringLiteral("detect%1.txt").arg(m_files++), head);
    QCOMPARE(int(DetectFileEncoding(path)), encoding);
}

QTEST_GUILESS_MAIN(TestTextSearch)
#include "tst_textsearch.moc"
