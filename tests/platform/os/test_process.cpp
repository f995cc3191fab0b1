/*
 * Tests the process helpers against both the live system and a fake process table. It covers
 * listing processes with their parent and thread count, checking and ending them, and quitting
 * apps registered inside this process by name. It also covers the single-instance file lock and
 * its marks as they appear in the system lock table. The fake table is a folder with one subfolder
 * per pid, each holding a stat line in /proc format, which listProcesses reads when given a root.
 * The lock tests start the flock command and /bin/sleep.
 */
#include "platform/os/process.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <thread>
#include <vector>

namespace {

// Writes text to path and fails the calling test if the file cannot be opened; the file closes
// when f goes out of scope.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

}  // namespace

TEST(ProcessTable, FindsAChildByNameAndEndsIt)
{
    // A copy of sleep under a name no other process has.
    QTemporaryDir dir;
    // The copy has an unusual name, so the search by name finds this child and no other process.
    const QString exe = dir.filePath(QStringLiteral("qvtestsleeper"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), exe));
    // The owner execute bit is added so that the copy can be started.
    QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
    QProcess child;
    child.start(exe, {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted());

    const auto list = os::listProcesses();
    const auto found = std::find_if(list.begin(), list.end(), [](const os::ProcessInfo& p) {
        return p.name == QLatin1String("qvtestsleeper");
    });
    ASSERT_NE(found, list.end());
    EXPECT_EQ(found->pid, child.processId());
    // The test started the child itself, so its parent is the current process.
    EXPECT_EQ(found->parentPid, os::currentPid());
    EXPECT_GE(found->threads, 1);
    EXPECT_TRUE(os::processAlive(found->pid));

    EXPECT_TRUE(os::terminateProcess(found->pid));
    EXPECT_TRUE(child.waitForFinished(2000));
    EXPECT_FALSE(os::processAlive(found->pid));
    // Ending the current process is refused and returns false.
    EXPECT_FALSE(os::terminateProcess(os::currentPid()));
}

TEST(ProcessTable, ReadsAFakeTableLeavingOutEndedProcesses)
{
    QTemporaryDir root;
    struct Entry { const char* pid; const char* stat; };
    // Pid 7's name holds parentheses and spaces, so it has to be read up to the last closing one.
    // Pid 9 is in state Z, ended but not yet reaped, and self is not a number; only 7 and 42 are
    // expected back.
    const Entry entries[] = {
        {"42", "42 (qvmain) S 1 42 42 0 -1 0 0 0 0 0 0 0 0 0 20 0 3 0 1 1 1"},
        {"7", "7 (a (odd) name) R 1 7 7 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 1 1 1"},
        {"9", "9 (gone) Z 7 9 9 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 1 1 1"},
        {"self", "1 (self) S 0 0 0 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 1 1 1"},
    };
    for (const auto& e : entries) {
        QDir(root.path()).mkpath(QString::fromLatin1(e.pid));
        writeFile(root.filePath(QString::fromLatin1(e.pid) + QStringLiteral("/stat")), e.stat);
    }
    const auto list = os::listProcesses(root.path());
    // Pid 7 comes before 42 even though 42 was written first; for 42, the twentieth field gives 3
    // threads and the fourth gives parent 1.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].pid, 7);
    EXPECT_EQ(list[0].name, QStringLiteral("a (odd) name"));
    EXPECT_EQ(list[1].name, QStringLiteral("qvmain"));
    EXPECT_EQ(list[1].threads, 3);
    EXPECT_EQ(list[1].parentPid, 1);
}

TEST(ProcessTable, InProcessAppsAreQuitThroughTheirRegistration)
{
    // With nothing registered under the name, the test expects -1.
    EXPECT_EQ(os::quitInProcessApps(QStringLiteral("excel.exe")), -1);
    int quitCalls = 0;
    int a = 0;
    a = os::registerInProcessApp(QStringLiteral("excel.exe"), [&] {
        ++quitCalls;
        // The callback unregisters itself while the quit pass is still running, so the pass must
        // cope with the registry changing under it.
        os::unregisterInProcessApp(a);  // an instance unregisters itself as it goes
        return true;
    });
    const int b = os::registerInProcessApp(QStringLiteral("EXCEL.EXE"), [&] { ++quitCalls; return false; });
    EXPECT_EQ(os::inProcessAppCount(QStringLiteral("excel.exe")), 2);
    // Names match in any case. Both callbacks run and one returns false; the test expects -2,
    // after which only the refusing one stays registered.
    EXPECT_EQ(os::quitInProcessApps(QStringLiteral("Excel.exe")), -2);
    EXPECT_EQ(quitCalls, 2);
    EXPECT_EQ(os::inProcessAppCount(QStringLiteral("excel.exe")), 1);
    os::unregisterInProcessApp(b);
    // With b gone, the name has no registration again and the result is back to -1.
    EXPECT_EQ(os::quitInProcessApps(QStringLiteral("excel.exe")), -1);
}

