// Outlook files: .msg/.oft messages, .pst/.ost data files, and their text.

#include "common/runstopped.h"
#include "common/tarvolinerror.h"
#include "common/textencoding.h"
#include "extract/compressedrtf.h"
#include "extract/htmltext.h"
#include "extract/msgdecoder.h"
#include "extract/msgfile.h"
#include "extract/outlookdecoder.h"
#include "extract/outlookitems.h"
#include "extract/pstdecoder.h"
#include "app/searchrequest.h"
#include "search/searchrun.h"
#include "support/recordinghost.h"
#include "support/tempfiles.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Line end used by every expected text and by the listing parser below.
const QString crlf = QStringLiteral("\r\n");

QString sample(const QString &name)
{
    // TARVOLIN_TEST_DATA must expand to a string literal, because it is joined to the folder name
    // by literal concatenation.
    return QStringLiteral(TARVOLIN_TEST_DATA "/outlook/") + name;
}

QByteArray sampleBytes(const QString &name)
{
    QFile file(sample(name));
    // Gives a null QByteArray when the sample cannot be opened, and tests check isNull before
    // using the bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A property's value in a listing of MAPI properties ("NAME<tab>TYPE<tab>value"
// lines, CR LF): everything up to the line break before the next property; empty
// when the listing does not name the property.
QString listed(const QString &listingName, const QString &property)
{
    // Latin-1 turns each byte into one character, so names and tabs can be found whatever bytes
    // the values hold.
    const QString listing = QString::fromLatin1(sampleBytes(listingName));
    // The leading CR LF anchors the name at a line start, so a property on the listing's very
    // first line would not be found.
    const QString head = crlf + property + u'\t';
    qsizetype at = listing.indexOf(head);
    if (at < 0)
        return {};
    at = listing.indexOf(u'\t', at + head.size()) + 1; // after the type
    qsizetype end = at;
    // A CR LF ends the value only when the next line starts another property with 'PR_' or '0x'.
    // Otherwise the break belongs to a multi-line value such as a body. When no such line follows,
    // end is -1, mid gets a negative length, and QString then returns everything to the end.
    while ((end = listing.indexOf(crlf, end)) >= 0) {
        const QStringView next = QStringView(listing).mid(end + 2);
        if (next.startsWith(u"PR_") || next.startsWith(u"0x"))
            break;
        end += 2;
    }
    return listing.mid(at, end - at);
}

QString joined(const OutlookMessage &m)
{
    // Builds the text ConvertMsgToString is expected to give: the seven fields joined by CR LF,
    // with no break after the body.
    return m.subject + crlf + m.senderName + crlf + m.senderEmailAddress + crlf + m.to + crlf +
           m.cc + crlf + m.bcc + crlf + m.body;
}

OutlookMessage fromListing(const QString &listingName)
{
    // A listing that cannot be read leaves every field empty, which messageFields catches through
    // its subject check.
    OutlookMessage m;
    m.subject = listed(listingName, QStringLiteral("PR_SUBJECT"));
    m.senderName = listed(listingName, QStringLiteral("PR_SENDER_NAME"));
    m.senderEmailAddress = listed(listingName, QStringLiteral("PR_SENDER_EMAIL_ADDRESS"));
    m.to = listed(listingName, QStringLiteral("PR_DISPLAY_TO"));
    m.cc = listed(listingName, QStringLiteral("PR_DISPLAY_CC"));
    m.bcc = listed(listingName, QStringLiteral("PR_DISPLAY_BCC"));
    m.body = listed(listingName, QStringLiteral("PR_BODY"));
    return m;
}

// A message's properties with some of them hidden, to reach the body's fallbacks.
class HidingSource final : public MapiPropertySource
{
public:
    HidingSource(MapiPropertySource &inner, QSet<int> hidden)
        : m_inner(inner), m_hidden(std::move(hidden))
    {
    }
    std::optional<MapiValue> property(quint16 id, std::initializer_list<quint16> types) override
    {
        // Hidden ids read as absent whatever types are asked for, and every other id goes to the
        // real message unchanged.
        return m_hidden.contains(id) ? std::nullopt : m_inner.property(id, types);
    }

private:
    MapiPropertySource &m_inner;
    QSet<int> m_hidden;
};

// A message made of given properties.
class StandInProperties final : public MapiPropertySource
{
public:
    QHash<quint16, MapiValue> values;

    std::optional<MapiValue> property(quint16 id, std::initializer_list<quint16> types) override
    {
        const auto it = values.constFind(id);
        // A stored value whose type is not among the requested types counts as absent, like an id
        // that was never stored.
        if (it == values.cend() || std::find(types.begin(), types.end(), it->type) == types.end())
            return std::nullopt;
        return *it;
    }
};

MapiValue integer(qint32 value)
{
    // Four bytes, least significant first: 1251 (0x4E3) becomes E3 04 00 00.
    QByteArray data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[i] = char(quint32(value) >> (8 * i));
    return {mapi::typeInteger32, data};
}

MapiValue utf16(const QString &text)
{
    // Copies the UTF-16 code units as they lie in memory, two bytes each, with no terminating NUL.
    return {mapi::typeUnicode,
            QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)};
}

