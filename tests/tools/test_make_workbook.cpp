// The build's sample workbook step runs the tool at every build: a work folder that already has a
// workbook is the user's and comes through untouched; only a folder without one gets the sample.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

int sampleStep(const QString& book)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(QV_MAKE_WORKBOOK), {QStringLiteral(QV_SOURCE_DIR "/examples/シフト表作成/条件.csv"), book});
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

}  // namespace

TEST(SampleStep, WritesAWorkbookOnlyWhereTheFolderHasNone)
{
    QTemporaryDir dir;
    const QDir fresh(dir.filePath(QStringLiteral("fresh")));
    ASSERT_EQ(sampleStep(fresh.filePath(QStringLiteral("shift.xlsm"))), 0);
    EXPECT_TRUE(bytes(fresh.filePath(QStringLiteral("shift.xlsm"))).startsWith("PK"));
    EXPECT_EQ(fresh.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("shift.xlsm")});

    // A folder in use: a workbook changed by the user, a database, a report and a file of its own.
    const QDir used(dir.filePath(QStringLiteral("used")));
    const QStringList files{QStringLiteral("shift.xlsm"), QStringLiteral("集計.db"), QStringLiteral("log/log_result.txt"),
                            QStringLiteral("メモ.txt")};
    for (const QString& f : files)
        write(used.filePath(f), "the user's " + f.toUtf8());
    ASSERT_EQ(sampleStep(used.filePath(QStringLiteral("shift.xlsm"))), 0);
    for (const QString& f : files)
        EXPECT_EQ(bytes(used.filePath(f)), "the user's " + f.toUtf8()) << f.toStdString();
    EXPECT_EQ(used.entryList(QDir::Files | QDir::Hidden).size(), 3);

    // A workbook kept elsewhere through a link, even one whose target is away, stays a link.
    const QString linked = dir.filePath(QStringLiteral("linked/shift.xlsm"));
    QDir().mkpath(QFileInfo(linked).path());
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("away/shift.xlsm")), linked));
    ASSERT_EQ(sampleStep(linked), 0);
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("away/shift.xlsm"))));
}
