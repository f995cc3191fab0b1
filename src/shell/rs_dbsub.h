#pragma once
// The database's layout, brought up to date at every start, and its compaction at shut-down.
#include <QString>
#include <QStringList>
#include <QVariant>

// The layout version this program writes (PRAGMA user_version). A file with a higher number
// was written by a newer program and is only read.
inline constexpr int kSchemaVersion = 1;

// Creates whatever tables, columns, views and indexes a file of an older layout lacks; never
// touches what exists. Everything happens in one transaction and shows no message, except for a
// file from a newer program and for a file of this layout that lacks a table or a column (it is
// damaged): both are then opened read-only and left as they are. 0 done (a step that failed alone is logged and left
// for the next start), 1 read-only, -1 failed before any step ran.
int AddTableField();
// Creates the table with its first column when it does not exist: 0 created, 1 there already,
// -1 error.
int CreateTable(const QString& table, const QString& firstColumn);
// Adds the column ("name TYPE") when the table lacks it; when a field name is given, the new
// column's initial value goes into the first record. 0 added, 1 there already, -1 error.
int AddField(const QString& table, const QString& definition, const QString& field = {},
             const QVariant& init = {});
// The fields of the first record of a table of the layout, as GetTableValues reads them. In a run
// that uses no database, the values a new database starts with ("" for a field without one), so
// that the optimiser does not run with every weight 0.
QStringList SettingValues(const QString& table, const QStringList& fields);
QString SettingValue(const QString& table, const QString& field);
// Compacts the database file in place: "" or "number description". Closes the connection first.
// A damaged file is left as it is, with a message saying so.
QString CompactDb(const QString& path);