// A folder of a data file made in memory: item i is "item i" unless broken.
class StandInFolder final : public OutlookFolder
{
public:
    StandInFolder(int count, QSet<int> broken = {}) : m_count(count), m_broken(std::move(broken)) {}
    QString label = QStringLiteral("item");
    // Each lookup calls the factory again, so every subFolder call returns a new folder. A name
    // not in the hash gives nullptr.
    QHash<QString, std::function<std::unique_ptr<OutlookFolder>()>> subFolders;

    std::unique_ptr<OutlookFolder> subFolder(const QString &name) override
    {
        const auto it = subFolders.constFind(name);
        return it == subFolders.cend() ? nullptr : (*it)();
    }
    int itemCount() const override { return m_count; }
    std::optional<OutlookMessage> item(int index) override
    {
        if (m_broken.contains(index))
            return std::nullopt;
        OutlookMessage m;
        m.subject = label + u' ' + QString::number(index);
        m.body = QStringLiteral("body");
        return m;
    }

private:
    int m_count;
    QSet<int> m_broken;
};

struct Streamed
{
    QList<int> numbers;
    QStringList blocks;
};

// Collects every number and block the stream passes to the handler. The handler returns Stop once
// stopAfter blocks have arrived. The default of -1 never equals a size, so by default it never
// stops.
Streamed streamAll(OutlookFolder &top, int stopAfter = -1, const DecodeContext &context = {})
{
    Streamed s;
    streamOutlookItems(
        top,
        [&](int number, const QString &block) {
            s.numbers.append(number);
            s.blocks.append(block);
            return s.numbers.size() == stopAfter ? ItemFlow::Stop : ItemFlow::Continue;
        },
        context);
    return s;
}


} // namespace

class TestOutlook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // Clears the ANSI code page override after each test, so the 1252 set in codePages does not
    // carry into later tests.
    void cleanup() { setAnsiCodePageOverride(QString()); }
    void messageFields_data();
    void messageFields();
    void bodyFallbacks_data();
    void bodyFallbacks();
    void codePages_data();
    void codePages();
    void notAMessageGivesEmptyText_data();
    void notAMessageGivesEmptyText();
    void dispatchByExtension_data();
    void dispatchByExtension();
    void dataFileInbox();
    void brokenDataFileIsAnError_data();
    void brokenDataFileIsAnError();
    void folderChoice_data();
    void folderChoice();
    void itemLimitAndNumbering_data();
    void itemLimitAndNumbering();
    void handlerAndStopEndTheItems();
    void blockFormat();
    void compressedRtf_data();
    void compressedRtf();
    void htmlText_data();
    void htmlText();
    void searchRunReportsBrokenDataFileAndGoesOn();

private:
    QTemporaryDir m_dir;
};

