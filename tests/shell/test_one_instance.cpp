// One running instance on the machine, however each start's environment is set, tried with real
// processes: a copy of the probe under a name of this test run's own, so that the suites of other
// builds running at the same time neither see nor count it.
#include "manual_clock.h"
#include "reset_test.h"

#include "platform/os/process.h"
#include "shell/process_list.h"
#include "shell/state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class OneInstance : public ResetTest<resetShellState> {
protected:
    void SetUp() override
    {
        ResetTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("lock")));
        probe_ = copyProbe(QStringLiteral("bin"));
    }
    void TearDown() override
    {
        endAll();
        ResetTest::TearDown();
    }

    // The probe under this run's name, in a folder of dir_.
    QString copyProbe(const QString& folder)
    {
        QDir(dir_.path()).mkpath(folder);
        const QString copy = dir_.filePath(folder + QStringLiteral("/qvp") + QString::number(QCoreApplication::applicationPid()));
        EXPECT_TRUE(QFile::copy(QStringLiteral(QV_INSTANCE_PROBE), copy));
        return copy;
    }

    // Starts the probe with a home, configuration and temporary folder of its own (numbered n).
    QProcess* start(int n, const QString& program, const QString& lockFolder, const QStringList& more = {},
                    const QString& user = {})
    {
        const QString own = dir_.filePath(QStringLiteral("env%1").arg(n));
        QDir().mkpath(own + QStringLiteral("/tmp"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), own);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), own);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), own);
        env.insert(QStringLiteral("TMPDIR"), own + QStringLiteral("/tmp"));
        if (!user.isEmpty())
            env.insert(QStringLiteral("QV_PROBE_UID"), user);
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(program, QStringList{lockFolder} + more);
        started_.push_back(std::move(p));
        return started_.back().get();
    }
    QString lockFolder() const { return dir_.filePath(QStringLiteral("lock")); }

    // Makes shared a folder every user may enter (this run's own temporary folder is this user's
    // alone), with a lock folder every user may write and a copy of the probe under its name.
    void shareProbe(QTemporaryDir& shared, QString& locks, QString& program)
    {
        ASSERT_TRUE(shared.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0755), 0);
        locks = shared.filePath(QStringLiteral("lock"));
        ASSERT_TRUE(QDir().mkpath(locks));
        ASSERT_EQ(::chmod(QFile::encodeName(locks).constData(), 01777), 0);
        program = shared.filePath(QFileInfo(probe_).fileName());
        ASSERT_TRUE(QFile::copy(probe_, program));
    }

    // What the probe said of its claim: "running" or "refused".
    QString answer(QProcess* p)
    {
        while (!p->canReadLine() && p->waitForReadyRead(-1)) {
        }
        const QString line = QString::fromUtf8(p->readLine()).trimmed();
        counted_[p] = line.section(QLatin1Char(' '), 1);
        return line.section(QLatin1Char(' '), 0, 0);
    }
    // The IDs a refused probe counted, joined by ",".
    QString counted(QProcess* p) const { return counted_.value(p); }
    void endAll()
    {
        for (auto& p : started_) {
            p->closeWriteChannel();
            p->waitForFinished(-1);
        }
    }

    // Starts at the same moment, each from one of the program files (in turn) and claiming as the
    // program of that name: exactly one runs, whatever ran before has ended.
    void exactlyOneOf(const QStringList& files, const QString& name, int starts)
    {
        std::vector<QProcess*> all;
        for (int n = 0; n < starts; ++n)
            all.push_back(start(next_++, files.at(n % files.size()), lockFolder(), {name}));
        int running = 0;
        for (QProcess* p : all) {
            const QString said = answer(p);
            EXPECT_TRUE(said == QStringLiteral("running") || said == QStringLiteral("refused")) << said.toStdString();
            running += said == QStringLiteral("running");
        }
        EXPECT_EQ(running, 1);
        endAll();
    }

    QTemporaryDir dir_;
    QString probe_;
    std::vector<std::unique_ptr<QProcess>> started_;
    QHash<QProcess*, QString> counted_;
    int next_ = 100;
};

}  // namespace

