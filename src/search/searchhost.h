#pragma once

#include "myrecord.h"

#include <QString>

// The two forms of the per-file error box.
enum class FileErrorKind {
    Reading,       // a file that cannot be read or decoded: "Error: " + message ...
    DecoderReport, // what a decoder reports itself before it goes on with empty
                   // text (a PDF that cannot be opened): the message alone ...
};

// How a run ended. Facts only: the front end words them.
struct RunOutcome
{
    enum Kind {
        Finished,     // the walk completed
        Interrupted,  // the user asked to stop
        Failed,       // an error ended the run (errorMessage says which)
    };
    Kind kind = Finished;
    double elapsedSeconds = 0;
    QString errorMessage;
};

// The front end of a run, as the engine sees it. Every call comes from the
// worker thread and hands over facts; the front end words and shows them. The
// options come through PublishedOptions, never through a call here.
class SearchHost
{
public:
    virtual ~SearchHost() = default;

    // A folder is entered; it has taken its options already.
    virtual void folderEntered(const QString &dirName) { Q_UNUSED(dirName); }
    // Before a file is read for the search text: its full path. Comes for
    // every such file; a front end may show it late or skip it.
    virtual void searchingFile(const QString &path) { Q_UNUSED(path); }
    // The walk has seen the stop request.
    virtual void interrupted() {}
    // A file was accepted; records arrive in walk order.
    virtual void recordFound(TMyRecord &&record) = 0;
    // A file could not be read or decoded. Called only while errors are shown;
    // the worker waits until it returns.
    virtual void fileError(const QString &message, const QString &path, FileErrorKind kind) = 0;
    // The run is over; the last call of a run.
    virtual void runEnded(const RunOutcome &outcome) = 0;
};
