#pragma once

#include "app/runtexts.h"
#include "search/searchhost.h"

#include <QStringList>
#include <functional>
#include <vector>

// A search host that records everything the run reports.
class RecordingHost : public SearchHost
{
public:
    std::vector<TMyRecord> records;
    QStringList progress;    // the path of each file searched for a text
    QStringList errors;      // fileErrorText of each error
    QStringList folders;     // each folder entered, in order
    int interruptions = 0;
    RunOutcome outcome;
    int endings = 0;
    std::function<void(const TMyRecord &)> onRecord;  // e.g. to press STOP
    std::function<void(const QString &)> onFolder;    // e.g. to change an option

    void folderEntered(const QString &dirName) override
    {
        folders.append(dirName);
        if (onFolder)
            onFolder(dirName);
    }
    void searchingFile(const QString &path) override { progress.append(path); }
    void interrupted() override { ++interruptions; }
    void recordFound(TMyRecord &&record) override
    {
        records.push_back(std::move(record));
        if (onRecord)
            onRecord(records.back());
    }
    void fileError(const QString &message, const QString &path, FileErrorKind kind) override
    {
        errors.append(fileErrorText(message, path, kind));
    }
    void runEnded(const RunOutcome &o) override
    {
        outcome = o;
        ++endings;
    }

    QStringList names() const
    {
        QStringList list;
        for (const TMyRecord &r : records)
            list.append(r.FName);
        list.sort();
        return list;
    }
};
