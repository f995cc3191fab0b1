/*
 * Tests the database layer against a real SQLite file in a temporary folder. It covers a recordset
 * that moves, edits, deletes, adds, filters and sorts the rows of a query and writes changes back
 * to the table, along with transactions, schema lookups, error reports and file compaction. Each
 * test starts from the fixture's fresh file, which holds one table with keys 1 to 3 and n 10, 20
 * and 30, so every expected count and value starts from those rows. The compaction tests close the
 * connection first, except where they check how an open write or an open connection is handled.
 */
#include "platform/db/compact.h"
#include "platform/db/db.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

// The fixture is built anew for each test, and QTemporaryDir removes its folder and the file in it
// when the fixture is destroyed.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The file name holds non-ASCII characters, so every test opens a path that contains them.
        path = dir.filePath(QStringLiteral("集計.db"));
        cn.open(path);
        // AUTOINCREMENT keeps a deleted key from being handed out again, which EditsReachTheTable
        // relies on when it expects key 4; the bracketed name is a column called no.
        cn.execute(QStringLiteral("CREATE TABLE t ([no] INTEGER PRIMARY KEY AUTOINCREMENT, 名前 TEXT, n INTEGER)"));
        // The rows get keys 1 to 3, names 名1 to 名3 and n 10, 20 and 30; the two parameters bind in
        // order to the two placeholders.
        for (int i = 1; i <= 3; ++i)
            cn.execute(QStringLiteral("INSERT INTO t (名前, n) VALUES (?, ?)"), {QStringLiteral("名%1").arg(i), i * 10});
    }

    // Collects the first column of every row as text through a read-only keyset recordset, which
    // is dropped on return.
    QStringList names(const QString& sql)
    {
        QStringList out;
        db::Recordset r;
        r.Open(sql, cn, db::adOpenKeyset, db::adLockReadOnly);
        for (; !r.EndOfFile(); r.MoveNext())
            out << r.Fields(0).Value().toString();
        return out;
    }

    QTemporaryDir dir;
    QString path;
    db::Connection cn;
};

}  // namespace

TEST_F(DbTest, RecordsetMovesLikeAKeysetCursor)
{
    db::Recordset r;
    r.Open(QStringLiteral("SELECT * FROM t ORDER BY n"), cn);
    EXPECT_EQ(r.State(), db::adStateOpen);
    EXPECT_EQ(r.RecordCount(), 3);
    EXPECT_EQ(r.FieldCount(), 3);
    EXPECT_FALSE(r.BOF());
    EXPECT_TRUE(r.Fields(0).isAutoKey());
    // The upper-case name still finds column n, so the test expects field lookup to ignore case.
    EXPECT_FALSE(r.Fields(QStringLiteral("N")).isAutoKey());
    EXPECT_EQ(r.Fields(1).Name(), QStringLiteral("名前"));
    r.MoveLast();
    EXPECT_EQ(r.Fields(QStringLiteral("n")).Value().toInt(), 30);
    // From the last row, one move lands past the end; a second move from there, or reading a field
    // there, throws.
    r.MoveNext();
    EXPECT_TRUE(r.EndOfFile());
    EXPECT_THROW(r.MoveNext(), db::Error);
    EXPECT_THROW(r.Fields(QStringLiteral("n")).Value(), db::Error);
    r.MoveFirst();
    // Moving back from the first row goes before the start instead of throwing.
    r.MovePrevious();
    EXPECT_TRUE(r.BOF());
    EXPECT_THROW(r.Fields(QStringLiteral("nope")), db::Error);

    db::Recordset empty;
    // WHERE 0 selects no rows, so the cursor sits at both ends at once, while the field count
    // still comes from the query's three columns.
    empty.Open(QStringLiteral("SELECT * FROM t WHERE 0"), cn);
    EXPECT_TRUE(empty.EndOfFile());
    EXPECT_TRUE(empty.BOF());
    EXPECT_EQ(empty.FieldCount(), 3);
}