void TestOutlook::messageFields_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<OutlookMessage>("expected");

    // Expected fields come from the property listings stored beside the samples, read through
    // fromListing.
    QTest::newRow("qwerty_1: fields of its listing")
        << "qwerty_1-orig.msg" << fromListing(QStringLiteral("qwerty_1-orig.txt"));
    QTest::newRow("qwerty_2: CC and BCC of its listing")
        << "qwerty_2-with_custom_properties.msg"
        << fromListing(QStringLiteral("qwerty_2-with_custom_properties.txt"));
    // qwerty_3 has no listing; it is qwerty_2 saved again with more named properties.
    QTest::newRow("qwerty_3") << "qwerty_3.msg"
                              << fromListing(QStringLiteral("qwerty_2-with_custom_properties.txt"));
    QTest::newRow("post with a sender")
        << "test_Blammo.msg"
        << OutlookMessage{"BlammoBlammo", "TripleNickel", "TripleNickel@mapi32.net", "", "", "",
                          "Blam\r\n\r\n"};
    QTest::newRow("contact in KOI8-R, no body")
        << "Swetlana Novikova.msg"
        << OutlookMessage{"Swetlana Novikova",
                          "Shkolnik M.I.",
                          "/o=RS Ukraine/ou=First Administrative Group/cn=Recipients/cn=MShkolnik",
                          "",
                          "",
                          "",
                          ""};
    QTest::newRow("sticky note")
        << "note.msg"
        << OutlookMessage{"note sample",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "note sample\r\n\r\nJust any information to store in Outlook\r\n"};
}

void TestOutlook::messageFields()
{
    QFETCH(QString, file);
    QFETCH(OutlookMessage, expected);
    QVERIFY(!expected.subject.isEmpty()); // the listing was read

    MsgFile msg(sample(file));
    QVERIFY(msg.isMessage());
    // Fields are compared one by one first, so a failure names the field, and then the whole
    // converted text is compared.
    const OutlookMessage m = readOutlookMessage(msg);
    QCOMPARE(m.subject, expected.subject);
    QCOMPARE(m.senderName, expected.senderName);
    QCOMPARE(m.senderEmailAddress, expected.senderEmailAddress);
    QCOMPARE(m.to, expected.to);
    QCOMPARE(m.cc, expected.cc);
    QCOMPARE(m.bcc, expected.bcc);
    QCOMPARE(m.body, expected.body);
    QCOMPARE(ConvertMsgToString(sample(file)), joined(expected));
}

void TestOutlook::bodyFallbacks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSet<int>>("hidden");
    QTest::addColumn<QString>("expected");

    // The listing's plain body is the reference for the fallbacks. Text taken from RTF lacks its
    // final CR LF, hence chopped(2), while text taken from HTML equals the body in full.
    const QString plain = listed(QStringLiteral("qwerty_1-orig.txt"), QStringLiteral("PR_BODY"));
    // Hiding PR_BODY alone leads to the compressed RTF. Hiding that as well leads to the HTML
    // body, and hiding all three leaves an empty body.
    QTest::newRow("compressed RTF (no CR LF after the last paragraph)")
        << "qwerty_1-orig.msg" << QSet<int>{mapi::body} << plain.chopped(2);
    QTest::newRow("HTML body") << "qwerty_1-orig.msg" << QSet<int>{mapi::body, mapi::rtfCompressed}
                               << plain;
    QTest::newRow("HTML wrapped in compressed RTF")
        << "test_Blammo.msg" << QSet<int>{mapi::body} << "Blam\r\n";
    QTest::newRow("RTF in code page 1251 with a Cyrillic font")
        << "note.msg" << QSet<int>{mapi::body}
        << "note sample\r\n\r\nJust any information to store in Outlook";
    QTest::newRow("no body") << "qwerty_1-orig.msg"
                             << QSet<int>{mapi::body, mapi::rtfCompressed, mapi::bodyHtml}
                             << QString();
}

