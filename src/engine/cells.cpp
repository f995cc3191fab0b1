/*
 * Converts cell values for the condition readers, and stops a reading with a message naming the
 * cell when a value does not fit its type or a grid index falls outside its range. The typed
 * converters check the range through requireFit before converting. Grid copies the range's block
 * once, so each lookup reads that copy instead of the sheet.
 */
#include "engine/cells.h"

#include "platform/text/vb.h"
#include "shell/excel_layer.h"

#include <cmath>

namespace cell_reading {

QString cellPlace(const xl::Range& range, int i, int j)
{
    // Indices count from the range's top-left cell; for example, a range at C5 with i=2, j=3 names
    // E6.
    return QStringLiteral("シート「%1」のセル%2%3")
        .arg(range.worksheet().name(), xl::columnLetters(range.column() + j - 1), QString::number(range.row() + i - 1));
}

namespace {

void requireFit(NumberType type, double v, const QString& place)
{
    if (!fitsIn(type, v))
        throw ReadStop::input(QStringLiteral("%1の値(%2)が扱える範囲（%3）を超えています！")
                                  .arg(place, QString::number(v, 'g', 15), typeRange(type)));
}

}  // namespace

int integerAt(double v, const QString& place)
{
    requireFit(NumberType::Integer, v, place);
    return toInteger(v);
}

qint32 longAt(double v, const QString& place)
{
    requireFit(NumberType::Long, v, place);
    return toLong(v);
}

float singleAt(double v, const QString& place)
{
    requireFit(NumberType::Single, v, place);
    return toSingle(v);
}

double textVal(const QVariant& v)
{
    return Val(XlText(v));
}

bool isEmptyCell(const QVariant& v)
{
    // A string of spaces is not empty.
    return !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

bool isNumericCell(const QVariant& v)
{
    switch (v.typeId()) {
    // An invalid variant counts as numeric, as an empty cell reads as 0.
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong: return true;
    case QMetaType::QString: {
        bool ok = false;
        v.toString().trimmed().toDouble(&ok);
        return ok;
    }
    default: return false;
    }
}

bool equalsBool(const QVariant& v, bool b)
{
    // An invalid variant compares as False, so it equals false only.
    if (!v.isValid())
        return !b;
    return cellAsBool(v) == b;
}

bool equalsNumber(const QVariant& v, double n)
{
    return xl::cellNumber(v) == n;
}

QVariant rangeValue(const std::optional<xl::Range>& range)
{
    // A missing range gives an empty string rather than an invalid variant.
    return range ? range->value() : QVariant(QString());
}

Grid::Grid(const xl::Range& range, QString sheet, QString name)
    : range_(range), block_(range.block()), sheet_(std::move(sheet)), name_(std::move(name))
{
}

const QVariant& Grid::operator()(int row, int column) const
{
    // Both indices are 1-based and are checked against the block copied at construction.
    if (row < 1 || column < 1 || row > block_.rows() || column > block_.columns()) {
        // Without a sheet the message names the range by its name alone.
        const QString where = sheet_.isEmpty() ? QStringLiteral("名前「%1」").arg(name_)
                                               : QStringLiteral("シート「%1」の範囲「%2」").arg(sheet_, name_);
        throw ReadStop::data(where + QStringLiteral("に%1行%2列目のセルがありません！（%3行×%4列）")
                                 .arg(row)
                                 .arg(column)
                                 .arg(block_.rows())
                                 .arg(block_.columns()));
    }
    return block_(row, column);
}

QString Grid::place(int row, int column) const
{
    return cellPlace(range_, row, column);
}

}  // namespace cell_reading