TEST_F(OneInstance, OfManyStartsAtOnceWithOwnEnvironmentsExactlyOneRuns)
{
    constexpr int kStarts = 16;
    std::vector<QProcess*> starts;
    for (int n = 0; n < kStarts; ++n)
        starts.push_back(start(n, probe_, lockFolder()));
    QProcess* running = nullptr;
    int refused = 0;
    for (QProcess* p : starts) {
        const QString said = answer(p);
        if (said == QStringLiteral("running")) {
            EXPECT_EQ(running, nullptr) << "a second instance runs";
            running = p;
        } else {
            EXPECT_EQ(said, QStringLiteral("refused"));
            ++refused;
        }
    }
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(refused, kStarts - 1);

    // A later start under yet another environment is refused too.
    EXPECT_EQ(answer(start(kStarts, probe_, lockFolder())), QStringLiteral("refused"));
    // Another program file of the same name whose lock lies elsewhere (another build) sees the
    // running one's mark.
    const QString other = copyProbe(QStringLiteral("other"));
    QDir(dir_.path()).mkpath(QStringLiteral("otherlock"));
    EXPECT_EQ(answer(start(kStarts + 1, other, dir_.filePath(QStringLiteral("otherlock")))), QStringLiteral("refused"));

    // Once the running one has ended (and the refused ones with it), the next start runs.
    endAll();
    ASSERT_EQ(running->exitCode(), 0);
    EXPECT_EQ(answer(start(kStarts + 2, probe_, lockFolder())), QStringLiteral("running"));
}

// Starts at once from other program files: the losers stay on screen saying so, and hold nothing
// that counts. The program, a copy of the same name elsewhere, a renamed copy and a hard link.
TEST_F(OneInstance, ManyStartsAtOnceFromOtherProgramFilesLeaveExactlyOneRunning)
{
    const QString name = QFileInfo(probe_).fileName();
    const QString copy = copyProbe(QStringLiteral("copy"));
    const QString link = dir_.filePath(QStringLiteral("bin/qv2"));
    ASSERT_EQ(::link(QFile::encodeName(probe_).constData(), QFile::encodeName(link).constData()), 0);
    const QString renamed = dir_.filePath(QStringLiteral("renamed/qvx"));
    ASSERT_TRUE(QFile::rename(copyProbe(QStringLiteral("renamed")), renamed));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        exactlyOneOf({probe_, copy}, name, 2);
        exactlyOneOf({probe_, copy, renamed, link}, name, 20);
    }
}

// A lock file removed or renamed while an instance runs (a cleaner of the temporary folder, a
// user): the next start takes a new file's lock, but the instance still holds the old one, counts
// and is named.
TEST_F(OneInstance, AnInstanceWhoseLockFileWasRemovedOrRenamedStillCounts)
{
    InstanceLockFolder = lockFolder();
    const QString lockFile = InstanceLockPath(QFileInfo(probe_).fileName());
    for (const bool rename : {false, true}) {
        SCOPED_TRACE(rename ? "renamed" : "removed");
        QProcess* first = start(next_++, probe_, lockFolder());
        ASSERT_EQ(answer(first), QStringLiteral("running"));
        ASSERT_TRUE(rename ? QFile::rename(lockFile, lockFile + QStringLiteral(".old")) : QFile::remove(lockFile));
        QProcess* second = start(next_++, probe_, lockFolder());
        EXPECT_EQ(answer(second), QStringLiteral("refused"));
        EXPECT_EQ(counted(second), QString::number(first->processId()));
        endAll();
    }
    EXPECT_EQ(answer(start(next_++, probe_, lockFolder())), QStringLiteral("running"));
}