void TestOutlook::bodyFallbacks()
{
    QFETCH(QString, file);
    QFETCH(QSet<int>, hidden);
    QFETCH(QString, expected);
    MsgFile msg(sample(file));
    HidingSource source(msg, hidden);
    QCOMPARE(readOutlookMessage(source).body, expected);
}

void TestOutlook::codePages_data()
{
    QTest::addColumn<MapiValue>("subject");
    QTest::addColumn<int>("messageCodePage"); // 0: none
    QTest::addColumn<int>("internetCodePage");
    QTest::addColumn<QString>("expected");

    const QString privet = QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442");
    const MapiValue koi8{mapi::typeString8, "\xF0\xD2\xC9\xD7\xC5\xD4"};
    QTest::newRow("KOI8-R (20866) by the internet code page") << koi8 << 0 << 20866 << privet;
    // When both code pages are present, the message code page (1251) decides over the internet
    // code page (20866).
    QTest::newRow("the message code page first")
        << MapiValue{mapi::typeString8, "\xCF\xF0\xE8\xE2\xE5\xF2"} << 1251 << 20866 << privet;
    QTest::newRow("UTF-16 as it is, whatever the code page")
        << utf16(privet) << 1252 << 0 << privet;
    // ANSI here means the 1252 override set in codePages, under which byte E9 gives the expected
    // é. No code page, an unknown one, or one that cannot hold 8-bit text all fall back to it.
    QTest::newRow("no code page: ANSI")
        << MapiValue{mapi::typeString8, "caf\xE9"} << 0 << 0 << QStringLiteral("caf\u00E9");
    QTest::newRow("unknown code page: ANSI")
        << MapiValue{mapi::typeString8, "caf\xE9"} << 4242 << 0 << QStringLiteral("caf\u00E9");
    QTest::newRow("a UTF-16 code page cannot hold 8-bit strings: ANSI")
        << MapiValue{mapi::typeString8, "caf\xE9"} << 1200 << 0 << QStringLiteral("caf\u00E9");
    // The length 7 keeps the bytes after the NUL in the value, so the test shows that the reader
    // itself stops at the NUL.
    QTest::newRow("a string ends at its NUL")
        << MapiValue{mapi::typeString8, QByteArray("abc\0def", 7)} << 0 << 0 << "abc";
}

void TestOutlook::codePages()
{
    QFETCH(MapiValue, subject);
    QFETCH(int, messageCodePage);
    QFETCH(int, internetCodePage);
    QFETCH(QString, expected);
    QVERIFY(setAnsiCodePageOverride(QStringLiteral("1252")));
    StandInProperties properties;
    // Subject and body get the same value, so one row checks the code page rules on both fields.
    properties.values[mapi::subject] = subject;
    properties.values[mapi::body] = subject;
    // A zero in a row means the property is left out entirely rather than stored as 0.
    if (messageCodePage)
        properties.values[mapi::messageCodePage] = integer(messageCodePage);
    if (internetCodePage)
        properties.values[mapi::internetCodePage] = integer(internetCodePage);
    const OutlookMessage m = readOutlookMessage(properties);
    QCOMPARE(m.subject, expected);
    QCOMPARE(m.body, expected);
}

void TestOutlook::notAMessageGivesEmptyText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each of these gives empty text from both converters, not an exception.
    QTest::newRow("Word file renamed .msg") << sampleBytes(QStringLiteral("simple-table.doc"));
    QTest::newRow("text") << QByteArray("Subject: not a message\r\n");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("message cut after its header")
        << sampleBytes(QStringLiteral("qwerty_1-orig.msg")).left(600);
}

void TestOutlook::notAMessageGivesEmptyText()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!bytes.isNull()); // the sample was read
    // The data tag names the file, so each row writes its own file under 'not/'.
    const QString path =
        writeFile(m_dir, QStringLiteral("not/%1.msg").arg(QTest::currentDataTag()), bytes);
    QCOMPARE(ConvertMsgToString(path), QString());
    QCOMPARE(ConvertOutlookToString(path), QString());
}

