// One running instance on the machine, however each start's environment is set, tried with real
// processes: a copy of the probe under a name of this test run's own, so that the suites of other
// builds running at the same time neither see nor count it.
#include "reset_test.h"

#include "shell/process_list.h"
#include "shell/state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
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
    QProcess* start(int n, const QString& program, const QString& lockFolder)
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
        p->start(program, {lockFolder});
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
    const QString lockFile = QDir(lockFolder()).filePath(QFileInfo(probe_).fileName() + QStringLiteral(".lock"));
    ASSERT_TRUE(QFile::remove(lockFile));
    EXPECT_EQ(answer(start(1, probe_, lockFolder())), QStringLiteral("refused"));
    first->closeWriteChannel();
    first->waitForFinished(-1);
    EXPECT_EQ(answer(start(2, probe_, lockFolder())), QStringLiteral("running"));
}

TEST_F(OneInstance, ALockThatCannotBeHadRefusesTheStart)
{
    QTemporaryDir emptyTable;
    ProcRoot = emptyTable.path();
    InstanceLockFolder = dir_.filePath(QStringLiteral("missing"));
    EXPECT_FALSE(ClaimOneInstance(QStringLiteral("qvmain"), 100));
    // A lock file that is a link is not followed.
    ASSERT_TRUE(QFile::link(dir_.filePath(QStringLiteral("elsewhere")), dir_.filePath(QStringLiteral("lock/qvmain.lock"))));
    InstanceLockFolder = lockFolder();
    EXPECT_FALSE(ClaimOneInstance(QStringLiteral("qvmain"), 100));
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("elsewhere"))));
    QFile::remove(dir_.filePath(QStringLiteral("lock/qvmain.lock")));
    EXPECT_TRUE(ClaimOneInstance(QStringLiteral("qvmain"), 100));
}