TEST(InstanceLock, OfSimultaneousAttemptsExactlyOneWins)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qvmain.lock"));
    constexpr int kAttempts = 8;
    // Eight separate lock objects in one process race for the same file, and the latch releases
    // them all at once.
    std::vector<os::InstanceLock> locks(kAttempts);
    std::atomic<int> taken = 0;
    std::atomic<int> busy = 0;
    std::latch go(kAttempts);
    std::vector<std::thread> starts;
    for (int i = 0; i < kAttempts; ++i) {
        starts.emplace_back([&, i] {
            go.arrive_and_wait();
            const auto r = locks[i].tryLock(path);
            ++(r == os::InstanceLock::Taken ? taken : busy);
        });
    }
    for (auto& t : starts)
        t.join();
    // Exactly one attempt gets Taken and the other seven get Busy.
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(busy, kAttempts - 1);

    // The winner asked again keeps it; once it lets go, the next attempt wins.
    auto winner = std::find_if(locks.begin(), locks.end(), [](const os::InstanceLock& l) { return l.held(); });
    ASSERT_NE(winner, locks.end());
    // Asking again from the holder still gives Taken, while a new object gets Busy until the
    // holder releases.
    EXPECT_EQ(winner->tryLock(path), os::InstanceLock::Taken);
    os::InstanceLock next;
    EXPECT_EQ(next.tryLock(path), os::InstanceLock::Busy);
    winner->release();
    EXPECT_EQ(next.tryLock(path), os::InstanceLock::Taken);

    os::InstanceLock nowhere;
    // A lock file in a missing folder cannot be created, which gives Unavailable with nothing
    // held.
    EXPECT_EQ(nowhere.tryLock(dir.filePath(QStringLiteral("missing/qvmain.lock"))), os::InstanceLock::Unavailable);
    EXPECT_FALSE(nowhere.held());
}

TEST(InstanceLock, AnotherProcessIsRefusedAndAChildStartedMeanwhileDoesNotKeepIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qvmain.lock"));
    // flock(1) exits 7 when the lock is busy, else with what the command returned.
    const auto otherProcessTries = [&] {
        return QProcess::execute(QStringLiteral("flock"), {QStringLiteral("-n"), QStringLiteral("-E"), QStringLiteral("7"), path,
                                                            QStringLiteral("true")});
    };
    os::InstanceLock lock;
    ASSERT_EQ(lock.tryLock(path), os::InstanceLock::Taken);
    EXPECT_EQ(otherProcessTries(), 7);

    // A program started while the lock is held (a browser opened from a window) outlives the
    // release without holding the lock.
    QProcess child;
    child.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted());
    lock.release();
    // After release, flock takes the lock and runs true, which exits 0, even though the sleep
    // child started while the lock was held is still running.
    EXPECT_EQ(otherProcessTries(), 0);
    child.kill();
    child.waitForFinished();
}

// The marks and the file lock as the system's lock table lists them, read back as they are.
TEST(InstanceLock, ItsMarksShowInTheLockTableWithThisProcessAndFile)
{
    QTemporaryDir dir;
    os::InstanceLock lock;
    ASSERT_EQ(lock.tryLock(dir.filePath(QStringLiteral("qvmain.lock"))), os::InstanceLock::Taken);
    // 2^41 is a byte offset far beyond the lock file's size.
    constexpr qint64 kMark = qint64(1) << 41;
    ASSERT_TRUE(lock.mark(kMark));
    const auto held = [&] {
        std::vector<os::HeldLock> own;
        const auto table = os::listLocks();
        EXPECT_TRUE(table.has_value());
        // Keeps only this process's entries on this lock's file; a failed table read adds a test
        // failure and yields no entries.
        for (const os::HeldLock& l : table.value_or(std::vector<os::HeldLock>{}))
            if (l.pid == os::currentPid() && l.file == lock.file())
                own.push_back(l);
        return own;
    };
    auto own = held();
    // Two entries are expected: the whole-file lock with end -1, and the mark, a one-byte range
    // that starts and ends at kMark.
    ASSERT_EQ(own.size(), 2u);
    const auto whole = std::find_if(own.begin(), own.end(), [](const os::HeldLock& l) { return l.whole; });
    ASSERT_NE(whole, own.end());
    EXPECT_EQ(whole->end, -1);
    const auto marked = std::find_if(own.begin(), own.end(), [](const os::HeldLock& l) { return !l.whole; });
    ASSERT_NE(marked, own.end());
    EXPECT_EQ(marked->start, kMark);
    EXPECT_EQ(marked->end, kMark);

    // Let go, nothing of it stays; a table that cannot be read gives nothing at all.
    lock.release();
    EXPECT_TRUE(held().empty());
    EXPECT_FALSE(lock.mark(kMark));
    // A table path that does not exist gives no value rather than an empty list.
    EXPECT_FALSE(os::listLocks(dir.filePath(QStringLiteral("none"))).has_value());
}
