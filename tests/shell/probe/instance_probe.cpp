// A start of the program reduced to its single-instance claim, for tests that start many at once.
//
//   <probe> <lock folder>
// Prints "running" or "refused". A running one stays until its standard input closes.
#include "shell/process_list.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2)
        return 2;
    InstanceLockFolder = app.arguments().at(1);
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const bool running = ClaimOneInstance(exe, QCoreApplication::applicationPid());
    std::printf(running ? "running\n" : "refused\n");
    std::fflush(stdout);
    if (running)
        while (std::getchar() != EOF) {
        }
    return 0;
}