void TestOutlook::dispatchByExtension_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expectedStart");

    // Dispatch goes by extension in any letter case. .msg and .oft are read as messages and .pst
    // and .ost as data files, while any other extension gives empty text even when the content is
    // a message.
    QTest::newRow(".oft") << "note.msg"
                          << "note.oft"
                          << "note sample\r\n";
    QTest::newRow(".MSG") << "note.msg"
                          << "NOTE.MSG"
                          << "note sample\r\n";
    QTest::newRow(".OST") << "outlook.pst"
                          << "outlook.OST"
                          << "=== Message 1 ===\r\n";
    QTest::newRow(".Pst") << "outlook.pst"
                          << "outlook.Pst"
                          << "=== Message 1 ===\r\n";
    QTest::newRow("other extension") << "note.msg"
                                     << "note.eml"
                                     << "";
}

void TestOutlook::dispatchByExtension()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(QString, expectedStart);
    const QString path = writeFile(m_dir, QStringLiteral("dispatch/") + name, sampleBytes(source));
    const QString text = ConvertOutlookToString(path);
    QCOMPARE(text.left(expectedStart.size()), expectedStart);
    // left() of any text matches an empty prefix, so only this line proves the text is empty for
    // the last row. It also rules out empty text for the other rows.
    QCOMPARE(text.isEmpty(), expectedStart.isEmpty());
}

void TestOutlook::dataFileInbox()
{
    // The sample's top folder holds no items itself; its Inbox holds one, and the
    // folder "Recovered_Group2" another copy, which must not be read.
    const QString text = ConvertPstToString(sample(QStringLiteral("outlook.pst")));
    QVERIFY(text.startsWith(QStringLiteral("=== Message 1 ===\r\n"
                                           "Welcome to Microsoft Office Outlook 2003\r\n"
                                           "Outlook 2003 Team\r\n"
                                           "olteam@microsoft.com\r\n"
                                           "New Outlook User\r\n"
                                           "\r\n"
                                           "\r\n"
                                           " \tThank you for using Microsoft\u00AE Office "
                                           "Outlook\u00AE 2003!")));
    QVERIFY(text.endsWith(QStringLiteral("- The Outlook Team \t\r\n\r\n"
                                         "-------------------------------------------\r\n\r\n")));
    QCOMPARE(text.count(QStringLiteral("=== Message ")), 1);
    // A phrase from further into the body, showing the message text is not cut short.
    QVERIFY(text.contains(QStringLiteral("Arrange By Conversation view shows your message list")));
}

void TestOutlook::brokenDataFileIsAnError_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // The same sample cut at two lengths fails at two stages, each with its own message, and the
    // whole message is compared.
    const QByteArray pst = sampleBytes(QStringLiteral("outlook.pst"));
    QTest::newRow("cut in its indexes")
        << pst.left(50000)
        << "The Outlook data file cannot be read: its header and indexes cannot be opened; it "
           "may be damaged or truncated.";
    QTest::newRow("cut after its header")
        << pst.left(600)
        << "The Outlook data file cannot be read: it has no message store; it may be damaged or "
           "truncated.";
    QTest::newRow("missing") << QByteArray() << "No such file or directory";
    QTest::newRow("not a data file") << sampleBytes(QStringLiteral("note.msg"))
                                     << "The file is not an Outlook data file (PST or OST).";
}

