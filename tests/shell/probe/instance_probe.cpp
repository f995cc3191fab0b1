// A start of the program reduced to its single-instance claim, for tests that start many at once.
//
//   <probe> <lock folder> [<program name>]
// Claims as the program of that name (its own file name when none is given). Prints "running" or
// "refused". A running one stays until its standard input closes.
#include "shell/process_list.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 3)
        return 2;
    InstanceLockFolder = args.at(1);
    const QString exe = args.size() == 3 ? args.at(2) : QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const bool running = ClaimOneInstance(exe, QCoreApplication::applicationPid()).outcome == InstanceClaim::Won;
    std::printf(running ? "running\n" : "refused\n");
    std::fflush(stdout);
    if (running)
        while (std::getchar() != EOF) {
        }
    return 0;
}
