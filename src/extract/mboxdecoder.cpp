#include "mboxdecoder.h"

#include "common/tarvolinerror.h"
#include "common/textfilereader.h"

#include <QFileInfo>

namespace {

// The whole file is held as text; beyond this it would cost gigabytes.
constexpr qint64 fileLimit = 256LL * 1024 * 1024;

}  // namespace

bool isMboxSeparator(QStringView line)
{
    // The mbox format marks a message start with "From " exactly; a body line
    // that begins so is written as ">From ". Lower-case "from " is ordinary text.
    return line.startsWith(u"From ");
}

QString ConvertMboxToString(const QString &path, const DecodeContext &context)
{
    const QFileInfo info(path);
    if (info.exists() && info.size() > fileLimit)
        throw TarvolinError(QStringLiteral("The mailbox is larger than %1 MiB and is not decoded.")
                                .arg(fileLimit / (1024 * 1024)));
    const QString content = decodeText(readWholeFile(path), TextEncoding::Ansi);

    QString text;
    text.reserve(content.size() + content.size() / 8);
    int messageNumber = 0;
    bool messageHasLines = false;
    const QStringView all(content);
    const qsizetype n = all.size();
    qsizetype start = 0;
    quint32 lines = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && all[end] != u'\r' && all[end] != u'\n')
            ++end;
        const QStringView line = all.sliced(start, end - start);
        if (isMboxSeparator(line)) {
            if (messageHasLines)
                text += QLatin1String("\r\n\r\n");
            messageHasLines = false;
            ++messageNumber;
        } else {
            if (!messageHasLines)
                text += QStringLiteral("=== Message %1 ===\r\n").arg(messageNumber);
            messageHasLines = true;
            text += line;
            text += QLatin1String("\r\n");
        }
        if (end < n && all[end] == u'\r' && end + 1 < n && all[end + 1] == u'\n')
            ++end;
        start = end + 1;
        if ((++lines & 0xFFFF) == 0 && context.stopped())
            break;
    }
    return text;
}
