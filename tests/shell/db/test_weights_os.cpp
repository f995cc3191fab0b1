/*
 * Tests three things. First, the loading of weights from the settings table into shell globals,
 * and that loading's need for an installed condition model. Second, finding, sorting and ending
 * processes by reading stat files under ProcRoot, and setting process priority. Third, typed
 * registry values and the user data source that SetRegistry writes. The Weights and Registry
 * fixtures run each test in a work folder with the shell state reset. The process tests point the
 * global ProcRoot at a temporary tree of hand-written stat files and set it back to /proc before
 * they end, because ProcNameByPid, PidByName and TermProcess all read that one shared path.
 */
#include "work_folder.h"

#include "platform/os/process.h"
#include "platform/os/settings_store.h"
#include "shell/process_list.h"
#include "shell/condition_model.h"
#include "shell/myfunc_main.h"
#include "shell/rs_dbsub.h"
#include "shell/state.h"
#include "shell/win32_registory.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gmock/gmock.h>
#include <stdexcept>

using Weights = WorkFolderTest<resetShellState>;

namespace {

// Records how the shell drives a condition model: the quiet flag of every readAllConditions call,
// and how many resets and resizes arrive. readAllConditions returns 7, so the tests can see that
// value come back out of 荷重読込.
struct CountingModel : ConditionModel {
    std::vector<bool> flags;
    int resets = 0;
    int resized = 0;
    void resetShiftFactors() override { ++resets; }
    int readAllConditions(bool quiet) override
    {
        flags.push_back(quiet);
        return 7;
    }
    void resizeToMaximum() override { ++resized; }
};

}  // namespace

TEST_F(Weights, ReadFromTheSettingsThenTheConditionsAreRead)
{
    // No settings table at all: every weight 0, the conditions are still read.
    CountingModel model;
    // The model must be installed before 荷重読込 or 配列初期化; after conditionModel.reset() both throw.
    conditionModel.install(model);
    // Presetting 99 makes the expected 0 prove that the load overwrote the weight rather than
    // leaving it.
    荷重_優先勤務 = 99;
    EXPECT_EQ(荷重読込(), 7);
    EXPECT_EQ(荷重_優先勤務, 0);
    // One load reads the conditions once, with quiet set to true.
    EXPECT_EQ(model.flags, std::vector<bool>{true});
    EXPECT_EQ(model.resets, 1);
    // Clears the recorded messages, so messages() below counts only what the second load raised.
    ui::resetMessages();

    ASSERT_EQ(AddTableField(), 0);
    // "12abc" is expected to load as 12: the leading digits are taken, the rest is dropped, and no
    // message is raised.
    SetTableValue(QStringLiteral("T_基本設定"), QStringLiteral("荷重_休日勤務"), QStringLiteral("12abc"));
    // An empty value is expected to load as 0.
    SetTableValue(QStringLiteral("T_基本設定"), QStringLiteral("荷重_単休分散_今期"), QString());
    EXPECT_EQ(荷重読込(), 7);
    // Fields this test does not set are expected at 20 and 10 once AddTableField has run.
    EXPECT_EQ(荷重_総勤務日数, 20);
    EXPECT_EQ(荷重_休日勤務, 12);
    EXPECT_EQ(荷重_単休分散_今期, 0);
    EXPECT_EQ(荷重_優先勤務倍率_今期, 10);
    EXPECT_EQ(messages(), 0u);

    // 配列初期化 is expected to call resizeToMaximum exactly once on the installed model.
    配列初期化();
    EXPECT_EQ(model.resized, 1);

    // The shell's reset uninstalls the model: until it is installed again nothing can be read, a
    // fault of the start-up that names what is missing.
    conditionModel.reset();
    EXPECT_THAT([] { 荷重読込(); },
                ::testing::ThrowsMessage<std::logic_error>(::testing::StrEq("ConditionModel was not installed")));
    // The failed load leaves the weights as the previous successful load set them.
    EXPECT_EQ(荷重_総勤務日数, 20);
    EXPECT_THROW(配列初期化(), std::logic_error);
    // The count stays at 2 from the two successful loads, so the throwing call did not reset the
    // shift factors.
    EXPECT_EQ(model.resets, 2);
}

namespace {

// Writes root/pid/stat in the proc stat layout: the pid, the name in parentheses, state S, then
// numeric fields. mkpath makes the pid folder first. As a gtest assertion in a void helper,
// ASSERT_TRUE returns from this helper only.
void writeStat(const QString& root, int pid, const char* name)
{
    QDir(root).mkpath(QString::number(pid));
    QFile f(QStringLiteral("%1/%2/stat").arg(root).arg(pid));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("%1 (%2) S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 1 1 1").arg(pid).arg(QString::fromUtf8(name)).toUtf8());
}

}  // namespace

