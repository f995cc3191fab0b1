/*
 * Opens, checks and writes the program's SQLite database through the shared connection cn and the
 * shared recordsets rs and rsTableValue, with helpers that return 0 or a positive count on success
 * and -1 on failure. At start-up DbReadOnly removes leftover compaction copies, refuses an empty
 * file, rolls back an interrupted write, runs a full integrity check and sets DbNotUsed,
 * DbOpenReadOnly, DbDamaged and DbErrShown, which later connects obey. DbConnect builds a
 * connection string; CnOpen parses it back and opens cn, keeping the failure in lastConnectError
 * for the message. DbConnect and RsOpen show a failure only while DbErrShown is false, then set
 * it; resetDbGlobals restores the starting state.
 */
#include "shell/rs_db.h"

#include "platform/db/compact.h"
#include "platform/os/clock.h"
#include "platform/ui/prompt.h"
#include "shell/globals.h"
#include "shell/msg_box.h"
#include "shell/mylog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQueryModel>

namespace {

// The error of the last failed connect, for RsOpen's message.
db::Error lastConnectError{0, {}};

const QString kOpenFailed = QStringLiteral("テーブル／クエリのオープンに失敗しました。");
const QString kOpenFailedTitle = QStringLiteral("テーブル／クエリオープンエラー");
const QString kWriteFailed = QStringLiteral("データベースへの書き込みに失敗しました。");
const QString kWriteFailedTitle = QStringLiteral("データベース更新エラー");

// What went wrong, then (on its own line) what happened to the database, when that is known.
QString whatHappened(const QString& sentence, const db::Error& e)
{
    // With no summary the sentence stands alone, with no trailing blank line.
    const QString summary = e.summary();
    return summary.isEmpty() ? sentence : sentence + QLatin1Char('\n') + summary;
}

void showOpenFailure(const db::Error& e, const QString& sql)
{
    // Layout: the sentence (and summary), a blank line, the error number and description two
    // spaces apart, a blank line, then the SQL.
    MsgBox(whatHappened(kOpenFailed, e) + QStringLiteral("\n\n") + QString::number(e.number) + QStringLiteral("  ")
               + e.description + QStringLiteral("\n\nSQL = ") + sql,
           ui::vbOKOnly | ui::vbSystemModal, kOpenFailedTitle);
}

void showWriteFailure(const db::Error& e, const QString& sql)
{
    // The SQL line is left out when the caller has none; SetTableValue passes e.sql, which may be
    // empty.
    QString text = whatHappened(kWriteFailed, e) + QStringLiteral("\n\n") + e.text();
    if (!sql.isEmpty())
        text += QStringLiteral("\n\nSQL = ") + sql;
    MsgBox(text, ui::vbOKOnly | ui::vbExclamation | ui::vbSystemModal, kWriteFailedTitle);
}

// NoConnection is kept apart from Failed so that RsOpenEx does not report a connection DbConnect
// has already reported.
enum class OpenResult { Opened, NoConnection, Failed };

// Opens r on the SQL text over cn (connecting first); the error when the statement fails. A
// connection that cannot be made has been reported by DbConnect already.
OpenResult openOn(db::Recordset& r, const QString& sql, const QString& path, bool readOnly, bool forwardOnly,
                  db::Error& error)
{
    // DbConnect fills an empty path with the default and takes it by reference; the copy leaves
    // the caller's path as it was.
    QString p = path;
    if (DbConnect(p)) {
        error = lastConnectError;
        return OpenResult::NoConnection;
    }
    try {
        // Forward-only or keyset cursor, and a read-only or optimistic lock, as the two flags ask.
        r.Open(sql, cn, forwardOnly ? db::adOpenForwardOnly : db::adOpenKeyset,
               readOnly ? db::adLockReadOnly : db::adLockOptimistic);
        return OpenResult::Opened;
    } catch (const db::Error& e) {
        error = e;
        return OpenResult::Failed;
    }
}

void showStartupNotice(const QString& text, const QString& path)
{
    MsgBox(text + QStringLiteral("\n\n") + QDir::toNativeSeparators(path),
           ui::vbOKOnly | ui::vbExclamation | ui::vbSystemModal, stAppTitle);
}

// A connection-string value; one holding ';' (or starting with '{') is braced, '}' doubled.
QString connectionValue(const QString& v)
{
    // Example: "a;b" becomes "{a;b}", and "{x}" becomes "{{x}}}", which connectionPart reads back
    // as "{x}".
    if (!v.contains(QLatin1Char(';')) && !v.startsWith(QLatin1Char('{')))
        return v;
    return QLatin1Char('{') + QString(v).replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}');
}

