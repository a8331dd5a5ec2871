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
        if (!message.isEmpty())
            std::fprintf(stderr, "tarvolin-cli: %s\n", message.toLocal8Bit().constData());
        return exitCode;
    }
    const QString problem = filterProblem(cli.options.EditFileText, cli.options.casesensitivefile);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "tarvolin-cli: %s\n", problem.toLocal8Bit().constData());
        return 2;
    }

    auto live = std::make_shared<LiveOptions>();
    live->ShowErrorsFlag = cli.showErrors;
    live->DocxDecoder = cli.docxDecoder;
    live->pdfWay = cli.pdfWay;
    CliHost host(cli.options);
    SearchRun run(host, cli.settings, live);
    const RunOutcome outcome = run.run(cli.folder);
    std::fflush(stdout);
    if (outcome.kind == RunOutcome::Failed) {
        std::fprintf(stderr, "tarvolin-cli: %s\n", outcome.errorMessage.toLocal8Bit().constData());
        return 2;
    }
    return host.found() > 0 ? 0 : 1;
}