void TestOutlook::brokenDataFileIsAnError()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // A null array means no file is written, so ConvertOutlookToString meets a missing path. The
    // other rows write under 'broken/', named by their data tag.
    const QString path =
        bytes.isNull()
            ? m_dir.filePath(QStringLiteral("broken/missing.pst"))
            : writeFile(m_dir, QStringLiteral("broken/%1.pst").arg(QTest::currentDataTag()), bytes);
    try {
        ConvertOutlookToString(path);
        QFAIL("no error");
    } catch (const TarvolinError &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestOutlook::folderChoice_data()
{
    QTest::addColumn<bool>("hasInbox");
    QTest::addColumn<QString>("firstSubject");
    QTest::addColumn<int>("blocks");
    // Top holds two items and an Outbox of five. With an Inbox of three, which has its own Inbox
    // of seven, only those three are read. Without an Inbox, the top folder's two items are read
    // and the Outbox is ignored.
    QTest::newRow("Inbox") << true << "inbox 0" << 3;
    QTest::newRow("no Inbox: the top folder's items") << false << "top 0" << 2;
}

void TestOutlook::folderChoice()
{
    QFETCH(bool, hasInbox);
    QFETCH(QString, firstSubject);
    QFETCH(int, blocks);
    StandInFolder top(2);
    top.label = QStringLiteral("top");
    top.subFolders[QStringLiteral("Outbox")] = [] { return std::make_unique<StandInFolder>(5); };
    if (hasInbox)
        top.subFolders[QStringLiteral("Inbox")] = [] {
            auto inbox = std::make_unique<StandInFolder>(3);
            inbox->label = QStringLiteral("inbox");
            inbox->subFolders[QStringLiteral("Inbox")] = [] {
                return std::make_unique<StandInFolder>(7); // sub-folders are never read
            };
            return inbox;
        };
    const Streamed s = streamAll(top);
    QCOMPARE(s.blocks.size(), blocks);
    QVERIFY(
        s.blocks.first().startsWith(QStringLiteral("=== Message 1 ===\r\n") + firstSubject + crlf));
}

void TestOutlook::itemLimitAndNumbering_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QSet<int>>("broken");
    QTest::addColumn<QList<int>>("expectedNumbers");

    QList<int> upToLimit;
    for (int i = 1; i <= MaxOutlookItems; ++i)
        upToLimit.append(i);
    // Numbers follow item position, index + 1, whether or not the item could be read, and no
    // number past MaxOutlookItems is given out.
    QTest::newRow("12,000 items: 9,999 blocks") << 12000 << QSet<int>{} << upToLimit;
    // Trace: of items 0 to 5, items 0, 2 and 3 are broken. Items 1, 4 and 5 are left, numbered 2,
    // 5 and 6.
    QTest::newRow("broken items add nothing, the next keep their numbers")
        << 6 << QSet<int>{0, 2, 3} << QList<int>{2, 5, 6};
    // Index 9999 would have number 10,000, past the 9,999 blocks of the first row, so breaking it
    // alters none of the blocks.
    QTest::newRow("a broken item past the limit changes nothing")
        << 10001 << QSet<int>{9999} << upToLimit;
    QTest::newRow("empty folder") << 0 << QSet<int>{} << QList<int>{};
}

void TestOutlook::itemLimitAndNumbering()
{
    QFETCH(int, count);
    QFETCH(QSet<int>, broken);
    QFETCH(QList<int>, expectedNumbers);
    StandInFolder top(count, broken);
    const Streamed s = streamAll(top);
    QCOMPARE(s.numbers, expectedNumbers);
    for (qsizetype i = 0; i < s.blocks.size(); ++i) {
        // Each block's subject carries the 0-based index, one less than its number.
        const int n = s.numbers[i];
        QVERIFY(s.blocks[i].startsWith(
            QStringLiteral("=== Message %1 ===\r\nitem %2\r\n").arg(n).arg(n - 1)));
    }
}

void TestOutlook::handlerAndStopEndTheItems()
{
    StandInFolder top(10);
    // A handler returning Stop ends the stream after that item, with no exception.
    QCOMPARE(streamAll(top, 3).numbers, (QList<int>{1, 2, 3}));

    // The flag set during item 4 is seen before item 5. Exactly four handler calls happen, and
    // then RunStopped is thrown.
    std::atomic<bool> stop{false};
    DecodeContext context;
    context.stopRequested = &stop;
    int handled = 0;
    try {
        streamOutlookItems(
            top,
            [&](int, const QString &) {
                if (++handled == 4)
                    stop = true; // STOP pressed while item 4 is searched
                return ItemFlow::Continue;
            },
            context);
        QFAIL("the run's stop was not seen");
    } catch (const RunStopped &) {
    }
    QCOMPARE(handled, 4);
}