TEST_F(DbTest, EditsReachTheTable)
{
    db::Recordset r;
    // Lower case and a trailing semicolon are accepted; the rows are n 20 and n 30, and the cursor
    // starts on n 20.
    r.Open(QStringLiteral("select * from t where n >= 20;"), cn);
    r.Fields(QStringLiteral("n")).setValue(21);
    r.MoveNext();  // moving on saves the edit
    // This deletes the n 30 row, and reading its fields throws until the cursor moves.
    r.Delete();    // the row stays current until the next move
    EXPECT_THROW(r.Fields(0).Value(), db::Error);
    r.MoveNext();
    EXPECT_TRUE(r.EndOfFile());
    // Two rows matched and one was deleted, which leaves 1.
    EXPECT_EQ(r.RecordCount(), 1);
    r.AddNew();
    r.Fields(QStringLiteral("名前")).setValue(QStringLiteral("新"));
    // A boolean true is stored as -1, as the expected list below shows for the new row.
    r.Fields(QStringLiteral("n")).setValue(true);
    r.Update();
    // Key 3 was deleted and AUTOINCREMENT does not reuse it, so the new row gets 4 and not 3.
    EXPECT_EQ(r.Fields(0).Value().toInt(), 4);  // the new key comes back
    r.Close();
    EXPECT_EQ(r.State(), db::adStateClosed);

    // In key order: 10 untouched, 21 from the first edit and -1 from the added row; the deleted
    // row is gone.
    EXPECT_EQ(names(QStringLiteral("SELECT n FROM t ORDER BY [no]")),
              (QStringList{QStringLiteral("10"), QStringLiteral("21"), QStringLiteral("-1")}));
    // Dates are stored as ISO text, Null as Null.
    r.Open(QStringLiteral("SELECT * FROM t"), cn);
    r.Fields(QStringLiteral("名前")).setValue(QDate(2024, 2, 9));
    r.MoveNext();
    // MoveNext saved the date edit on row 1, but this Null edit on row 2 needs the explicit
    // Update.
    r.Fields(QStringLiteral("名前")).setValue(QVariant());
    r.Update();
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT 名前 FROM t WHERE [no]=1")).toString(), QStringLiteral("2024-02-09"));
    EXPECT_FALSE(cn.scalar(QStringLiteral("SELECT 名前 FROM t WHERE [no]=2")).isValid());
}

TEST_F(DbTest, CancelledEditsAndReadOnlyRowsLeaveTheTableAlone)
{
    db::Recordset r;
    r.Open(QStringLiteral("SELECT * FROM t"), cn);
    r.Fields(QStringLiteral("n")).setValue(99);
    // Cancelling drops the pending value, so the field shows the stored 10 again.
    r.CancelUpdate();
    EXPECT_EQ(r.Fields(QStringLiteral("n")).Value().toInt(), 10);
    r.AddNew();
    r.CancelUpdate();
    EXPECT_EQ(r.RecordCount(), 3);
    r.MoveLast();  // nothing pending: nothing written

    // This table has no rowid and holds 10, 20 and 30. Each source below still returns three rows,
    // yet the test expects every edit and every AddNew on them to throw.
    cn.execute(QStringLiteral("CREATE TABLE w (n INTEGER PRIMARY KEY) WITHOUT ROWID"));
    cn.execute(QStringLiteral("INSERT INTO w SELECT n FROM t"));
    const QString readOnlySources[] = {
        QStringLiteral("SELECT * FROM w"),
        QStringLiteral("SELECT DISTINCT n FROM t"),
        QStringLiteral("SELECT n, count(*) FROM t GROUP BY n"),
        QStringLiteral("SELECT a.n FROM t a JOIN t b ON a.[no] = b.[no]"),
    };
    for (const QString& sql : readOnlySources) {
        db::Recordset ro;
        ro.Open(sql, cn);
        EXPECT_EQ(ro.RecordCount(), 3) << sql.toStdString();
        EXPECT_THROW(ro.Fields(0).setValue(1), db::Error) << sql.toStdString();
        EXPECT_THROW(ro.AddNew(), db::Error) << sql.toStdString();
    }
    db::Recordset locked;
    // A forward-only cursor with a read-only lock refuses Delete too.
    locked.Open(QStringLiteral("SELECT * FROM t"), cn, db::adOpenForwardOnly, db::adLockReadOnly);
    EXPECT_THROW(locked.Delete(), db::Error);
    // 10 + 20 + 30 = 60, so none of the cancelled or refused edits reached the table.
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT sum(n) FROM t")).toInt(), 60);
}

TEST_F(DbTest, FilterAndSortKeepRowsEditable)
{
    db::Recordset r;
    r.Open(QStringLiteral("SELECT * FROM t"), cn);
    // Sorting by n descending puts n 30 first.
    r.setSort(QStringLiteral("n DESC"));
    EXPECT_EQ(r.Fields(QStringLiteral("n")).Value().toInt(), 30);
    // Of 30, 20 and 10, only 20 and 10 pass, in that order, so the current row becomes n 20, which
    // is key 2.
    r.setFilter(QStringLiteral("n < 25"));
    EXPECT_EQ(r.RecordCount(), 2);
    EXPECT_EQ(r.Fields(QStringLiteral("n")).Value().toInt(), 20);
    r.Fields(QStringLiteral("n")).setValue(22);
    r.Update();
    // An empty filter shows all three rows again, and the saved 22 is in the table under key 2.
    r.setFilter({});
    EXPECT_EQ(r.RecordCount(), 3);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT n FROM t WHERE [no]=2")).toInt(), 22);
}