// Other users' starts: each has a lock file of its own, so only the marks tell them apart. Needs
// the privilege to start processes as other users.
TEST_F(OneInstance, StartsOfSeveralUsersAtOnceLeaveExactlyOneRunning)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to start processes as other users";
    QTemporaryDir shared(QStringLiteral("/tmp/qvusers-XXXXXX"));
    QString locks, program;
    ASSERT_NO_FATAL_FAILURE(shareProbe(shared, locks, program));
    const QString name = QFileInfo(probe_).fileName();
    const QString renamed = shared.filePath(QStringLiteral("qvx"));
    ASSERT_TRUE(QFile::copy(probe_, renamed));
    const QStringList users = {QStringLiteral("54321"), QStringLiteral("54322"), QStringLiteral("54323")};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<QProcess*> all;
        for (int n = 0; n < 12; ++n)
            all.push_back(start(next_++, n % 2 ? renamed : program, locks, {name}, users.at(n % users.size())));
        int running = 0;
        for (QProcess* p : all)
            running += answer(p) == QStringLiteral("running");
        EXPECT_EQ(running, 1);
        endAll();
    }

    // Another user's renamed copy runs: a third user's start and this user's are refused and name it.
    QProcess* first = start(next_++, renamed, locks, {name}, users.at(0));
    ASSERT_EQ(answer(first), QStringLiteral("running"));
    QProcess* third = start(next_++, program, locks, {name}, users.at(1));
    EXPECT_EQ(answer(third), QStringLiteral("refused"));
    EXPECT_EQ(counted(third), QString::number(first->processId()));
    EXPECT_EQ(answer(start(next_++, program, locks, {name})), QStringLiteral("refused"));

    // So is a start whose /proc shows each user only their own processes (hidepid=2): the lock
    // table still shows the marks. It takes the privilege to mount a process table of that kind.
    const QString hidden = shared.filePath(QStringLiteral("hidden"));
    {
        QFile script(hidden);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexec unshare --mount --propagation private sh -c "
                     "'mount -t proc -o hidepid=2 proc /proc && exec \"$0\" \"$@\"' "
                     + QFile::encodeName(program) + " \"$@\"\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(hidden).constData(), 0755), 0);
    QProcess* hiddenStart = start(next_++, hidden, locks, {name}, users.at(2));
    const QString said = answer(hiddenStart);
    if (said.isEmpty())
        GTEST_SKIP() << "cannot mount a process table here";
    EXPECT_EQ(said, QStringLiteral("refused"));
    EXPECT_EQ(counted(hiddenStart), QString::number(first->processId()));
    endAll();
}

// The same with real processes: the running instance is a hard link to the program file or a
// renamed copy of it, and its lock file has been removed.
TEST_F(OneInstance, AnInstanceUnderAnotherNameStillCountsOnceItsLockFileIsRemoved)
{
    const QString name = QFileInfo(probe_).fileName();
    const QString link = dir_.filePath(QStringLiteral("bin/qv2"));
    ASSERT_EQ(::link(QFile::encodeName(probe_).constData(), QFile::encodeName(link).constData()), 0);
    const QString renamed = dir_.filePath(QStringLiteral("renamed/qvx"));
    ASSERT_TRUE(QFile::rename(copyProbe(QStringLiteral("renamed")), renamed));
    InstanceLockFolder = lockFolder();
    const QString lockFile = InstanceLockPath(name);
    int n = 0;
    for (const QString& running : {link, renamed}) {
        SCOPED_TRACE(running.toStdString());
        QProcess* first = start(n++, running, lockFolder(), {name});
        ASSERT_EQ(answer(first), QStringLiteral("running"));
        ASSERT_TRUE(QFile::remove(lockFile));
        QProcess* second = start(n++, probe_, lockFolder());
        EXPECT_EQ(answer(second), QStringLiteral("refused"));
        EXPECT_EQ(counted(second), QString::number(first->processId()));
        endAll();
    }
    EXPECT_EQ(answer(start(n, probe_, lockFolder())), QStringLiteral("running"));
}