void TestOutlook::blockFormat()
{
    const OutlookMessage m{"S", "N", "a@b", "T", "C", "B", "line 1\r\nline 2"};
    // A block is the header line, then the six fields and the body each on their own line, then a
    // dash line and an empty line.
    QCOMPARE(messageBlock(42, m), QStringLiteral("=== Message 42 ===\r\nS\r\nN\r\na@b\r\nT\r\nC\r\n"
                                                 "B\r\nline 1\r\nline 2\r\n"
                                                 "-------------------------------------------"
                                                 "\r\n\r\n"));
    // An empty message gives six CR LF: seven empty fields joined by six separators, with none
    // after the body.
    QCOMPARE(messageText(OutlookMessage{}), QStringLiteral("\r\n\r\n\r\n\r\n\r\n\r\n"));
}

void TestOutlook::compressedRtf_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("expectedStart"); // null: not decompressed

    MsgFile blammo(sample(QStringLiteral("test_Blammo.msg")));
    // The compressed RTF of a real sample is the valid input, and the other rows alter copies of
    // it.
    const QByteArray lzfu = blammo.property(mapi::rtfCompressed, {mapi::typeBinary})->data;
    QTest::newRow("LZFu") << lzfu << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\fromhtml1 \\fbidis ");

    QByteArray badCrc = lzfu;
    // Flipping one bit in the compressed data must fail the CRC check, so nothing is returned
    // instead of wrong text.
    badCrc[100] = char(badCrc[100] ^ 0x20);
    QTest::newRow("LZFu with a wrong CRC") << badCrc << QByteArray();

    QByteArray bigger = lzfu;
    bigger[0] = char(bigger[0] + 1); // the compressed size runs past the data
    QTest::newRow("size beyond the data") << bigger << QByteArray();

    QByteArray huge = lzfu;
    huge[7] = char(0x10); // a raw size of hundreds of megabytes from 1 KB
    QTest::newRow("raw size out of proportion") << huge << QByteArray();

    // The explicit length 23 keeps the NUL bytes inside this header.
    QByteArray stored("\x13\0\0\0\x07\0\0\0MELA\0\0\0\0{\\rtf1}", 23);
    QTest::newRow("stored uncompressed") << stored << QByteArray("{\\rtf1}");
    // Both rows expect no result: one is too short and the other has a form label the decoder does
    // not know.
    QTest::newRow("header only") << lzfu.left(15) << QByteArray();
    QTest::newRow("unknown form") << QByteArray(stored).replace("MELA", "ABCD") << QByteArray();
}

void TestOutlook::compressedRtf()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, expectedStart);
    const std::optional<QByteArray> rtf = decompressRtf(data);
    // A null expectedStart means decompressRtf must return nothing. Otherwise the result must
    // start with expectedStart.
    QCOMPARE(rtf.has_value(), !expectedStart.isNull());
    if (rtf)
        QVERIFY2(rtf->startsWith(expectedStart), rtf->left(60).constData());
}

