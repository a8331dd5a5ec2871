/*
 * Turns a search request into one "name=value" line per field, so tests can compare requests as
 * string lists and report only the fields that differ.
 */
#include "requestfields.h"

#include "extract/decoderregistry.h"

namespace {

QString visible(QString text)
{
    return text.replace(QStringLiteral("\r"), QStringLiteral("\\r"))
        .replace(QStringLiteral("\n"), QStringLiteral("\\n"));
}

} // namespace

QStringList requestFields(const SearchRequest &r)
{
    QStringList decoders;
    // Decoders are listed in the table's order, so two requests holding the same decoders give the
    // same line.
    for (const DecoderRow &row : decoderTable())
        if (r.decoders.contains(row.id))
            decoders.append(row.key());
    return {
        QStringLiteral("folder=") + r.folder,
        QStringLiteral("EditFileText=") + r.EditFileText,
        QStringLiteral("casesensitivefile=%1").arg(r.casesensitivefile),
        QStringLiteral("EditText=") + visible(r.EditText),
        QStringLiteral("casesensitivetext=%1").arg(r.casesensitivetext),
        QStringLiteral("EditIgnore=") + visible(r.EditIgnore),
        QStringLiteral("casesensitiveignore=%1").arg(r.casesensitiveignore),
        QStringLiteral("EditIgnoreSize=") + r.EditIgnoreSize,
        QStringLiteral("CheckBoxIncludeSubfolders=%1").arg(r.CheckBoxIncludeSubfolders),
        QStringLiteral("ListFilesWhereTextIsMissing=%1").arg(r.ListFilesWhereTextIsMissing),
        QStringLiteral("decoders=") + decoders.join(u','),
        QStringLiteral("DocxDecoder=") + docxSettingValue(r.DocxDecoder),
        QStringLiteral("pdfWay=") + pdfWaySettingValue(r.pdfWay),
        QStringLiteral("encoding=") + encodingSettingValue(r.encoding),
        QStringLiteral("ShowErrorsFlag=%1").arg(r.ShowErrorsFlag),
    };
}

QStringList requestChanges(const SearchRequest &before, const SearchRequest &after)
{
    const QStringList old = requestFields(before);
    QStringList changed;
    // Each line begins with its field name, so a changed field shows up as its new line;
    // EditIgnoreSize going from 100 to 200 yields "EditIgnoreSize=200".
    for (const QString &line : requestFields(after))
        if (!old.contains(line))
            changed.append(line);
    return changed;
}
