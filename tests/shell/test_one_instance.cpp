// One running instance on the machine, however each start's environment is set, tried with real
// processes: a copy of the probe under a name of this test run's own, so that the suites of other
// builds running at the same time neither see nor count it.
#include "reset_test.h"

#include "platform/os/process.h"
#include "shell/process_list.h"
#include "shell/state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        for (auto& p : started_) {
            p->closeWriteChannel();
            p->waitForFinished(-1);
        }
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
    QProcess* start(int n, const QString& program, const QString& lockFolder, const QStringList& more = {})
    {
        const QString own = dir_.filePath(QStringLiteral("env%1").arg(n));
        QDir().mkpath(own + QStringLiteral("/tmp"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), own);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), own);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), own);
        env.insert(QStringLiteral("TMPDIR"), own + QStringLiteral("/tmp"));
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(program, QStringList{lockFolder} + more);
        started_.push_back(std::move(p));
        return started_.back().get();
    }
    QString lockFolder() const { return dir_.filePath(QStringLiteral("lock")); }

    // What the probe said of its claim.
    static QString answer(QProcess* p)
    {
        while (!p->canReadLine() && p->waitForReadyRead(-1)) {
        }
        return QString::fromUtf8(p->readLine()).trimmed();
    }

    QTemporaryDir dir_;
    QString probe_;
    std::vector<std::unique_ptr<QProcess>> started_;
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
    // Another program file of the same name whose lock lies elsewhere (an older build) is refused
    // by the process table.
    const QString other = copyProbe(QStringLiteral("other"));
    QDir(dir_.path()).mkpath(QStringLiteral("otherlock"));
    EXPECT_EQ(answer(start(kStarts + 1, other, dir_.filePath(QStringLiteral("otherlock")))), QStringLiteral("refused"));

    // Once the running one has ended (and the refused ones with it), the next start runs.
    for (auto& p : started_) {
        p->closeWriteChannel();
        p->waitForFinished(-1);
    }
    ASSERT_EQ(running->exitCode(), 0);
    EXPECT_EQ(answer(start(kStarts + 2, probe_, lockFolder())), QStringLiteral("running"));
}

// A lock file removed while an instance runs (a cleaner of the temporary folder, a user): the
// next start takes a new file's lock, but the instance still holds the old one and counts.
TEST_F(OneInstance, AnInstanceWhoseLockFileWasRemovedStillCounts)
{
    QProcess* first = start(0, probe_, lockFolder());
    ASSERT_EQ(answer(first), QStringLiteral("running"));
    InstanceLockFolder = lockFolder();
    const QString lockFile = InstanceLockPath(QFileInfo(probe_).fileName());
    ASSERT_TRUE(QFile::remove(lockFile));
    EXPECT_EQ(answer(start(1, probe_, lockFolder())), QStringLiteral("refused"));
    first->closeWriteChannel();
    first->waitForFinished(-1);
    EXPECT_EQ(answer(start(2, probe_, lockFolder())), QStringLiteral("running"));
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
        EXPECT_EQ(answer(start(n++, probe_, lockFolder())), QStringLiteral("refused"));
        first->closeWriteChannel();
        first->waitForFinished(-1);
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

// The instance's lock file has been removed (a cleaner of the temporary folder): the next start
// takes a new file's lock, and the process table must tell whether the program runs. It does
// whatever the running program file is called: a copy under another name keeps the removed lock
// file open, a link to this very file runs it.
TEST_F(OneInstance, AProcessOfAnotherNameRunningThisFileOrKeepingTheLockOpenCounts)
{
    // The path as the process table shows open files: through no link.
    InstanceLockFolder = QFileInfo(lockFolder()).canonicalFilePath();
    const QString lockFile = InstanceLockPath(QStringLiteral("qvmain"));
    const QString removed = lockFile + QStringLiteral(" (deleted)");
    os::InstanceLock running;
    ASSERT_EQ(running.tryLock(lockFile), os::InstanceLock::Taken);
    // Renamed, as the process table then names it: the running instance keeps it open.
    ASSERT_TRUE(QFile::rename(lockFile, removed));
    const QString copy = dir_.filePath(QStringLiteral("qvx"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));

    struct Case {
        const char* what;
        QString exe;     // the program file it runs
        bool ownView;    // it sees the file system as this process does
        QString opened;  // a file it keeps open, by the path the table shows
        bool counts;
    };
    const QString self = QCoreApplication::applicationFilePath();
    const QString other = dir_.filePath(QStringLiteral("other"));
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::vector<Case> cases = {
        {"a copy keeping the removed lock file open", copy, true, removed, true},
        {"a link to this file keeping the removed lock file open", self, true, removed, true},
        {"this file seen from another view", self, false, QString(), true},
        {"a copy that keeps nothing of the lock open", copy, true, QString(), false},
        {"a copy's start trying the new lock file", copy, true, lockFile, false},
        {"a start of this file trying the new lock file", self, true, lockFile, false},
        {"any other program keeping the removed lock file open", other, true, removed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir table;
        const QDir proc(table.path());
        ASSERT_TRUE(proc.mkpath(QStringLiteral("4242/fd")));
        QFile stat(proc.filePath(QStringLiteral("4242/stat")));
        ASSERT_TRUE(stat.open(QIODevice::WriteOnly));
        stat.write("4242 (qvx) S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 1 1 1");
        stat.close();
        ASSERT_TRUE(QFile::link(c.exe, proc.filePath(QStringLiteral("4242/exe"))));
        if (c.ownView) {
            ASSERT_TRUE(proc.mkpath(QStringLiteral("4242/ns")));
            ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/ns/mnt"), proc.filePath(QStringLiteral("4242/ns/mnt"))));
        }
        if (!c.opened.isEmpty()) {
            ASSERT_TRUE(QFile::link(c.opened, proc.filePath(QStringLiteral("4242/fd/3"))));
        }
        ProcRoot = table.path();
        InstanceLockFolder = QFileInfo(lockFolder()).canonicalFilePath();
        const InstanceClaim claim = ClaimOneInstance(QStringLiteral("qvmain"), 100);
        EXPECT_EQ(claim.outcome, c.counts ? InstanceClaim::AnotherRuns : InstanceClaim::Won);
        resetProcessState();
    }
}
