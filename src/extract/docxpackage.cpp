/*
 * Opens a DOCX file as a read-only libzip archive and reads its parts. A part can be streamed in
 * 32 KiB chunks through PartReader, which caps the unpacked size, or read whole with readPart.
 * Part names are looked up case-insensitively with leading slashes removed. relationshipTarget
 * finds a related part through the source part's .rels part, resolving the target against the
 * source's folder with resolvePartName.
 */
#include "docxpackage.h"

#include "common/tarvolinerror.h"
#include "doctypefilter.h"
#include "docxxml.h"

#include <QFile>
#include <QUrl>

#include <zip.h>

namespace {

// Cap on the unpacked size of a .rels part read by relationshipTarget.
constexpr qint64 relationshipsLimit = 8 * 1024 * 1024;

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString normalizedPartName(const QString &name)
{
    QString n = name;
    while (n.startsWith(u'/'))
        n.remove(0, 1);
    return n;
}

// "word/_rels/document.xml.rels" for "word/document.xml"; "_rels/.rels" for "".
QString relationshipsPartOf(const QString &sourcePart)
{
    if (sourcePart.isEmpty())
        return QStringLiteral("_rels/.rels");
    // A name without a slash has no folder, so "styles.xml" gives "_rels/styles.xml.rels".
    const qsizetype slash = sourcePart.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : sourcePart.left(slash + 1);
    const QString file = sourcePart.mid(slash + 1);
    return folder + QStringLiteral("_rels/") + file + QStringLiteral(".rels");
}

} // namespace

// A relative target starts from the source part's folder, while an absolute target starts from the
// root. A ".." past the root is dropped. For example, source "word/document.xml" with target
// "../customXml/item1.xml" gives "customXml/item1.xml".
QString resolvePartName(const QString &sourcePart, const QString &target)
{
    QStringList parts;
    if (!target.startsWith(u'/')) {
        parts = sourcePart.split(u'/', Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            parts.removeLast(); // the source part's own file name
    }
    for (const QString &segment : target.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (segment != u".") {
            parts.append(segment);
        }
    }
    return parts.join(u'/');
}

DocxPackage::DocxPackage(const QString &path)
{
    int code = 0;
    m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    // A non-ZIP file raises its own error type, so a caller can tell it apart from other failures
    // to open.
    if (!m_archive) {
        if (code == ZIP_ER_NOZIP)
            throw NotZipPackageError(
                QStringLiteral("The file is not a DOCX document (not a ZIP package)."));
        throw TarvolinError(
            QStringLiteral("Cannot open the DOCX package: %1").arg(zipErrorText(code)));
    }
}

DocxPackage::~DocxPackage()
{
    if (m_archive)
        zip_discard(m_archive);
}

qint64 DocxPackage::locate(const QString &name) const
{
    const QByteArray utf8 = normalizedPartName(name).toUtf8();
    // The result is -1 when no entry matches.
    return zip_name_locate(m_archive, utf8.constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
}

bool DocxPackage::hasPart(const QString &name) const
{
    // An empty name never counts as a part.
    return !name.isEmpty() && locate(name) >= 0;
}

std::unique_ptr<DocxPackage::PartReader> DocxPackage::openPart(const QString &name,
                                                               qint64 maxBytes) const
{
    const qint64 index = locate(name);
    if (index < 0)
        throw TarvolinError(QStringLiteral("The DOCX package has no part \"%1\".").arg(name));
    zip_file_t *file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!file)
        throw TarvolinError(QStringLiteral("Cannot read \"%1\" in the DOCX package: %2")
                                .arg(name, QString::fromLocal8Bit(zip_strerror(m_archive))));
    return std::unique_ptr<PartReader>(new PartReader(file, name, maxBytes));
}

// The 32 KiB buffer is allocated once and reused for every chunk.
DocxPackage::PartReader::PartReader(zip_file *file, QString name, qint64 maxBytes)
    : m_file(file), m_name(std::move(name)), m_maxBytes(maxBytes),
      m_buffer(32 * 1024, Qt::Uninitialized)
{
}

DocxPackage::PartReader::~PartReader()
{
    zip_fclose(m_file);
}

// Returns the next chunk, or an empty array at the end. The chunk points into the reused buffer
// without copying, so it must be copied before the next read. The limit is checked after each
// chunk, so the error comes once the running total passes maxBytes.
QByteArray DocxPackage::PartReader::read()
{
    const zip_int64_t got = zip_fread(m_file, m_buffer.data(), zip_uint64_t(m_buffer.size()));
    if (got < 0)
        throw TarvolinError(QStringLiteral("The DOCX package is damaged (\"%1\"): %2")
                                .arg(m_name, QString::fromLocal8Bit(zip_file_strerror(m_file))));
    m_total += got;
    if (m_total > m_maxBytes)
        throw TarvolinError(
            QStringLiteral("\"%1\" in the DOCX package unpacks to more than %2 MiB.")
                .arg(m_name)
                .arg(m_maxBytes / (1024 * 1024)));
    return QByteArray::fromRawData(m_buffer.constData(), qsizetype(got));
}

QByteArray DocxPackage::readPart(const QString &name, qint64 maxBytes) const
{
    const std::unique_ptr<PartReader> reader = openPart(name, maxBytes);
    QByteArray data;
    // Appending copies each chunk before the next read overwrites the buffer.
    for (QByteArray chunk = reader->read(); !chunk.isEmpty(); chunk = reader->read())
        data.append(chunk);
    return data;
}

// Returns the first internal relationship whose Type ends with "/" plus typeSuffix, resolved to a
// part name. A missing, damaged or oversized .rels part, or one with a DTD declaring entities,
// gives an empty string. For example, source "" with suffix "officeDocument" reads "_rels/.rels".
QString DocxPackage::relationshipTarget(const QString &sourcePart, const QString &typeSuffix) const
{
    const QString relsPart = relationshipsPartOf(normalizedPartName(sourcePart));
    if (!hasPart(relsPart))
        return {};
    QByteArray relationships;
    try {
        relationships = readPart(relsPart, relationshipsLimit);
    } catch (const TarvolinError &) {
        return {}; // damaged: the caller falls back to the usual part names
    }
    QXmlStreamReader reader(DoctypeFilter::filtered(relationships));
    // The leading slash makes the suffix match a whole last segment, so a Type ending in
    // "/stylesWithEffects" does not match "styles".
    const QString wanted = u'/' + typeSuffix;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD && !docxxml::entitiesAreEmpty(reader))
            return {};
        // Elements are matched by local name only, whatever their namespace.
        if (token != QXmlStreamReader::StartElement || reader.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (attributes.value(QLatin1String("TargetMode")) == u"External")
            continue;
        if (!attributes.value(QLatin1String("Type")).endsWith(wanted))
            continue;
        // Targets are percent-decoded, so "%20" becomes a space before resolving.
        const QString target = QUrl::fromPercentEncoding(
            attributes.value(QLatin1String("Target")).toString().toUtf8());
        if (target.isEmpty())
            continue;
        return resolvePartName(normalizedPartName(sourcePart), target);
    }
    return {};
}
