#pragma once

#include "myrecord.h"
#include "optionsnapshot.h"

#include <QString>

// The two forms of the per-file error box.
enum class FileErrorKind {
    Reading,       // a file that cannot be read or decoded: "Error: " + message ...
    DecoderReport, // what a decoder reports itself before it goes on with empty
                   // text (a PDF that cannot be opened): the message alone ...
};

// How a run ended.
struct RunOutcome
{
    enum Kind {
        Finished,     // the walk completed
        Interrupted,  // the user asked to stop
        Failed,       // an error ended the run (errorMessage says which)
    };
    Kind kind = Finished;
    double elapsedSeconds = 0;
    QString statusText;    // "Finished (Elapsed Time: 0.123 s)" or "Interrupted by user"
    QString errorMessage;
};

// The front end of a run, as the engine sees it. Every call comes from the
// worker thread; a window implements them as blocking calls into its own thread.
class SearchHost
{
public:
    virtual ~SearchHost() = default;

    // At the start of every folder: fill every option field from the front end.
    virtual void fillOptionSnapshot(OptionSnapshot &snapshot) = 0;
    // Before a file is read for the search text; statusText is "Searching... (path)".
    // May be shown late or skipped when files come fast.
    virtual void searchingFile(const QString &statusText) { Q_UNUSED(statusText); }
    // The walk has seen the stop request ("Interrupted by user").
    virtual void interrupted() {}
    // A file was accepted; records arrive in walk order.
    virtual void recordFound(TMyRecord &&record) = 0;
    // A file could not be read or decoded. Called only while errors are shown;
    // the worker waits until it returns.
    virtual void fileError(const QString &message, const QString &path, FileErrorKind kind) = 0;
    // The run is over; the last call of a run.
    virtual void runEnded(const RunOutcome &outcome) = 0;
};

// "Error: " + message + CR CR + "Filename: " + path; without "Error: " for a
// decoder's own report.
QString fileErrorText(const QString &message, const QString &path,
                      FileErrorKind kind = FileErrorKind::Reading);