// A lock file that cannot be used says what is wrong with it: nothing is known of other starts,
// so the start is refused, but not as if an instance ran.
TEST_F(OneInstance, AnUnusableLockFileIsSaidForWhatItIs)
{
    QTemporaryDir emptyTable;
    const auto claim = [&](const QString& folder) {
        ProcRoot = emptyTable.path();
        InstanceLockFolder = folder;
        const InstanceClaim c = ClaimOneInstance(QStringLiteral("qvmain"), 100);
        resetProcessState();
        return c;
    };
    const auto unusable = [&](const QString& folder, const char* said) {
        const InstanceClaim c = claim(folder);
        EXPECT_EQ(c.outcome, InstanceClaim::LockUnusable);
        EXPECT_EQ(c.problem, QString::fromUtf8(said));
    };
    unusable(dir_.filePath(QStringLiteral("missing")), "フォルダがありません。");

    // Each user has a lock file of their own: nobody else's file can be in its way by chance.
    InstanceLockFolder = lockFolder();
    const QString own = InstanceLockPath(QStringLiteral("qvmain"));
    EXPECT_NE(QFileInfo(own).fileName(), QStringLiteral("qvmain.lock"));
    // A link is not followed.
    ASSERT_TRUE(QFile::link(dir_.filePath(QStringLiteral("elsewhere")), own));
    unusable(lockFolder(), "シンボリックリンクになっています。");
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(QFile::remove(own));
    // A folder, or a pipe that would hold an opening that waits.
    ASSERT_TRUE(QDir().mkpath(own));
    unusable(lockFolder(), "通常のファイルではありません（フォルダなど）。");
    ASSERT_TRUE(QDir().rmdir(own));
    ASSERT_EQ(::mkfifo(QFile::encodeName(own).constData(), 0644), 0);
    unusable(lockFolder(), "通常のファイルではありません（フォルダなど）。");
    ASSERT_TRUE(QFile::remove(own));
    // Another user's file, which that user could hold for good (it takes a privileged test run to
    // make one).
    {
        QFile other(own);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    }
    if (::chown(QFile::encodeName(own).constData(), 54321, 54321) == 0) {
        ::chmod(QFile::encodeName(own).constData(), 0);
        unusable(lockFolder(), "別のユーザーのファイルです。");
    }
    ASSERT_TRUE(QFile::remove(own));
    EXPECT_EQ(claim(lockFolder()).outcome, InstanceClaim::Won);
}