// The value of a key of a connection string ("" when absent).
QString connectionPart(const QString& s, const QString& wanted)
{
    // Pairs are split at ';'; keys are trimmed and compared case-insensitively, and a later
    // occurrence of the wanted key overrides an earlier one.
    QString found;
    int i = 0;
    while (i < s.size()) {
        const int eq = s.indexOf(QLatin1Char('='), i);
        // Text after the last pair that has no '=' is ignored.
        if (eq < 0)
            break;
        const QString key = s.mid(i, eq - i).trimmed();
        QString value;
        int j = eq + 1;
        // A braced value is taken verbatim up to its closing brace, ';' included: "DBQ={a;b}"
        // gives "a;b".
        if (j < s.size() && s[j] == QLatin1Char('{')) {
            for (++j; j < s.size(); ++j) {
                if (s[j] == QLatin1Char('}')) {
                    // "}}" is one '}': j moves onto the second brace, which the line below
                    // appends.
                    if (j + 1 < s.size() && s[j + 1] == QLatin1Char('}')) {
                        ++j;
                    } else {
                        // j ends just past the closing brace, which is not appended.
                        ++j;
                        break;
                    }
                }
                value += s[j];
            }
            // Whatever stands between the closing brace and the next ';' is not part of it.
            const int semi = s.indexOf(QLatin1Char(';'), j);
            j = semi < 0 ? s.size() : semi;
        } else {
            const int semi = s.indexOf(QLatin1Char(';'), j);
            const int end = semi < 0 ? s.size() : semi;
            // An unbraced value runs to the next ';' or the end and is trimmed.
            value = s.mid(j, end - j).trimmed();
            j = end;
        }
        if (key.compare(wanted, Qt::CaseInsensitive) == 0)
            found = value;
        // Steps past the ';' that ended the pair.
        i = j + 1;
    }
    return found;
}

// The first complaint of a full check of the file; "" when it is sound. A file that cannot be
// opened at all throws why. A quick check would pass a value changed under its index, and the rows
// read back would carry it silently.
QString integrityProblem(const QString& path)
{
    db::Connection c;
    // A file held by another connection is waited on for DbBusyTimeoutMs before opening fails.
    c.setBusyTimeout(DbBusyTimeoutMs);
    c.open(path, true);
    try {
        // integrity_check(1) stops at the first problem, so the result is "ok" or a single
        // complaint.
        const QString verdict = c.scalar(QStringLiteral("PRAGMA integrity_check(1)")).toString();
        return verdict == QLatin1String("ok") ? QString() : verdict;
    } catch (const db::Error& e) {
        // Corruption met while checking is itself the complaint; any other error goes up to
        // DbReadOnly, which hands it to leaveUnopened.
        if (db::primaryCode(e) == db::sqliteCorrupt)
            return e.description;
        throw;
    }
}

bool damagedFile(const db::Error& e)
{
    const int code = db::primaryCode(e);
    // Both corruption and not-a-database count as damaged; leaveUnopened uses this for its wording
    // and for DbDamaged.
    return code == db::sqliteCorrupt || code == db::sqliteNotADb;
}

// The journal of an interrupted save that could not be rolled back: the file is torn without it,
// so the user must not be sent to delete it nor to the file's permissions alone.
void leaveInterrupted(const db::Error& e, const QString& path)
{
    showStartupNotice(QStringLiteral("データベースのファイル(集計.db)への前回の保存が途中で中断されたままです。")
                          + QStringLiteral("\n今回はデータベースを使わず、ファイルはそのまま残します。シフト表や設定はデータベースに保存できません。")
                          + QStringLiteral("\n作業フォルダと集計.dbに書き込めるようにしてから起動し直すと、中断前の状態に戻ります。")
                          + QStringLiteral("\n\n") + e.text(),
                      path);
    // DbNotUsed makes CnOpen refuse the default file for the rest of the run, and DbErrShown
    // silences later connect messages; DbDamaged is not set.
    DbNotUsed = true;
    DbOpenReadOnly = true;
    DbErrShown = true;
}

