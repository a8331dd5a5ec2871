// tarvolin-cli: the search engine without a window.

#include "clihost.h"
#include "clioptions.h"
#include "search/searchrun.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvolin-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVOLIN_VERSION));

    CliOptions cli;
    QString message;
    int exitCode = 0;
    if (!parseCommandLine(QCoreApplication::arguments(), cli, message, exitCode)) {
        // An empty message means the help or version text was already printed, so nothing more is
        // written.
        if (!message.isEmpty())
            std::fprintf(stderr, "tarvolin-cli: %s\n", message.toLocal8Bit().constData());
        return exitCode;
    }
    const SearchRequest &request = cli.request;
    // Options never change during a command-line run: published once.
    const auto options = std::make_shared<const PublishedOptions>(request.liveOptions());
    CliHost host;
    // installedOfficePrograms() supplies the office checks that runSettings() needs.
    SearchRun run(host, request.runSettings(installedOfficePrograms()), options);
    const RunOutcome outcome = run.run(request.folder);
    // Flushes the listed paths before any error text, so both appear in order when stdout and
    // stderr share a terminal.
    std::fflush(stdout);
    if (outcome.kind == RunOutcome::Failed) {
        std::fprintf(stderr, "tarvolin-cli: %s\n", outcome.errorMessage.toLocal8Bit().constData());
        return 2;
    }
    // Any outcome other than Failed is judged by the count: 0 when at least one path was printed,
    // 1 when none.
    return host.found() > 0 ? 0 : 1;
}
