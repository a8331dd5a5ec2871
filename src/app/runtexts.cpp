/*
 * Builds the status texts of a search (running, finished with its locale-formatted elapsed
 * seconds, interrupted) and the text of a file error message.
 */
#include "runtexts.h"

#include "common/localeformats.h"

QString searchingStatusText(const QString &path)
{
    return QStringLiteral("Searching... (") + path + u')';
}

QString finishedStatusText(double elapsedSeconds)
{
    return QStringLiteral("Finished (Elapsed Time: ") +
           localeformats::formatSeconds(elapsedSeconds) + QStringLiteral(" s)");
}

QString interruptedStatusText()
{
    return QStringLiteral("Interrupted by user");
}

QString fileErrorText(const QString &message, const QString &path, FileErrorKind kind)
{
    const QString prefix = kind == FileErrorKind::Reading ? QStringLiteral("Error: ") : QString();
    // Two carriage returns, not CR LF, separate the message from the file name, and only reading
    // errors get the "Error: " prefix.
    return prefix + message + QStringLiteral("\r\r") + QStringLiteral("Filename: ") + path;
}