TEST_F(DbTest, ColumnNumbersInOrderByCountTheCallersColumns)
{
    // Keys ascend while n descends: ordering by the wrong column shows.
    cn.execute(QStringLiteral("UPDATE t SET n = 100 - n"));
    db::Recordset r;
    // After the update, n is 90, 80 and 70 for keys 1, 2 and 3. Ordering by the first selected
    // column, n, puts key 3 with 70 first, while ordering by the key would give 90.
    r.Open(QStringLiteral("SELECT n, 名前 FROM t ORDER BY 1"), cn);
    EXPECT_EQ(r.Fields(0).Value().toInt(), 70);
    // The edit has to land on the row shown, the one with n 70.
    r.Fields(QStringLiteral("名前")).setValue(QStringLiteral("先頭"));
    r.Update();
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT 名前 FROM t WHERE n = 70")).toString(), QStringLiteral("先頭"));
    // Column 2 is 名前, counted among the caller's two columns.
    r.setSort(QStringLiteral("2 DESC"));
    EXPECT_EQ(r.Fields(0).Value().toInt(), 80);  // 名2 sorts after 先頭 and 名1
    // Sorting leaves the field count at the two selected columns.
    EXPECT_EQ(r.FieldCount(), 2);
}

TEST_F(DbTest, StatementsWithoutRowsRunAndFailuresCarryTheirText)
{
    db::Recordset r;
    // A statement with no result set runs but leaves the recordset closed; one of the three rows
    // is removed, which leaves 2.
    r.Open(QStringLiteral("DELETE FROM t WHERE n = 10"), cn);
    EXPECT_EQ(r.State(), db::adStateClosed);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 2);
    try {
        // The failing Open has to report a nonzero number and a description that names the missing
        // table.
        r.Open(QStringLiteral("SELECT * FROM missing"), cn);
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_NE(e.number, 0);
        EXPECT_TRUE(e.description.contains(QStringLiteral("missing")));
    }
    EXPECT_TRUE(cn.tableExists(QStringLiteral("t")));
    // Column names come back without the brackets used in CREATE, in the order they were declared.
    EXPECT_EQ(cn.columns(QStringLiteral("t")), (QStringList{QStringLiteral("no"), QStringLiteral("名前"), QStringLiteral("n")}));
    EXPECT_EQ(cn.autoKeyColumn(QStringLiteral("t")), QStringLiteral("no"));
}

TEST_F(DbTest, TransactionRollsBackUnlessCommitted)
{
    try {
        // The insert into a missing table throws before commit, so leaving the scope without
        // commit must undo the DELETE; a count of 3 and no open transaction show that it did.
        db::Transaction t(cn);
        cn.execute(QStringLiteral("DELETE FROM t"));
        cn.execute(QStringLiteral("INSERT INTO nowhere VALUES (1)"));
        t.commit();
    } catch (const db::Error&) {
    }
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 3);
    EXPECT_FALSE(cn.inTransaction());
}

TEST_F(DbTest, OpenRefusesWhatIsNotADatabase)
{
    const QString junk = dir.filePath(QStringLiteral("junk.db"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of one letter are not a database header, so opening must fail and leave the
    // connection closed.
    f.write(QByteArray(4096, 'x'));
    f.close();
    db::Connection other;
    EXPECT_THROW(other.open(junk), db::Error);
    EXPECT_FALSE(other.isOpen());
    // A path inside a folder that does not exist also throws.
    EXPECT_THROW(other.open(dir.filePath(QStringLiteral("no/such/folder.db"))), db::Error);
}

TEST_F(DbTest, CompactionKeepsEveryRow)
{
    cn.execute(QStringLiteral("CREATE TABLE big (x TEXT)"));
    // 200 rows of 500 characters each, with letters cycling from a to z; all but 20 are then
    // removed, which leaves free space for compaction to drop.
    for (int i = 0; i < 200; ++i)
        cn.execute(QStringLiteral("INSERT INTO big VALUES (?)"), {QString(500, QLatin1Char('a' + i % 26))});
    cn.execute(QStringLiteral("DELETE FROM big WHERE rowid > 20"));
    // The connection is closed first so that compaction has the file to itself.
    cn.close();
    const qint64 before = QFileInfo(path).size();
    // An empty error text means success; the file must shrink yet still hold the 20 rows and the
    // fixture's three names.
    EXPECT_EQ(db::compactFile(path).error, QString());
    EXPECT_LT(QFileInfo(path).size(), before);
    cn.open(path);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM big")).toInt(), 20);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT group_concat(名前) FROM t")).toString(), QStringLiteral("名1,名2,名3"));
    // Only the database is left in the folder, with no other file left behind by the compaction.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("集計.db")});
}