// A file start-up could not open: said once, and the run leaves it as it is.
void leaveUnopened(const db::Error& e, const QString& path)
{
    // The read-only-rollback case is told by the full error number, not the primary code.
    if (e.number == db::sqliteReadOnlyRollback) {
        leaveInterrupted(e, path);
        return;
    }
    const bool damaged = damagedFile(e);
    const int code = db::primaryCode(e);
    QString text = damaged ? QStringLiteral("データベースのファイル(集計.db)が壊れているため、開けません。")
                           : QStringLiteral("データベースのファイル(集計.db)を開けません。");
    // A folder under the file's name explains the failure better than the error summary.
    if (QFileInfo(path).isDir())
        text += QStringLiteral("\nこの名前のフォルダがあります。");
    else if (!damaged && !e.summary().isEmpty())
        text += QLatin1Char('\n') + e.summary();
    text += QStringLiteral("\n今回はデータベースを使いません。シフト表や設定はデータベースに保存できません。");
    // The advice follows the cause: restore or rename a damaged file, or close a copy that holds
    // it busy or locked.
    if (damaged)
        text += QStringLiteral("\nバックアップから戻すか、このファイルの名前を変えて残すと、次の起動で新しいデータベースを作ります。");
    else if (code == db::sqliteBusy || code == db::sqliteLocked)
        text += QStringLiteral("\nデータベースを開いていたら、閉じてから再開してください。");
    showStartupNotice(text + QStringLiteral("\n\n") + e.text(), path);
    DbDamaged = damaged;
    DbNotUsed = true;
    DbOpenReadOnly = true;
    DbErrShown = true;
}

QString valueText(const QVariant& v)
{
    // An invalid or NULL value gives "", so it looks the same as a missing field.
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

}  // namespace

void resetDbGlobals()
{
    // The shared recordsets are closed before the connection they use.
    rs.Close();
    rsTableValue.Close();
    cn.close();
    DbErrShown = false;
    DbOpenReadOnly = false;
    DbDamaged = false;
    DbNotUsed = false;
    DbBusyTimeoutMs = 1000;
    lastConnectError = db::Error(0, {});
}

QString DefaultDbPath()
{
    return QDir(stDbPath).filePath(QStringLiteral("集計.db"));
}

QString GetDriverString()
{
    return QStringLiteral("driver={SQLite3};");
}

QString CnOpen(const QString& connectionString)
{
    // DBQ is looked for first, then Database; DbConnect always writes DBQ.
    QString path = connectionPart(connectionString, QStringLiteral("DBQ"));
    if (path.isEmpty())
        path = connectionPart(connectionString, QStringLiteral("Database"));
    try {
        if (path.isEmpty())
            throw db::Error(3706, QStringLiteral("データベースのパスが指定されていません。"));
        // DbNotUsed refuses only the default file; another path still opens. The refusal is thrown
        // so that it is reported like any open failure.
        if (DbNotUsed && QDir::cleanPath(path) == QDir::cleanPath(DefaultDbPath()))
            throw db::Error(db::sqliteCantOpen, QStringLiteral("データベースは今回使いません。"));
        // SQLite would take an empty file for a new database and write one into it.
        const QFileInfo file(path);
        if (file.isFile() && file.size() == 0)
            throw db::Error(db::sqliteNotADb, QStringLiteral("ファイルが空です (0 バイト)。"));
        cn.setBusyTimeout(DbBusyTimeoutMs);
        cn.open(path, DbOpenReadOnly);
        // Success is the empty string; on failure the error text is returned and the error kept in
        // lastConnectError.
        return {};
    } catch (const db::Error& e) {
        lastConnectError = e;
        return e.text();
    }
}