TEST(Processes, TheTableIsSortedByNameAndServedAgainWithinASecond)
{
    QTemporaryDir root;
    writeStat(root.path(), 30, "qvmain");
    // An upper-case variant with the lowest pid. Containment matching ignores case, so it counts
    // as one of the three matches for "VMA".
    writeStat(root.path(), 12, "QVMAIN");
    writeStat(root.path(), 20, "qvmain");
    writeStat(root.path(), 25, "other");
    ProcRoot = root.path();
    EXPECT_EQ(ProcNameByPid(30), QStringLiteral("qvmain"));
    // Within a second the same snapshot is served, even when a process has gone since.
    QDir(root.filePath(QStringLiteral("30"))).removeRecursively();
    // The folder for pid 30 is gone, yet the name still comes back, because the snapshot taken by
    // the call above is reused within a second.
    EXPECT_EQ(ProcNameByPid(30), QStringLiteral("qvmain"));

    // The termination family sorts by name (stable, ignoring case) and matches by containment.
    EXPECT_EQ(PidByName(QStringLiteral("VMA")), 12);
    EXPECT_EQ(ProcNameByPid(25), QStringLiteral("other"));
    // A pid absent from the snapshot gives an empty name; a name with no match gives -1.
    EXPECT_EQ(ProcNameByPid(31), QString());
    EXPECT_EQ(PidByName(QStringLiteral("none")), -1);
    // Restores the real proc root so later tests read live processes.
    ProcRoot = QStringLiteral("/proc");
}

TEST(Processes, AnEmptyNameEndsNothing)
{
    // An empty text is contained in every name: it must not stand for "any process".
    QTemporaryDir root;
    // The pid is large but still inside the int range (up to 2147483647).
    writeStat(root.path(), 2147483000, "anything");
    ProcRoot = root.path();
    // A name of only spaces, with no pid, ends nothing.
    EXPECT_EQ(TermProcess(QStringLiteral("  "), QString()), -1);
    // An empty name together with a pid that exists still gives -1: the pid alone does not pick a
    // process.
    EXPECT_EQ(TermProcess(QString(), QStringLiteral("2147483000")), -1);
    ProcRoot = QStringLiteral("/proc");
}

TEST(Processes, SortIsStableAndIgnoresCase)
{
    // Rows and columns are indexed from 1. Column 3 keeps each row's starting position, so the
    // result shows whether tied rows kept their order.
    db::TableArray t(4, 3);
    const char* names[] = {"b", "A", "a", "B"};
    for (int i = 1; i <= 4; ++i) {
        t(i, 1) = QString::fromLatin1(names[i - 1]);
        t(i, 3) = i;
    }
    ProcListSort(t, 1, 1);
    QStringList order;
    for (int i = 1; i <= 4; ++i)
        order << t(i, 1).toString() + t(i, 3).toString();
    // A and a tie when case is ignored and keep their input order (rows 2 then 3). b and B
    // likewise keep rows 1 then 4, giving A2 a3 b1 B4.
    EXPECT_EQ(order, (QStringList{QStringLiteral("A2"), QStringLiteral("a3"), QStringLiteral("b1"), QStringLiteral("B4")}));
}

TEST(Processes, TermProcessEndsOnlyWhatItIsAskedFor)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath(QStringLiteral("qvshellsleeper"));
    // A copy of sleep under a unique name, so that only this child can match by name.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), exe));
    QProcess child;
    child.start(exe, {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted());
    const QString pid = QString::number(child.processId());

    EXPECT_EQ(TermProcess(QStringLiteral("other"), pid), -1);
    // A number past a Long's range, or one that wraps to the child's id, names no process.
    EXPECT_EQ(TermProcess(QStringLiteral("qvshellsleeper"), QStringLiteral("1e300")), -1);
    // Adding 2^32 gives a number whose low 32 bits equal the child's id; it must not be narrowed
    // into that id.
    EXPECT_EQ(TermProcess(QStringLiteral("qvshellsleeper"), QString::number(child.processId() + 4294967296LL)), -1);
    // The child is still running after 100 ms, so none of the calls above ended it.
    EXPECT_FALSE(child.waitForFinished(100));
    // "excel.exe" never means a real process: with no spreadsheet of ours running, nothing happens.
    EXPECT_EQ(TermProcess(QStringLiteral("excel.exe"), QString()), -1);
    bool quit = false;
    // Registers a quit callback under that name. The lambda sets quit and returns true.
    const int id = os::registerInProcessApp(QStringLiteral("excel.exe"), [&] { return quit = true; });
    // The padded, mixed-case name still matches, so the name is trimmed and compared ignoring
    // case. The registered callback answers instead of a process.
    EXPECT_EQ(TermProcess(QStringLiteral(" Excel.exe "), QString()), 0);
    EXPECT_TRUE(quit);
    // Unregistered so later tests do not find the name still registered.
    os::unregisterInProcessApp(id);

    // Name (in any case) and pid together end the child, which then finishes within two seconds.
    EXPECT_EQ(TermProcess(QStringLiteral("QVSHELLSLEEPER"), pid), 0);
    EXPECT_TRUE(child.waitForFinished(2000));
    // Once the child has gone, nothing of that name is left to end.
    EXPECT_EQ(TermProcess(QStringLiteral("qvshellsleeper"), QString()), -1);
}

