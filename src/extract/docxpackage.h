#pragma once

#include "common/tarvolinerror.h"

#include <QByteArray>
#include <QString>
#include <memory>

struct zip;
struct zip_file;

// The file is not a ZIP package at all (as opposed to a damaged one).
class NotZipPackageError : public TarvolinError
{
public:
    using TarvolinError::TarvolinError;
};

// Read-only access to the parts of an Office Open XML package (a ZIP file).
// Every read is bounded: a part that unpacks to more than the given limit is
// an error, so a ZIP bomb costs at most that many bytes of work.
class DocxPackage
{
public:
    // Throws NotZipPackageError when path is not a ZIP package, TarvolinError
    // when it is one that cannot be read.
    explicit DocxPackage(const QString &path);
    ~DocxPackage();
    DocxPackage(const DocxPackage &) = delete;
    DocxPackage &operator=(const DocxPackage &) = delete;

    // Part names are compared without regard to case, as packages require;
    // a leading "/" is ignored.
    bool hasPart(const QString &name) const;

    // The whole part; throws when it is missing, damaged or larger than maxBytes.
    QByteArray readPart(const QString &name, qint64 maxBytes) const;

    // Reads a part piece by piece.
    class PartReader
    {
    public:
        ~PartReader();
        PartReader(const PartReader &) = delete;
        PartReader &operator=(const PartReader &) = delete;
        // The next piece of the unpacked part, empty at its end; it stays valid
        // until the next call. Throws when the part is damaged or grows past
        // its limit.
        QByteArray read();

    private:
        friend class DocxPackage;
        PartReader(zip_file *file, QString name, qint64 maxBytes);
        zip_file *m_file;
        QString m_name;
        qint64 m_maxBytes;
        qint64 m_total = 0;
        QByteArray m_buffer;
    };

    // Throws when the part is missing or cannot be opened.
    std::unique_ptr<PartReader> openPart(const QString &name, qint64 maxBytes) const;

    // The target of the first relationship of sourcePart whose type ends with
    // "/" + typeSuffix, resolved to a part name; empty when there is none.
    // sourcePart empty means the package's own relationships (_rels/.rels).
    QString relationshipTarget(const QString &sourcePart, const QString &typeSuffix) const;

private:
    qint64 locate(const QString &name) const;

    zip *m_archive = nullptr;
};

// Resolves a relationship target against the folder of its source part.
QString resolvePartName(const QString &sourcePart, const QString &target);