// Returns false when cn is open on the path, true on failure; an empty path is replaced by the
// default and handed back.
bool DbConnect(QString& path)
{
    if (path.isEmpty())
        path = DefaultDbPath();
    if (cn.isOpen()) {
        // Paths are compared after cleanPath, so "a/./x.db" and "a/x.db" count as the same file
        // and the open connection is kept.
        if (QDir::cleanPath(cn.path()) == QDir::cleanPath(path))
            return false;
        // Another file was asked for: the shared recordset belongs to the old one.
        RsClose();
        DbClose();
    }
    const QString connection = GetDriverString() + QStringLiteral("DBQ=") + connectionValue(path);
    QString err = CnOpen(connection);
    // One more try with the same string before anything is reported.
    if (!err.isEmpty())
        err = CnOpen(connection);
    if (err.isEmpty())
        return false;
    // Shown at most once a run; the message ends with the connection string that failed.
    if (!DbErrShown) {
        QString text = whatHappened(QStringLiteral("データベースを開けませんでした。"), lastConnectError) + QLatin1Char('\n') + err;
        const int code = db::primaryCode(lastConnectError);
        if (code == db::sqliteBusy || code == db::sqliteLocked)
            text += QStringLiteral("\n") + QStringLiteral("データベースを開いていたら、閉じてから再開してください。");
        MsgBox(text + QStringLiteral("\n\ncn.ConnectionString = ") + connection, ui::vbOKOnly | ui::vbSystemModal,
               stAppTitle);
        DbErrShown = true;
    }
    return true;
}

void LeaveDamaged(const QString& problem, const QString& path)
{
    showStartupNotice(QStringLiteral("データベースのファイル(集計.db)が壊れています。")
                          + QStringLiteral("\n読み取り専用で開きます。シフト表や設定はデータベースに保存できません。")
                          + QStringLiteral("\nバックアップから戻すか、このファイルの名前を変えて残すと、次の起動で新しいデータベースを作ります。")
                          + QStringLiteral("\n\n") + problem,
                      path);
    // Unlike leaveUnopened, DbNotUsed stays false: the file is still read, only writing is
    // refused.
    DbDamaged = true;
    DbOpenReadOnly = true;
    DbErrShown = true;
}

// Returns true when the database cannot be written this run (read-only, or not used at all) and
// false when it is writable or can be created; the steps run in order, and each one that settles
// the answer returns.
bool DbReadOnly()
{
    const QString path = DefaultDbPath();
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    // A compaction killed half-way left its copy; the file itself was never touched.
    if (const int removed = db::removeLeftoverCopies(path))
        BootLog(QStringLiteral("DbReadOnly: removed %1 copy(ies) left by an interrupted compaction").arg(removed));
    // An empty file is dealt with before anything opens it.
    if (file.isFile() && file.size() == 0) {
        showStartupNotice(QStringLiteral("データベースのファイル(集計.db)が空です（0 バイト）。")
                              + QStringLiteral("\n壊れているおそれがあるため、そのまま残して、今回は使いません。")
                              + QStringLiteral("\nバックアップから戻すか、このファイルを削除すると、次の起動で新しいデータベースを作ります。"),
                          path);
        DbNotUsed = true;
        DbOpenReadOnly = true;
        DbErrShown = true;
        return true;
    }
    if (!file.exists()) {
        // A missing file in a writable folder is left for a later connect to create.
        if (db::canWrite(folder))
            return false;
        showStartupNotice(QStringLiteral("作業フォルダに書き込めないため、データベースのファイル(集計.db)を作れません。")
                              + QStringLiteral("\n今回はデータベースを使いません。最適化の荷重は新しいデータベースの初期値を使います。"),
                          folder);
        DbNotUsed = true;  // nor will a connection try to make one
        DbOpenReadOnly = true;
        DbErrShown = true;
        return true;
    }
    // An interrupted save is rolled back before the check, which only reads and could not.
    if (db::rollBackInterruptedWrite(path, DbBusyTimeoutMs))
        BootLog(QStringLiteral("DbReadOnly: rolled back the journal of an interrupted write: ") + path);
    QString problem;
    try {
        // integrityProblem throws when the file cannot be opened at all.
        problem = integrityProblem(path);
    } catch (const db::Error& e) {
        leaveUnopened(e, path);
        return true;
    }
    if (!problem.isEmpty()) {
        LeaveDamaged(problem, path);
        return true;
    }
    // SQLite writes its journal beside the file, so the folder must be writable too.
    if (db::canWrite(path) && db::canWrite(folder))
        return false;
    // The file is still used read-only; DbErrShown stays false, so a later connect failure can
    // still be shown.
    DbOpenReadOnly = true;
    showStartupNotice(QStringLiteral("データベースのファイル(集計.db)に書き込めません。")
                          + QStringLiteral("\n読み取り専用のファイルか、書き込めないフォルダにあります。")
                          + QStringLiteral("\n読み取り専用で開きます。シフト表や設定はデータベースに保存できません。"),
                      path);
    return true;
}

