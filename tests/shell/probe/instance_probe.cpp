// A start of the program reduced to its single-instance claim, for tests that start many at once.
//
//   <probe> <lock folder> [<program name>]
// Claims as the program of that name (its own file name when none is given). Prints "running",
// "refused" and the IDs it counted ("refused 12,34"), or "unusable" and what is wrong with the
// lock. Either stays until its standard input closes, as the program stays while it runs or while
// its refusal is on screen. With QV_PROBE_UID set (and
// the privilege to), it first becomes that user, as a start of another user's session.
#include "shell/process_list.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (const char* uid = std::getenv("QV_PROBE_UID")) {
        const auto id = static_cast<uid_t>(std::atoi(uid));
        if (::setgid(id) != 0 || ::setuid(id) != 0)
            return 3;
        // As a program started in that user's session: its own entries of the process table.
        ::prctl(PR_SET_DUMPABLE, 1);
    }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 3)
        return 2;
    InstanceLockFolder = args.at(1);
    const QString exe = args.size() == 3 ? args.at(2) : QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const InstanceClaim claim = ClaimOneInstance(exe, QCoreApplication::applicationPid());
    QStringList counted;
    for (const qint64 pid : claim.counted)
        counted << QString::number(pid);
    const QString said = claim.outcome == InstanceClaim::Won           ? QStringLiteral("running")
                         : claim.outcome == InstanceClaim::AnotherRuns ? QStringLiteral("refused ") + counted.join(QLatin1Char(','))
                                                                       : QStringLiteral("unusable ") + claim.problem;
    std::printf("%s\n", said.trimmed().toUtf8().constData());
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