TEST(Processes, PriorityComesBackToWhereItStarted)
{
    const int start = os::currentNice();
    SetProcessPriority(IDLE_PRIORITY_CLASS);
    // The idle class is expected to reach nice 19 only when the process may later return to its
    // starting nice. Otherwise it stays at the start.
    if (os::lowestAllowedNice() <= start)
        EXPECT_EQ(os::currentNice(), 19);
    else
        EXPECT_EQ(os::currentNice(), start);  // it could not be raised again, so it stays
    // The high class brings the nice back to where it started, not below it.
    SetProcessPriority(HIGH_PRIORITY_CLASS);
    EXPECT_EQ(os::currentNice(), start);
}

using Registry = WorkFolderTest<resetShellState>;

TEST_F(Registry, ValuesKeepTheirTypes)
{
    const QString key = QStringLiteral("Software\\Quorvane\\Test");
    EXPECT_TRUE(RegWrite(HKEY_CURRENT_USER, key, QStringLiteral("Text"), REG_SZ, QStringLiteral("値")));
    EXPECT_TRUE(RegWrite(HKEY_CURRENT_USER, key, QStringLiteral("Number"), REG_DWORD, 25));
    // A type other than REG_SZ or REG_DWORD is refused on write.
    EXPECT_FALSE(RegWrite(HKEY_CURRENT_USER, key, QStringLiteral("Binary"), 2, 1));
    EXPECT_EQ(RegRead(HKEY_CURRENT_USER, key, QStringLiteral("Text"), REG_SZ, {}).toString(), QStringLiteral("値"));
    EXPECT_EQ(RegRead(HKEY_CURRENT_USER, key, QStringLiteral("Number"), REG_DWORD, 0).toInt(), 25);
    // Reading the DWORD value as REG_SZ gives the default, so a read must name the stored type.
    EXPECT_EQ(RegRead(HKEY_CURRENT_USER, key, QStringLiteral("Number"), REG_SZ, QStringLiteral("d")).toString(), QStringLiteral("d"));
    // The same key under the other hive holds nothing and gives the default.
    EXPECT_EQ(RegRead(HKEY_LOCAL_MACHINE, key, QStringLiteral("Text"), REG_SZ, QStringLiteral("d")).toString(), QStringLiteral("d"));
    // Reading with the unsupported type also falls back to the default, here 5.
    EXPECT_EQ(RegRead(HKEY_CURRENT_USER, key, QStringLiteral("Binary"), 2, 5).toInt(), 5);
}

TEST_F(Registry, TheDataSourceIsWrittenOnceAndFollowsTheWorkFolder)
{
    // Removes the data source file so that the first call below has to write it.
    QFile::remove(os::userDsnFile());
    // SetRegistry returns true when it writes the entry and false when it is already up to date.
    EXPECT_TRUE(SetRegistry());
    auto dsn = os::readUserDsn(QStringLiteral("AccessDb32"));
    EXPECT_EQ(dsn.value(QStringLiteral("Driver")), QStringLiteral("SQLite3"));
    EXPECT_EQ(dsn.value(QStringLiteral("Database")), dir.filePath(QStringLiteral("集計.db")));
    EXPECT_FALSE(SetRegistry());

    QTemporaryDir moved;
    // stDbPath is shared state; moving it makes the next call rewrite the Database entry to the
    // new folder.
    stDbPath = moved.path();
    EXPECT_TRUE(SetRegistry());
    dsn = os::readUserDsn(QStringLiteral("AccessDb32"));
    EXPECT_EQ(dsn.value(QStringLiteral("Database")), moved.filePath(QStringLiteral("集計.db")));
    EXPECT_FALSE(SetRegistry());

    // A data source of that name the user set up for another driver is theirs.
    ASSERT_TRUE(os::writeUserDsn(QStringLiteral("AccessDb32"), {{QStringLiteral("Driver"), QStringLiteral("Other")}}));
    // Puts stDbPath back, so the call below would otherwise want to rewrite the entry.
    stDbPath = dir.path();
    EXPECT_FALSE(SetRegistry());
    EXPECT_EQ(os::readUserDsn(QStringLiteral("AccessDb32")).value(QStringLiteral("Driver")), QStringLiteral("Other"));
    // Removes the file so the data source written here does not reach other tests.
    QFile::remove(os::userDsnFile());
}