bool DbConnect()
{
    QString path;
    return DbConnect(path);
}

void DbClose()
{
    cn.close();
}

// Opens the shared rs. A connection failure has already set DbErrShown in DbConnect, so only a
// statement failure can reach the message here, and only once.
int RsOpen(const QString& sql, bool silent, const QString& path, bool readOnly, bool forwardOnly)
{
    db::Error error{0, {}};
    if (openOn(rs, sql, path, readOnly, forwardOnly, error) == OpenResult::Opened)
        return 0;
    if (!silent && !DbErrShown) {
        showOpenFailure(error, sql);
        DbErrShown = true;
    }
    return -1;
}

void RsClose()
{
    rs.Close();
}

// The argument order differs from RsOpen. DbErrShown is neither read nor set, so each failing
// statement is shown unless silent.
int RsOpenEx(db::Recordset& r, const QString& sql, bool readOnly, const QString& path, bool forwardOnly, bool silent)
{
    db::Error error{0, {}};
    const OpenResult result = openOn(r, sql, path, readOnly, forwardOnly, error);
    if (result == OpenResult::Opened)
        return 0;
    if (!silent && result == OpenResult::Failed)
        showOpenFailure(error, sql);
    return -1;
}

void RsCloseEx(db::Recordset& r)
{
    r.Close();
}

int RsOpenForGrid(db::Connection& c, QSqlQueryModel& model, const QString& sql)
{
    // Nothing is shown: -1 when the connection is closed or the query fails.
    if (!c.isOpen())
        return -1;
    model.setQuery(sql, c.database());
    return model.lastError().isValid() ? -1 : 0;
}

int RsUpdate(db::Recordset& r)
{
    try {
        // Failure is reported only by -1: nothing is shown or logged.
        r.Update();
        return 0;
    } catch (const VbError&) {
        return -1;
    }
}

void RsUpdateClose(db::Recordset& r)
{
    // The result of the update is dropped; the recordset is closed either way.
    RsUpdate(r);
    r.Close();
}

int RsUpdateRetry(db::Recordset& r)
{
    db::Error lastError{0, {}};
    // Five tries, waiting 10, 20, 40, 80 and 160 ms after each failure (310 ms in all), with
    // events processed in between so the window keeps responding.
    for (int n = 1; n <= 5; ++n) {
        try {
            r.Update();
            return 0;
        } catch (const db::Error& e) {
            lastError = e;
        }
        os::sleepMs(10LL << (n - 1));
        QCoreApplication::processEvents();
    }
    // The write that failed, or the recordset itself when it refused before any statement ran.
    const QString sql = lastError.sql.isEmpty() ? r.Source() : lastError.sql;
    MemLog(QStringLiteral("RsUpdateRetry: ") + lastError.text() + QStringLiteral(" SQL = ") + sql);
    // The pending edit is dropped so the recordset is not left mid-update.
    r.CancelUpdate();
    showWriteFailure(lastError, sql);
    return -1;
}

QString GetTableValue(const QString& table, const QString& field, bool silent)
{
    Q_UNUSED(silent);  // a missing record or field gives "" either way
    // Only the table's first record is read.
    return GetTableValues(table, {field}).front();
}

