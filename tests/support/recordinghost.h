#pragma once

#include "search/searchhost.h"

#include <QStringList>
#include <functional>
#include <vector>

// A search host that hands out fixed options and records everything the run
// reports.
class RecordingHost : public SearchHost
{
public:
    OptionSnapshot options;
    std::vector<TMyRecord> records;
    QStringList progress;
    QStringList errors;      // fileErrorText of each error
    QStringList folders;     // dirName of each snapshot, in order
    int interruptions = 0;
    RunOutcome outcome;
    int endings = 0;
    std::function<void(const TMyRecord &)> onRecord;  // e.g. to press STOP

    void fillOptionSnapshot(OptionSnapshot &snapshot) override
    {
        folders.append(snapshot.dirName);
        const QString dirName = snapshot.dirName;
        snapshot = options;
        snapshot.dirName = dirName;
    }
    void searchingFile(const QString &statusText) override { progress.append(statusText); }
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
