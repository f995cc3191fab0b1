#include "shell/process_list.h"

#include "platform/os/clock.h"
#include "platform/os/process.h"
#include "platform/text/vb.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <cerrno>
#include <cstring>

namespace {

const QString kExcel = QStringLiteral("excel.exe");

// The termination family's own cache.
ProcessListCache& termCache()
{
    static ProcessListCache cache;
    return cache;
}

// PidListByName's cache.
ProcessListCache& pidCache()
{
    static ProcessListCache cache;
    return cache;
}

os::InstanceLock& instanceLock()
{
    static os::InstanceLock lock;
    return lock;
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

void resetProcessState()
{
    ProcRoot = QStringLiteral("/proc");
    InstanceLockFolder = QStringLiteral("/tmp");
    termCache() = {};
    pidCache() = {};
    instanceLock().release();
}

db::TableArray ProcessList(bool sort, ProcessListCache& cache)
{
    const qint64 age = os::elapsedMs() - cache.lastCall;
    // A negative age: the clock was replaced (tests), so the table is read again.
    const bool fresh = cache.lastCall >= 0 && age >= 0 && age < 1000 && cache.root == ProcRoot;
    if (!fresh) {
        const auto processes = os::listProcesses(ProcRoot);
        db::TableArray t(static_cast<int>(processes.size()), 10);
        int k = 0;
        for (const auto& p : processes) {
            ++k;
            t(k, 1) = p.name;
            t(k, 3) = p.pid;
            t(k, 5) = p.threads;
            t(k, 6) = p.parentPid;
        }
        if (sort)
            ProcListSort(t, 1, 1);
        cache.table = std::move(t);
        cache.root = ProcRoot;
    }
    cache.lastCall = os::elapsedMs();
    return cache.table;
}

QString PidListByName(const QString& exe, qint64 ownPid)
{
    const db::TableArray t = ProcessList(false, pidCache());
    QStringList pids;
    for (int i = 1; i <= t.UBound(1); ++i) {
        const qint64 pid = t(i, 3).toLongLong();
        if (sameText(t(i, 1).toString(), exe) && pid != ownPid && ownPid != 0)
            pids << QString::number(pid);
    }
    return pids.join(QLatin1Char(','));
}

QString InstanceLockPath(const QString& exe)
{
    // One name per user: a file another user leaves at a shared name would keep everyone else out.
    return QDir(InstanceLockFolder).filePath(exe + QLatin1Char('-') + QString::number(os::currentUserId())
                                             + QStringLiteral(".lock"));
}

qint64 InstanceClaimMark(const QString& exe)
{
    // FNV-1a: the same place in every process. Far past anything a lock file holds.
    quint32 hash = 2166136261u;
    for (const char c : exe.toLower().toUtf8()) {
        hash ^= static_cast<quint8>(c);
        hash *= 16777619u;
    }
    return (qint64(1) << 40) + qint64(hash) * 2;
}

namespace {

QString lockProblem(const os::InstanceLock& lock)
{
    using Problem = os::InstanceLock::Problem;
    switch (lock.problem()) {
    case Problem::Link: return QStringLiteral("シンボリックリンクになっています。");
    case Problem::NotAFile: return QStringLiteral("通常のファイルではありません（フォルダなど）。");
    case Problem::OtherUser: return QStringLiteral("別のユーザーのファイルです。");
    case Problem::None:
    case Problem::SystemError: break;
    }
    const int error = lock.systemError();
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("ファイルまたはフォルダへのアクセスが許可されていません。");
    case EROFS: return QStringLiteral("フォルダが読み取り専用です。");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("ディスクに空きがない（またはファイル数の上限に達している）ため、作成できません。");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("フォルダがありません。");
    default: return QStringLiteral("エラー %1: %2").arg(QString::number(error), QString::fromLocal8Bit(std::strerror(error)));
    }
}

// Other processes' marks, by process ID. Marks on this start's own file are its own, however the
// table numbers processes.
struct Rivals {
    QList<qint64> claiming;
    QList<qint64> running;
};

std::optional<Rivals> rivals(qint64 mark, qint64 ownPid, const os::FileId& ownFile)
{
    const auto locks = os::listLocks(ProcRoot);
    if (!locks)
        return std::nullopt;
    Rivals r;
    for (const os::HeldLock& l : *locks) {
        // The system joins a holder's two marks into one range; a range reaching further is not
        // ours (a lock to the end of some file).
        if (l.whole || l.pid <= 0 || l.pid == ownPid || l.file == ownFile || l.start < mark || l.end < l.start
            || l.end > mark + 1)
            continue;
        if (l.start == mark)
            r.claiming << l.pid;
        if (l.end == mark + 1)
            r.running << l.pid;
    }
    return r;
}

QList<qint64> sortedUnique(QList<qint64> pids)
{
    std::sort(pids.begin(), pids.end());
    pids.erase(std::unique(pids.begin(), pids.end()), pids.end());
    return pids;
}

QList<qint64> below(const QList<qint64>& pids, qint64 pid)
{
    QList<qint64> out;
    for (const qint64 p : pids)
        if (p < pid)
            out << p;
    return out;
}

// Who holds this user's lock file, and every other start of the program that shows a mark.
QList<qint64> holders(const os::FileId& file, qint64 mark, qint64 ownPid)
{
    QList<qint64> pids;
    if (const auto locks = os::listLocks(ProcRoot)) {
        for (const os::HeldLock& l : *locks)
            if (l.whole && l.file == file && l.pid > 0 && l.pid != ownPid)
                pids << l.pid;
    }
    if (const auto seen = rivals(mark, ownPid, {}))
        pids << seen->claiming << seen->running;
    return sortedUnique(pids);
}

// Looks at the lock table while a start ahead decides; it needs a few.
constexpr int kClaimRounds = 1000;
constexpr int kClaimPauseMs = 2;

}  // namespace

InstanceClaim ClaimOneInstance(const QString& exe, qint64 ownPid)
{
    InstanceClaim claim;
    os::InstanceLock& lock = instanceLock();
    const qint64 mark = InstanceClaimMark(exe);
    switch (lock.tryLock(InstanceLockPath(exe))) {
    case os::InstanceLock::Taken: break;
    case os::InstanceLock::Busy:
        claim.outcome = InstanceClaim::AnotherRuns;
        claim.counted = holders(lock.file(), mark, ownPid);
        return claim;
    case os::InstanceLock::Unavailable:
        // Without the lock nothing is known of other starts: refusing is safe, two instances are not.
        claim.problem = lockProblem(lock);
        return claim;
    }
    const auto giveWay = [&](InstanceClaim::Outcome outcome, const QList<qint64>& counted) {
        if (outcome == InstanceClaim::LockUnusable)
            claim.problem = lockProblem(lock);
        lock.release();
        claim.outcome = outcome;
        claim.counted = sortedUnique(counted);
        return claim;
    };
    if (!lock.mark(mark))
        return giveWay(InstanceClaim::LockUnusable, {});
    bool running = false;
    int waits = 0;
    for (;;) {
        const std::optional<Rivals> seen = rivals(mark, ownPid, lock.file());
        // Nothing to be seen of other users' starts: this user's lock is all there is.
        if (!seen)
            break;
        const QList<qint64> ahead = running ? below(seen->running, ownPid) : seen->running;
        if (!ahead.isEmpty())
            return giveWay(InstanceClaim::AnotherRuns, ahead);
        QList<qint64> undecided;
        for (const qint64 pid : below(seen->claiming, ownPid))
            if (!seen->running.contains(pid))
                undecided << pid;
        if (!undecided.isEmpty()) {
            // A start ahead that never decides (stopped) may yet run.
            if (++waits == kClaimRounds)
                return giveWay(InstanceClaim::AnotherRuns, undecided);
            os::sleepMs(kClaimPauseMs);
            continue;
        }
        if (running)
            break;
        if (!lock.mark(mark + 1))
            return giveWay(InstanceClaim::LockUnusable, {});
        running = true;
    }
    if (!running && !lock.mark(mark + 1))
        return giveWay(InstanceClaim::LockUnusable, {});
    claim.outcome = InstanceClaim::Won;
    return claim;
}

QString ProcNameByPid(qint64 pid)
{
    const db::TableArray t = ProcessList(true, termCache());
    for (int i = 1; i <= t.UBound(1); ++i)
        if (t(i, 3).toLongLong() == pid)
            return t(i, 1).toString();
    return {};
}

qint64 PidByName(const QString& text)
{
    const db::TableArray t = ProcessList(true, termCache());
    for (int i = 1; i <= t.UBound(1); ++i)
        if (t(i, 1).toString().contains(text, Qt::CaseInsensitive))
            return t(i, 3).toLongLong();
    return -1;
}

int TermProcess(const QString& exe, const QString& pidText)
{
    const QString name = exe.trimmed();
    // Every name contains the empty text: without a name nothing is meant.
    if (name.isEmpty())
        return -1;
    if (sameText(name, kExcel))
        return pidText.isEmpty() ? os::quitInProcessApps(kExcel) : -1;
    int result = -1;
    if (!pidText.isEmpty()) {
        // A number no Long holds names no process.
        const double value = Val(pidText);
        const qint64 pid = fitsIn(NumberType::Long, value) ? toLong(value) : 0;
        if (pid > 0 && sameText(ProcNameByPid(pid), name))
            result = os::terminateProcess(pid) ? 0 : -2;
        return result;
    }
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Each try looks at the table afresh, so that it finds the next process, not the last one.
        termCache().lastCall = -1;
        const qint64 pid = PidByName(name);
        if (pid <= 0)
            break;
        result = os::terminateProcess(pid) ? 0 : -2;
    }
    return result;
}