QStringList GetTableValues(const QString& table, const QStringList& fields)
{
    QStringList values;
    // Read-only and forward-only; an open failure is shown, and every field then gives "".
    const bool open = RsOpenEx(rsTableValue, QStringLiteral("select * from ") + table, true, {}, true, false) == 0;
    for (const QString& field : fields) {
        const bool found = open && !rsTableValue.EndOfFile() && rsTableValue.hasField(field);
        values << (found ? valueText(rsTableValue.Fields(field).Value()) : QString());
    }
    // Closed even when the open failed.
    RsCloseEx(rsTableValue);
    return values;
}

int SetTableValue(const QString& table, const QString& field, const QVariant& value)
{
    // Keyset and optimistic, so the first row can be changed or, in an empty table, one row added.
    if (RsOpenEx(rsTableValue, QStringLiteral("select * from ") + table, false, {}, false, false) != 0)
        return -1;
    int result = -1;
    try {
        if (rsTableValue.RecordCount() != 0)
            rsTableValue.MoveFirst();
        else
            rsTableValue.AddNew();
        rsTableValue.Fields(field).setValue(value);
        // RsUpdateRetry reports its own failure; the catch below covers the steps before it.
        result = RsUpdateRetry(rsTableValue);
    } catch (const db::Error& e) {
        MemLog(QStringLiteral("SetTableValue ") + table + QLatin1Char('.') + field + QStringLiteral(": ") + e.text());
        showWriteFailure(e, e.sql);
    }
    RsCloseEx(rsTableValue);
    return result;
}

long TableToArray(db::TableArray& arr, const QString& source)
{
    // Text starting "select " is run as given; anything else is taken for a table, read whole and
    // ordered by its first column: "staff" becomes "SELECT * From staff order by 1;".
    const QString sql = source.left(7).compare(QLatin1String("select "), Qt::CaseInsensitive) == 0
        ? source
        : QStringLiteral("SELECT * From ") + source + QStringLiteral(" order by 1;");
    if (RsOpen(sql, false, {}, true) != 0)
        return -1;
    const long n = rs.RecordCount();
    const int fields = rs.FieldCount();
    // Rows 1..n with columns 0..fields-1; row 0 is left free for the count.
    db::TableArray out(static_cast<int>(n), fields);
    int row = 0;
    for (rs.MoveFirst(); !rs.EndOfFile(); rs.MoveNext()) {
        ++row;
        for (int j = 0; j < fields; ++j)
            out(row, j) = rs.Fields(j).Value();
    }
    RsClose();
    // Row 0, column 0 holds the record count, which is also returned; -1 means the open failed.
    out(0, 0) = static_cast<qlonglong>(n);
    arr = std::move(out);
    return n;
}

int ArrayToTable(const db::TableArray& arr, const QString& table)
{
    // No rows are wanted, only the table's fields to append to.
    if (RsOpen(QStringLiteral("SELECT * From ") + table + QStringLiteral(" WHERE 0"), true) != 0)
        return -1;
    try {
        // The rows are committed together, only once every row has been written.
        db::Transaction t(cn);
        // An auto-key first field is skipped so that the database numbers the rows; column 0 of
        // the array is then ignored.
        const int first = rs.FieldCount() > 0 && rs.Fields(0).isAutoKey() ? 1 : 0;
        // Only the columns both sides have are written: with 5 fields and UBound(2) = 3, columns
        // up to 3.
        const int last = std::min(rs.FieldCount(), arr.UBound(2) + 1) - 1;
        for (int i = 1; i <= arr.UBound(1); ++i) {
            rs.AddNew();
            for (int j = first; j <= last; ++j) {
                const QVariant& v = arr(i, j);
                // An empty string is stored as NULL, like an invalid or null value.
                const bool empty = !v.isValid() || v.isNull()
                    || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
                rs.Fields(j).setValue(empty ? QVariant() : v);
            }
            rs.Update();
        }
        t.commit();
    } catch (const VbError& e) {
        MemLog(QStringLiteral("ArrayToTable ") + table + QStringLiteral(": ") + e.text());
        RsClose();
        return -1;
    }
    RsClose();
    return 0;
}