void TestOutlook::htmlText_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("expected");

    // Runs of blanks fold to one outside pre. Block tags end lines, table cells are separated by
    // tabs and table rows by line ends.
    QTest::newRow("blanks folded, entities decoded")
        << QByteArray("<p>  a \n  b&amp;c&nbsp;d  </p>") << QByteArray("UTF-8") << "a b&c d\r\n";
    // No line end follows last text that is not closed by a block, as 'w' here and 'text' below
    // show, and the empty paragraph adds nothing.
    QTest::newRow("line breaks and blocks")
        << QByteArray("x<br>y<div>z</div><p></p>w") << QByteArray("UTF-8") << "x\r\ny\r\nz\r\nw";
    QTest::newRow("table cells")
        << QByteArray("<table><tr><td>1</td><td>2</td></tr><tr><td>3</td></tr></table>")
        << QByteArray("UTF-8") << "1\t2\r\n3\r\n";
    QTest::newRow("head, script, style and comments give nothing")
        << QByteArray("<html><head><title>t</title><style>p{}</style></head><body><script>s()"
                      "</script><!-- c -->text</body></html>")
        << QByteArray("UTF-8") << "text";
    QTest::newRow("pre keeps its blanks")
        << QByteArray("<pre>a  b\nc</pre>") << QByteArray("UTF-8") << "a  b\r\nc\r\n";
    QTest::newRow("given encoding") << QByteArray("<p>\xF0\xD2\xC9</p>") << QByteArray("KOI8-R")
                                    << QStringLiteral("\u041F\u0440\u0438\r\n");
    // With an empty encoding argument, the meta charset in the document decides.
    QTest::newRow("encoding declared by the document")
        << QByteArray("<meta charset=\"windows-1251\"><p>\xCF\xF0\xE8</p>") << QByteArray()
        << QStringLiteral("\u041F\u0440\u0438\r\n");
    QTest::newRow("broken markup")
        << QByteArray("<p>a<b>b</i> c") << QByteArray("UTF-8") << "ab c\r\n";
    QTest::newRow("nested 200 deep")
        << QByteArray("<div>").repeated(200) + "deep" << QByteArray("UTF-8") << "deep\r\n";
    // At 10,000 levels everything from the 257th level on is dropped. That includes 'after', even
    // though it comes after the deep part closes.
    QTest::newRow("nested 10,000 deep: the text before the 257th level")
        << "<p>before</p>" + QByteArray("<div>").repeated(10000) + "deep" +
               QByteArray("</div>").repeated(10000) + "<p>after</p>"
        << QByteArray("UTF-8") << "before\r\n";
}

void TestOutlook::htmlText()
{
    QFETCH(QByteArray, html);
    QFETCH(QByteArray, encoding);
    QFETCH(QString, expected);
    QCOMPARE(HtmlToText(html, encoding), expected);
}

void TestOutlook::searchRunReportsBrokenDataFileAndGoesOn()
{
    // A fresh directory rather than m_dir, which holds files from earlier tests that would
    // otherwise be searched too.
    QTemporaryDir dir;
    const QByteArray pst = sampleBytes(QStringLiteral("outlook.pst"));
    writeFile(dir, QStringLiteral("a/truncated.pst"), pst.left(pst.size() / 3));
    writeFile(dir, QStringLiteral("b/outlook.ost"), pst);
    writeFile(dir, QStringLiteral("c/note.msg"), sampleBytes(QStringLiteral("note.msg")));
    writeFile(dir, QStringLiteral("d/renamed.msg"),
              sampleBytes(QStringLiteral("simple-table.doc")));

    RecordingHost host;
    SearchRequest request;
    request.EditText = QStringLiteral("information");
    request.ShowErrorsFlag = true;
    request.decoders.set(DecoderId::OutlookAutomation);
    SearchRun run(host, request.runSettings(installedOfficePrograms()),
                  std::make_shared<PublishedOptions>(request.liveOptions()));
    const RunOutcome outcome = run.run(dir.path());

    QCOMPARE(outcome.kind, RunOutcome::Finished);
    // Hits come from the message and the full data file under its .ost name. The renamed document
    // gives neither a hit nor an error, and the truncated file gives the one error, ending with
    // its path.
    QCOMPARE(host.names(), (QStringList{"note.msg", "outlook.ost"}));
    QCOMPARE(host.errors.size(), 1);
    QVERIFY2(host.errors.first().startsWith(
                 QStringLiteral("Error: The Outlook data file cannot be read: ")),
             qPrintable(host.errors.first()));
    QVERIFY(host.errors.first().endsWith(dir.filePath(QStringLiteral("a/truncated.pst"))));
}

QTEST_GUILESS_MAIN(TestOutlook)
#include "tst_outlook.moc"