void SwapRow2(db::TableArray& table, int a, int b)
{
    for (int c = 0; c <= table.UBound(2); ++c)
        std::swap(table(a, c), table(b, c));
}

void SwapItem1(db::TableArray& table, int a, int b)
{
    std::swap(table(a, 0), table(b, 0));
}

void ProcListSort(db::TableArray& table, int keyColumn, int firstRow)
{
    const int last = table.UBound(1);
    for (int i = firstRow; i <= last; ++i) {
        for (int j = last; j >= i + 1; --j) {
            if (table(j, keyColumn).toString().compare(table(j - 1, keyColumn).toString(), Qt::CaseInsensitive) < 0) {
                if (keyColumn == 0)
                    SwapItem1(table, j, j - 1);
                else
                    SwapRow2(table, j, j - 1);
            }
        }
    }
}

void SetProcessPriority(long priorityClass)
{
    static const int startNice = os::currentNice();
    // Lowering is one-way for an unprivileged process: do it only when we may come back.
    const bool canComeBack = os::lowestAllowedNice() <= startNice;
    if (priorityClass == IDLE_PRIORITY_CLASS) {
        if (canComeBack)
            os::setNice(19);
    } else if (priorityClass == HIGH_PRIORITY_CLASS) {
        if (os::currentNice() != startNice && canComeBack)
            os::setNice(startNice);
    }
}