// A database kept on another disk through a link: compacted where it lies, the link kept, so
// that later saves still reach it; a copy cut short there is found through the link too.
TEST_F(DbTest, CompactionThroughALinkCompactsItsTargetAndKeepsTheLink)
{
    cn.execute(QStringLiteral("CREATE TABLE big (x TEXT)"));
    for (int i = 0; i < 100; ++i)
        cn.execute(QStringLiteral("INSERT INTO big VALUES (?)"), {QString(500, QLatin1Char('a'))});
    cn.execute(QStringLiteral("DELETE FROM big"));
    cn.close();
    QTemporaryDir work;
    const QString link = work.filePath(QStringLiteral("集計.db"));
    // QFile::link makes a symbolic link here, while the database itself stays at path.
    ASSERT_TRUE(QFile::link(path, link));
    const qint64 before = QFileInfo(path).size();

    // Compacting through the link must shrink the target and keep the link a link, with no other
    // entry in either folder.
    EXPECT_EQ(db::compactFile(link).error, QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_LT(QFileInfo(path).size(), before);
    // QDir::System also lists links whose target is gone, so a dangling link would still be
    // counted here.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files | QDir::System), QStringList{QStringLiteral("集計.db")});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("集計.db")});
    cn.open(link);
    // A write through the link shows up when the file is opened directly: 3 rows plus 1 makes 4.
    cn.execute(QStringLiteral("INSERT INTO t (名前, n) VALUES ('x', 1)"));
    cn.close();
    cn.open(path);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 4);
    cn.close();

    // An empty file beside the target, named like an unfinished compaction copy.
    QFile left(path + QStringLiteral(".compacting-Ab3xY9"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    // Given only the link, the cleanup looks beside the target and removes the one leftover it
    // finds there.
    EXPECT_EQ(db::removeLeftoverCopies(link), 1);
    EXPECT_FALSE(left.exists());
}

TEST_F(DbTest, FailedCompactionLeavesTheOriginalUntouched)
{
    cn.close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();

    // The injected callback takes two paths and returns EXDEV, the error for a move between file
    // systems. Compaction must then report failure and leave both the original's bytes and the
    // folder as they were.
    const QString err = db::compactFile(path, [](const QString&, const QString&) { return EXDEV; }).error;
    EXPECT_FALSE(err.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), original);
    f.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("集計.db")});

    // Another connection in the middle of a write: the file is not replaced under it.
    cn.open(path);
    // A transaction with a pending insert on this connection makes compaction refuse; after commit
    // the row is present, giving 4.
    cn.begin();
    cn.execute(QStringLiteral("INSERT INTO t (名前, n) VALUES ('x', 1)"));
    EXPECT_FALSE(db::compactFile(path).error.isEmpty());
    cn.commit();
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 4);
    cn.close();

    // For a missing file, the error text starts with 53 and a space, and no file is created under
    // that name.
    EXPECT_TRUE(db::compactFile(dir.filePath(QStringLiteral("missing.db"))).error.startsWith(QStringLiteral("53 ")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.db"))));
}

TEST_F(DbTest, AFileReplacedUnderAnOpenConnectionIsSaidSoNotReadOnly)
{
    // Another program's compaction puts a new file in place while this connection stays open.
    ASSERT_EQ(db::compactFile(path).error, QString());
    // Compaction ran while cn stayed open. The next write through cn must fail with the moved-file
    // code, and it must neither reach the new file nor be reported as a plain read-only error.
    try {
        cn.execute(QStringLiteral("INSERT INTO t (名前, n) VALUES ('x', 1)"));
        FAIL() << "the write went to the replaced file";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number, db::sqliteReadOnlyDbMoved);
        EXPECT_TRUE(e.summary().startsWith(QStringLiteral("データベースのファイルが、開いている間に他のプログラム")));
    }
}
