/*
 * Runs the launcher as a separate process from a temporary program folder that layOut builds, with
 * a stub standing as the main program. The stub writes a record file at the path in
 * QV_STUB_RECORD, so a record's presence shows the main program ran and its first line shows the
 * folder it ran in. The first test checks a normal start from a foreign current folder. The others
 * check refusals (no main program, no display, a display that does not answer, a platform without
 * windows): each expects a nonzero exit, a message on standard error, and no record.
 */
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A program folder with the launcher in its work folder "勤務 表"; returns the work folder.
QString layOut(const QTemporaryDir& root, bool withMain)
{
    const QString work = root.filePath(QStringLiteral("勤務 表"));
    QDir().mkpath(work);
    // The work folder's name holds a space and both names hold non-ASCII text, so the launcher is
    // exercised on paths that need quoting and proper encoding.
    const QString launcher = QDir(work).filePath(QStringLiteral("Quorvaneの起動"));
    QFile::copy(QStringLiteral(QV_LAUNCHER_EXE), launcher);
    // The copied file must carry the owner's execute permission for QProcess to start it; the flag
    // is added to whatever permissions the copy kept.
    QFile::setPermissions(launcher, QFile::permissions(launcher) | QFile::ExeOwner);
    if (withMain)
        QFile::copy(QStringLiteral(QV_STUB_EXE), root.filePath(QStringLiteral("qvmain")));
    return work;
}

}  // namespace

TEST(Launcher, StartsTheMainProgramInItsOwnFolder)
{
    QTemporaryDir root;
    const QString work = layOut(root, true);
    const QString record = root.filePath(QStringLiteral("record.txt"));

    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_STUB_RECORD"), record);
    p.setProcessEnvironment(env);
    // Starting from the system temp folder shows that the main program's folder is set by the
    // launcher and not inherited from the caller.
    p.setWorkingDirectory(QDir::tempPath());  // started from elsewhere
    p.start(QDir(work).filePath(QStringLiteral("Quorvaneの起動")), {});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);

    // The launcher can exit before the stub it started has written its record, so the file is
    // polled for up to 10 seconds in 20 ms steps.
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(record) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 2);
    // Both sides are made canonical so that symbolic links in the temp path do not make equal
    // folders compare unequal.
    EXPECT_EQ(QDir(lines[0]).canonicalPath(), QDir(work).canonicalPath());
    EXPECT_EQ(lines[1], QStringLiteral("0"));
}

TEST(Launcher, MissingMainProgramGivesAMessageAndFails)
{
    QTemporaryDir root;
    const QString work = layOut(root, false);
    QProcess p;
    p.start(QDir(work).filePath(QStringLiteral("Quorvaneの起動")), {});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_NE(p.exitCode(), 0);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("エラー発生"))) << qPrintable(err);
    EXPECT_TRUE(err.contains(QStringLiteral("qvmain"))) << qPrintable(err);
}

namespace {

// The launcher started with the display settings changed as asked; whether it started the main
// program is seen by the stub's record.
struct Refusal {
    // These defaults are what a launcher that never finishes returns: a crash status, exit code 0
    // and mainRan true each fail the refusal tests' expectations.
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = 0;
    QString err;
    bool mainRan = true;
};
Refusal launchWithDisplay(const std::function<void(QProcessEnvironment&)>& display)
{
    QTemporaryDir root;
    const QString work = layOut(root, true);
    const QString record = root.filePath(QStringLiteral("record.txt"));
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_STUB_RECORD"), record);
    display(env);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QDir(work).filePath(QStringLiteral("Quorvaneの起動")), {});
    if (!p.waitForFinished(-1))
        return {};
    // The record is checked right after the launcher ends, without polling: a refusal must come
    // before any start, so there is nothing to wait for.
    return {p.exitStatus(), p.exitCode(), QString::fromUtf8(p.readAllStandardError()), QFile::exists(record)};
}

}  // namespace

TEST(Launcher, WithoutADisplaySaysSoAndFailsBeforeStartingTheMainProgram)
{
    const Refusal r = launchWithDisplay([](QProcessEnvironment& env) {
        // With all three removed, Qt has neither a platform name nor a display to connect to.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
    });
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("DISPLAY")));
    // Refused before the start: the main program never ran.
    EXPECT_FALSE(r.mainRan);
}

TEST(Launcher, ADisplayThatDoesNotAnswerIsSaidAndFailsBeforeStartingTheMainProgram)
{
    const Refusal r = launchWithDisplay([](QProcessEnvironment& env) {
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":nosuch.0"));
    });
    EXPECT_EQ(r.status, QProcess::NormalExit);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("(DISPLAY=:nosuch.0) に接続できません"))) << qPrintable(r.err);
    EXPECT_FALSE(r.mainRan);
}

// A platform asked for that cannot open a window here (Wayland without a compositor): Qt would
// end the main program with an abort in English after the launcher has ended with 0.
TEST(Launcher, APlatformThatCannotOpenWindowsIsSaidAndFailsBeforeStartingTheMainProgram)
{
    QTemporaryDir runtime;
    const Refusal r = launchWithDisplay([&runtime](QProcessEnvironment& env) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // A fresh empty temporary folder as the runtime folder holds no Wayland socket for the
        // client to find.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    });
    EXPECT_EQ(r.status, QProcess::NormalExit);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("(QT_QPA_PLATFORM=wayland) ではウィンドウを開けません"))) << qPrintable(r.err);
    EXPECT_FALSE(r.mainRan);
}
