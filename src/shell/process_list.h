#pragma once
// The process table for the double-start check and the termination of processes by name, and
// the program's own priority.
#include "platform/db/table_array.h"

#include <QList>
#include <QString>

// The process table's folder (/proc); tests point it at a fake one.
inline QString ProcRoot = QStringLiteral("/proc");
// The folder of the instance lock. Fixed, not the user's temporary folder: every start of a user,
// whatever its environment, meets the same lock. Tests give each run a folder of its own.
inline QString InstanceLockFolder = QStringLiteral("/tmp");

// Each user of the table keeps its own: a table younger than a second is served again.
struct ProcessListCache {
    qint64 lastCall = -1;  // when the table was last read (os::elapsedMs), -1 never
    QString root;
    db::TableArray table;
};

// Rows 1..n (one per process, in the table's order; sorted by name when asked), columns 0..10:
// 1 the executable's name, 3 the process ID, 5 the number of threads, 6 the parent's ID.
db::TableArray ProcessList(bool sort, ProcessListCache& cache);
// ProcRoot and InstanceLockFolder back to theirs, the table read afresh by every user and the
// instance claim let go.
void resetProcessState();
// The IDs of the other processes running exe (case-insensitive), joined by ","; ownPid is left
// out, and when it is 0 nothing is listed.
QString PidListByName(const QString& exe, qint64 ownPid);
// What a start learnt of the program's other instances.
struct InstanceClaim {
    enum Outcome {
        Won,           // this process is the program's one running instance
        AnotherRuns,   // another instance runs (or may run: it cannot be told apart from one)
        LockUnusable,  // the lock file cannot be used, so nothing is known
    };
    Outcome outcome = LockUnusable;
    // LockUnusable: what is wrong with the lock file, in the user's words.
    QString problem;
    // AnotherRuns: the processes that counted, ascending; empty when none could be named.
    QList<qint64> counted;
};
// Makes this process the program's one running instance on the machine. Each user has a lock
// file of their own (another user cannot keep it), taken atomically, so of any number of
// simultaneous starts of a user one goes on. That start marks its lock file as claiming the
// program; the system's lock table shows the mark whoever holds it, whatever the file is now
// called and wherever it lies. A start counts another only by its marks: a process that merely
// runs a program of this name holds none. Claiming starts that meet decide by process ID: a start
// waits while a claiming start of a lower ID has not yet decided, then marks itself running and
// looks once more; it gives way to any start already running, and once running itself only to a
// lower ID. So exactly one wins, and a winner is never overtaken by a later start. A start that
// never decides is waited for a while, then taken for running. Where the lock table cannot be
// read, only starts that meet this same lock file are seen. A start that does not win never keeps
// the lock; the winner keeps it until the process ends (or resetProcessState).
InstanceClaim ClaimOneInstance(const QString& exe, qint64 ownPid);
// The lock file of that claim for this process's user, in InstanceLockFolder.
QString InstanceLockPath(const QString& exe);
// Where every claim of the program of that name, whoever makes it, marks its lock file: claiming
// at this byte, running at the next; a program of another name has a place of its own.
qint64 InstanceClaimMark(const QString& exe);
QString ProcNameByPid(qint64 pid);
// The ID of the first process (in name order) whose name contains the text; -1 when none.
qint64 PidByName(const QString& text);
// Ends the process with that ID when it runs exe, else every process whose name contains exe.
// "excel.exe" stands for our own spreadsheet applications: those are quit instead, and no real
// process is touched. -1 nothing attempted, 0 the last ending succeeded, -2 it failed.
int TermProcess(const QString& exe, const QString& pidText);
// Stable ascending sort by the text of the key column (case-insensitive) from the first row;
// key column 0 sorts column 0 (a list).
void ProcListSort(db::TableArray& table, int keyColumn, int firstRow);
void SwapRow2(db::TableArray& table, int a, int b);
void SwapItem1(db::TableArray& table, int a, int b);

enum : long { HIGH_PRIORITY_CLASS = 0x80, IDLE_PRIORITY_CLASS = 0x40 };
// IDLE lowers the program's priority only when it can be raised again afterwards; HIGH brings it
// back to what it was at start. Nothing is reported.
void SetProcessPriority(long priorityClass);
