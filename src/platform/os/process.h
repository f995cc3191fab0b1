#pragma once
// The system's process table and the two things the program does to processes: end them and
// change its own priority.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace os {

struct ProcessInfo {
    QString name;  // the executable's file name (the kernel's short name when that is hidden)
    qint64 pid = 0;
    qint64 parentPid = 0;
    int threads = 0;
};

// Every live process in the table's order (ascending pid); ended (zombie) ones are left out.
// procRoot is the folder of the process table (/proc), replaceable for tests.
std::vector<ProcessInfo> listProcesses(const QString& procRoot = QStringLiteral("/proc"));
// Asks the process to end, and forces it when it has not ended within graceMs. False when the
// signal could not be sent (no such process, no permission).
bool terminateProcess(qint64 pid, int graceMs = 1000);
// True while the process exists and has not ended.
bool processAlive(qint64 pid);
qint64 currentPid();
// The user this process runs as (effective user ID).
qint64 currentUserId();
// A file as the system's lock table names it: its device and its inode.
struct FileId {
    quint32 major = 0;
    quint32 minor = 0;
    quint64 inode = 0;
    bool operator==(const FileId&) const = default;
};

// A lock held on a file, as the system's lock table (procRoot/locks) lists it.
struct HeldLock {
    qint64 pid = 0;      // the holder; -1 for a lock of an open file rather than of a process
    bool whole = false;  // a whole-file lock (flock), else a lock of a byte range
    FileId file;
    qint64 start = 0;    // the range of a byte-range lock
    qint64 end = -1;     // -1: to the end of the file
};
// Every lock the table lists as held (waiting ones left out), in any user's or file system
// view's file, but only of processes this process's table shows; nothing when the table cannot
// be read.
std::optional<std::vector<HeldLock>> listLocks(const QString& procRoot = QStringLiteral("/proc"));

// An exclusive lock on a file, held until release or until the process ends however it ends (the
// system drops it then). Of two holders trying at the same moment, in two processes or in one,
// exactly one gets it. Processes started meanwhile do not inherit it.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    // Takes the lock on the file (made when missing) without waiting. Busy: someone else holds it;
    // Unavailable: the file cannot be used (see problem), so nothing is known. Only a regular file
    // of this process's user is locked: another user could hold a file of theirs for good.
    enum Result { Taken, Busy, Unavailable };
    Result tryLock(const QString& path);
    void release();
    bool held() const { return fd_ >= 0; }

    // Why the last tryLock gave Unavailable: a symbolic link at the path (never followed), something
    // that is not a regular file, another user's file, or the system's error (systemError, errno).
    enum class Problem { None, Link, NotAFile, OtherUser, SystemError };
    Problem problem() const { return problem_; }
    int systemError() const { return error_; }

    // The last file tryLock met (the one held, or the one found busy).
    FileId file() const { return file_; }
    // Locks one byte at offset for reading, beside the file lock: a mark other processes see in
    // the lock table, held as long as the file lock. The system drops it too when this process
    // closes any other opening of the same file. False (see systemError) when refused.
    bool mark(qint64 offset);

private:
    Result unavailable(Problem problem, int error = 0);

    int fd_ = -1;
    FileId file_;
    Problem problem_ = Problem::None;
    int error_ = 0;
};

// The nice value of this process.
int currentNice();
// Sets this process's nice value; false when refused.
bool setNice(int nice);
// The lowest nice value this process may set itself (RLIMIT_NICE; -20 when privileged).
int lowestAllowedNice();

// In-process stand-ins for programs the roster code treats as separate processes ("excel.exe"
// is our own spreadsheet application). The spreadsheet layer registers each live instance with a
// function that quits it (true when it did) and unregisters it when it goes away.
int registerInProcessApp(const QString& exeName, std::function<bool()> quit);
void unregisterInProcessApp(int id);
int inProcessAppCount(const QString& exeName);
// Quits every registered instance of exeName (case-insensitive): -1 when there was none, 0 when
// all quit, -2 when one of them did not.
int quitInProcessApps(const QString& exeName);

}  // namespace os