// A lock file of the user's own that can only be read (made read-only) still serves: it is locked
// through a read-only opening. Root may write any file, so a privileged run tries it as another
// user.
TEST_F(OneInstance, ALockFileOfOnesOwnThatCanOnlyBeReadStillServes)
{
    const QString user = ::geteuid() == 0 ? QStringLiteral("54324") : QString();
    QTemporaryDir shared(QStringLiteral("/tmp/qvreadonly-XXXXXX"));
    QString locks, program;
    ASSERT_NO_FATAL_FAILURE(shareProbe(shared, locks, program));
    const QString name = QFileInfo(probe_).fileName();
    const QString lockFile = locks + QLatin1Char('/') + name + QLatin1Char('-')
                           + (user.isEmpty() ? QString::number(::geteuid()) : user) + QStringLiteral(".lock");
    {
        QFile f(lockFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    if (!user.isEmpty()) {
        ASSERT_EQ(::chown(QFile::encodeName(lockFile).constData(), user.toUInt(), user.toUInt()), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(lockFile).constData(), 0444), 0);

    const QString said = answer(start(next_++, program, locks, {name}, user));
    if (said.isEmpty()) {
        GTEST_SKIP() << "cannot start a process as another user";
    }
    EXPECT_EQ(said, QStringLiteral("running"));
    // It holds: the next start is refused.
    EXPECT_EQ(answer(start(next_++, program, locks, {name}, user)), QStringLiteral("refused"));
    endAll();
}

// What counts is read from the system's lock table alone, which lists every user's locks even
// where their processes are hidden (/proc mounted with hidepid=2): here a table of nothing but
// locks. A process of the program's name holding none does not count.
TEST_F(OneInstance, TheLockTableAloneTellsWhatCounts)
{
    const qint64 mark = InstanceClaimMark(QStringLiteral("qvmain"));
    EXPECT_NE(InstanceClaimMark(QStringLiteral("other")), mark);
    EXPECT_EQ(InstanceClaimMark(QStringLiteral("QVMAIN")), mark);
    const auto posix = [](qint64 pid, qint64 start, const QString& end) {
        return QStringLiteral("1: POSIX  ADVISORY  READ %1 fe:00:777 %2 %3\n").arg(pid).arg(start).arg(end);
    };
    const auto at = [&](qint64 pid, qint64 start, qint64 end) { return posix(pid, start, QString::number(end)); };
    struct Case {
        const char* what;
        QString table;  // the lines of the lock table; a null text: it cannot be read
        const char* counted;  // null: this start wins
    };
    const std::vector<Case> cases = {
        {"no table to read", QString(), nullptr},
        {"nothing held", QStringLiteral(""), nullptr},
        {"another instance runs", at(4242, mark, mark + 1), "4242"},
        {"two run, marked apart", at(4242, mark + 1, mark + 1) + at(31, mark, mark) + at(31, mark + 1, mark + 1), "31,4242"},
        {"another user's start behind this one, still deciding", at(4242, mark, mark), nullptr},
        {"this start's own marks", at(100, mark, mark + 1), nullptr},
        {"a lock to the end of a file", posix(42, 0, QStringLiteral("EOF")) + at(42, mark, mark + 2), nullptr},
        {"a whole-file lock", QStringLiteral("1: FLOCK  ADVISORY  WRITE 42 fe:00:777 0 EOF\n"), nullptr},
        {"a waiter", QStringLiteral("1: -> POSIX  ADVISORY  READ 42 fe:00:777 %1 %2\n").arg(mark).arg(mark + 1), nullptr},
        {"another program's marks", at(42, mark + 2, mark + 3), nullptr},
        {"a start ahead that never decides", at(42, mark, mark), "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir table;
        const QDir proc(table.path());
        // A process of the program's name, in its own view of the file system, holding nothing.
        ASSERT_TRUE(proc.mkpath(QStringLiteral("4243")));
        QFile stat(proc.filePath(QStringLiteral("4243/stat")));
        ASSERT_TRUE(stat.open(QIODevice::WriteOnly));
        stat.write("4243 (qvmain) S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 1 1 1");
        stat.close();
        ASSERT_TRUE(QFile::link(QCoreApplication::applicationFilePath(), proc.filePath(QStringLiteral("4243/exe"))));
        if (!c.table.isNull()) {
            QFile locks(proc.filePath(QStringLiteral("locks")));
            ASSERT_TRUE(locks.open(QIODevice::WriteOnly));
            locks.write(c.table.toUtf8());
        }
        ProcRoot = table.path();
        InstanceLockFolder = lockFolder();
        ManualClock clock;
        const InstanceClaim claim = ClaimOneInstance(QStringLiteral("qvmain"), 100);
        QStringList counted;
        for (const qint64 pid : claim.counted)
            counted << QString::number(pid);
        EXPECT_EQ(claim.outcome, c.counted ? InstanceClaim::AnotherRuns : InstanceClaim::Won);
        EXPECT_EQ(counted.join(QLatin1Char(',')), QString::fromUtf8(c.counted ? c.counted : ""));
        resetProcessState();
    }
}
