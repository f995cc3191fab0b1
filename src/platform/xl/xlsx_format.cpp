/*
 * Converts between the workbook model and the forms an xlsx file stores: cell references and
 * column letters, built-in number format ids, date serials, border and alignment codes, ARGB
 * colours and tints, column widths, escaped XML text and defined-name prefixes. Most conversions
 * come in pairs, one per direction, that share a constant table, so a value read from a file
 * writes back the same way. bookProblem checks a BookData against the format's limits before
 * writing and returns the first problem as a message for the user; an empty string means none was
 * found. There is no mutable state, only constant tables.
 */
#include "xlsx_format.h"

#include "palette.h"
#include "values.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace xl::xlsx {

// Bijective base 26 with no zero digit, so one is subtracted before each step. For example, 28
// gives r = 1 ('B') and then 1, which gives r = 0 ('A'), so the result is "AB". 26 gives "Z", and
// zero or a negative column gives an empty string.
std::string columnLetters(int column)
{
    std::string s;
    while (column > 0) {
        const int r = (column - 1) % 26;
        s.insert(s.begin(), char('A' + r));
        column = (column - 1) / 26;
    }
    return s;
}

// Takes letters and then digits, each optionally preceded by '$'. On failure row and column are
// left untouched. Limits are checked inside the loops, so a long run of letters or digits stops
// before it can overflow. "$b$3" yields column 2, row 3.
bool parseCellRef(std::string_view ref, int& row, int& column)
{
    size_t i = 0;
    if (i < ref.size() && ref[i] == '$')
        ++i;
    long long c = 0;
    const size_t letters = i;
    while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
        // Clearing bit 0x20 upper-cases an ASCII letter, so 'c' counts as 'C', which is 3.
        c = c * 26 + ((ref[i] & 0xDF) - 'A' + 1);
        if (c > kMaxColumns)
            return false;
        ++i;
    }
    if (i == letters)
        return false;
    if (i < ref.size() && ref[i] == '$')
        ++i;
    long long r = 0;
    const size_t digits = i;
    while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9') {
        r = r * 10 + (ref[i] - '0');
        if (r > kMaxRows)
            return false;
        ++i;
    }
    // r < 1 rejects "A0", and a leftover character rejects a range such as "A1:B2".
    if (i == digits || i != ref.size() || r < 1)
        return false;
    row = int(r);
    column = int(c);
    return true;
}

namespace {

struct BuiltinFormat {
    int id;
    const char16_t* code;
    bool stable;  // same meaning in every locale: written by id
};

// Ids 14, 22 and 27-36, 50-58 depend on the locale; they read as the Japanese forms.
const BuiltinFormat kBuiltinFormats[] = {
    {0, u"General", true},
    {1, u"0", true},
    {2, u"0.00", true},
    {3, u"#,##0", true},
    {4, u"#,##0.00", true},
    {5, u"\"¥\"#,##0;\"¥\"\\-#,##0", false},
    {6, u"\"¥\"#,##0;[Red]\"¥\"\\-#,##0", false},
    {7, u"\"¥\"#,##0.00;\"¥\"\\-#,##0.00", false},
    {8, u"\"¥\"#,##0.00;[Red]\"¥\"\\-#,##0.00", false},
    {9, u"0%", true},
    {10, u"0.00%", true},
    {11, u"0.00E+00", true},
    {12, u"# ?/?", true},
    {13, u"# ?\?/?\?", true},
    {14, u"yyyy/m/d", false},
    {15, u"d-mmm-yy", false},
    {16, u"d-mmm", false},
    {17, u"mmm-yy", false},
    {18, u"h:mm AM/PM", false},
    {19, u"h:mm:ss AM/PM", false},
    {20, u"h:mm", true},
    {21, u"h:mm:ss", true},
    {22, u"yyyy/m/d h:mm", false},
    {27, u"[$-411]ge.m.d", false},
    {28, u"[$-411]ggge\"年\"m\"月\"d\"日\"", false},
    {29, u"[$-411]ggge\"年\"m\"月\"d\"日\"", false},
    {30, u"m/d/yy", false},
    {31, u"yyyy\"年\"m\"月\"d\"日\"", false},
    {32, u"h\"時\"mm\"分\"", false},
    {33, u"h\"時\"mm\"分\"ss\"秒\"", false},
    {34, u"yyyy\"年\"m\"月\"", false},
    {35, u"m\"月\"d\"日\"", false},
    {36, u"[$-411]ge.m.d", false},
    {37, u"#,##0 ;(#,##0)", false},
    {38, u"#,##0 ;[Red](#,##0)", false},
    {39, u"#,##0.00;(#,##0.00)", false},
    {40, u"#,##0.00;[Red](#,##0.00)", false},
    {45, u"mm:ss", true},
    {46, u"[h]:mm:ss", true},
    {47, u"mm:ss.0", true},
    {48, u"##0.0E+0", true},
    {49, u"@", true},
    {50, u"[$-411]ge.m.d", false},
    {51, u"[$-411]ggge\"年\"m\"月\"d\"日\"", false},
    {52, u"yyyy\"年\"m\"月\"", false},
    {53, u"m\"月\"d\"日\"", false},
    {54, u"[$-411]ggge\"年\"m\"月\"d\"日\"", false},
    {55, u"yyyy\"年\"m\"月\"", false},
    {56, u"m\"月\"d\"日\"", false},
    {57, u"[$-411]ge.m.d", false},
    {58, u"[$-411]ggge\"年\"m\"月\"d\"日\"", false},
};

}  // namespace

// A linear search; an id missing from the table, such as 23 to 26 or 41 to 44, gives an empty
// string.
QString builtinNumberFormat(int id)
{
    for (const auto& f : kBuiltinFormats)
        if (f.id == id)
            return QString::fromUtf16(f.code);
    return {};
}

// Only stable entries match, so a locale-dependent code such as "yyyy/m/d" (id 14) gives -1 and
// must be stored as a custom format. "General" in any case, and an empty code, give 0; every other
// code must match exactly.
int builtinNumberFormatId(const QString& code)
{
    if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 || code.isEmpty())
        return 0;
    for (const auto& f : kBuiltinFormats)
        if (f.stable && code == QString::fromUtf16(f.code))
            return f.id;
    return -1;
}

namespace {

// The date and time parts the first section of a format code shows.
struct DateParts {
    bool calendar = false;   // year, month, day, weekday or era
    bool clock = false;      // hours, minutes, seconds or elapsed time
};

DateParts dateParts(const QString& code)
{
    // Only the first section decides; quoted text, escaped characters, colours and locale tags
    // carry no date parts. [h], [m] and [s] (elapsed time) do. An "m" is minutes where the
    // format also shows hours or seconds and no day or year.
    DateParts p;
    // An 'm' means months or minutes, and which one is only known once the whole section has been
    // scanned.
    bool months = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        switch (ch.unicode()) {
        case ';':
            // Setting i to the size ends the loop after the increment, so later sections are
            // ignored.
            i = code.size();
            break;
        case '"':
            // Jumps to the closing quote; an unterminated quote makes the code show no date parts
            // at all.
            i = code.indexOf(QLatin1Char('"'), i + 1);
            if (i < 0)
                return {};
            break;
        case '\\':
        case '_':
        case '*':
            // The next character is a literal, a width placeholder or a fill character, so it is
            // skipped.
            ++i;
            break;
        case '[': {
            const qsizetype end = code.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0)
                return {};
            const QString inner = code.mid(i + 1, end - i - 1).toLower();
            // Only a bracket holding one repeated letter, such as [h] or [mm], counts as elapsed
            // time; [Red] and [$-411] are skipped.
            if (!inner.isEmpty() && (inner[0] == QLatin1Char('h') || inner[0] == QLatin1Char('m')
                                     || inner[0] == QLatin1Char('s'))
                && inner.count(inner[0]) == inner.size())
                p.clock = true;
            i = end;
            break;
        }
        case 'G':
        case 'g':
            // Skipping all of "General" keeps its 'a' from counting as a weekday.
            if (code.mid(i, 7).compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) {
                i += 6;
                break;
            }
            p.calendar = true;  // Japanese era
            break;
        case 'a':
        case 'A':
            // The 'M' in AM/PM and A/P would otherwise be taken as a month.
            if (code.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
                i += 4;
                p.clock = true;
            } else if (code.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
                i += 2;
                p.clock = true;
            } else {
                p.calendar = true;  // weekday
            }
            break;
        case 'y': case 'Y': case 'd': case 'D':
            p.calendar = true;
            break;
        case 'm': case 'M':
            months = true;
            break;
        case 'h': case 'H': case 's': case 'S':
            p.clock = true;
            break;
        default:
            break;
        }
    }
    // "mm:ss" has seconds and no day, so its m stays minutes. "yyyy/m/d" is calendar only, and a
    // lone "m" becomes a month.
    if (months && !p.clock)
        p.calendar = true;
    else if (months && !p.calendar)
        p.clock = true;
    return p;
}

}  // namespace

bool isDateFormat(const QString& code)
{
    const DateParts p = dateParts(code);
    return p.calendar || p.clock;
}

// True for clock-only codes such as "h:mm" or "[h]:mm:ss", and false for "yyyy/m/d h:mm".
bool isTimeFormat(const QString& code)
{
    const DateParts p = dateParts(code);
    return p.clock && !p.calendar;
}

namespace {
constexpr double kMsPerDay = 86400000.0;
constexpr double kMaxSerial = 2958466.0;  // 10000-01-01
}  // namespace

// The days are counted by the cells' own count, which keeps the file's 29 February 1900.
double dateToSerial(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return xl::dateToSerial(value.toDate());
    // A time alone is a fraction of a day; 06:00 is 21,600,000 ms, which gives 0.25.
    if (value.typeId() == QMetaType::QTime)
        return value.toTime().msecsSinceStartOfDay() / kMsPerDay;
    // Any other variant goes through toDateTime, giving whole days plus the time's fraction, so
    // noon adds 0.5.
    const QDateTime dt = value.toDateTime();
    return xl::dateToSerial(dt.date()) + dt.time().msecsSinceStartOfDay() / kMsPerDay;
}

QVariant serialToDate(double serial)
{
    // A negative value, a NaN (all of whose comparisons are false) or anything from kMaxSerial on
    // gives a null QVariant.
    if (!(serial >= 0 && serial < kMaxSerial))
        return {};
    qint64 days = qint64(std::floor(serial));
    // Rounding to milliseconds can reach a full day, for example with a fraction of 0.9999999999;
    // the date then rolls over to midnight of the next day.
    qint64 ms = std::llround((serial - double(days)) * kMsPerDay);
    if (ms >= qint64(kMsPerDay)) {
        ++days;
        ms = 0;
    }
    const QDate date = xl::serialToDate(double(days));
    // Whole days come back as a QDate and anything else as a QDateTime; 1.5 gives serial day 1 at
    // 12:00.
    if (ms == 0)
        return date;
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

namespace {
// Line style and weight codes as BorderEdge stores them; the table below and borderStyleName pair
// them with the file's style names.
constexpr int kNone = -4142, kContinuous = 1, kDash = -4115, kDot = -4118, kDouble = -4119,
              kDashDot = 4, kDashDotDot = 5, kSlantDashDot = 13;
constexpr int kHairline = 1, kThin = 2, kMedium = -4138, kThick = 4;

struct BorderName {
    const char* name;
    int lineStyle;
    int weight;
};
// Read direction: each file style to the line style and weight a spreadsheet reports for it.
const BorderName kBorderNames[] = {
    {"hair", kContinuous, kHairline},       {"thin", kContinuous, kThin},
    {"medium", kContinuous, kMedium},       {"thick", kContinuous, kThick},
    {"dashed", kDash, kThin},               {"mediumDashed", kDash, kMedium},
    {"dotted", kDot, kThin},                {"double", kDouble, kThick},
    {"dashDot", kDashDot, kThin},           {"mediumDashDot", kDashDot, kMedium},
    {"dashDotDot", kDashDotDot, kThin},     {"mediumDashDotDot", kDashDotDot, kMedium},
    {"slantDashDot", kSlantDashDot, kMedium},
};
}  // namespace

// Write direction. Null means there is no line. Heavy weights pick the "medium" variants, while
// dotted, double and slantDashDot ignore the weight. Any other line style, continuous among them,
// is named by weight alone, and an unknown weight gives "thin".
const char* borderStyleName(const BorderEdge& edge)
{
    const bool heavy = edge.weight == kMedium || edge.weight == kThick;
    switch (edge.lineStyle) {
    case kNone:
    case 0:
        return nullptr;
    case kDash: return heavy ? "mediumDashed" : "dashed";
    case kDot: return "dotted";
    case kDouble: return "double";
    case kDashDot: return heavy ? "mediumDashDot" : "dashDot";
    case kDashDotDot: return heavy ? "mediumDashDotDot" : "dashDotDot";
    case kSlantDashDot: return "slantDashDot";
    default:
        switch (edge.weight) {
        case kHairline: return "hair";
        case kMedium: return "medium";
        case kThick: return "thick";
        default: return "thin";
        }
    }
}

// An unknown name leaves the BorderEdge as it was default-constructed. "double" reads as kDouble
// with kThick, which borderStyleName writes back as "double".
BorderEdge borderFromStyleName(std::string_view name)
{
    BorderEdge e;
    for (const auto& b : kBorderNames)
        if (name == b.name) {
            e.lineStyle = b.lineStyle;
            e.weight = b.weight;
        }
    return e;
}

namespace {
struct AlignName {
    const char* name;
    int value;
};
// The horizontal and vertical tables share the values for center, justify and distributed.
const AlignName kHorizontal[] = {{"left", -4131},   {"center", -4108},          {"right", -4152},
                                 {"fill", 5},       {"justify", -4130},         {"centerContinuous", 7},
                                 {"distributed", -4117}};
const AlignName kVertical[] = {{"top", -4160}, {"center", -4108}, {"justify", -4130}, {"distributed", -4117}};
}  // namespace

const char* horizontalName(int alignment)
{
    for (const auto& a : kHorizontal)
        if (a.value == alignment)
            return a.name;
    return nullptr;
}

int horizontalFromName(std::string_view name)
{
    for (const auto& a : kHorizontal)
        if (name == a.name)
            return a.value;
    // 1 is not in kHorizontal, so horizontalName returns nullptr for an unknown name read here.
    return 1;
}

const char* verticalName(int alignment)
{
    for (const auto& a : kVertical)
        if (a.value == alignment)
            return a.name;
    return nullptr;
}

int verticalFromName(std::string_view name)
{
    for (const auto& a : kVertical)
        if (name == a.name)
            return a.value;
    // -4107 is not in kVertical either, so verticalName returns nullptr for it.
    return -4107;
}

// Alpha is always written as FF, whatever the colour's own alpha. Pure red gives "FFFF0000".
std::string argbHex(const QColor& color)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s = "FF";
    for (int v : {color.red(), color.green(), color.blue()}) {
        s += digits[(v >> 4) & 15];
        s += digits[v & 15];
    }
    return s;
}

// Takes eight digits, whose first two are dropped, or six digits. from_chars must consume exactly
// six digits, so any non-hex character gives an invalid QColor. "FF00FF00" gives green.
QColor colorFromArgb(std::string_view hex)
{
    if (hex.size() == 8)
        hex.remove_prefix(2);
    unsigned v = 0;
    if (hex.size() != 6 || std::from_chars(hex.data(), hex.data() + 6, v, 16).ptr != hex.data() + 6)
        return {};
    return QColor::fromRgb(QRgb(v));
}

QColor indexedColor(int index)
{
    // The file's indexed colours: 0..7 repeat the first eight entries, 8..63 are the palette.
    if (index < 0 || index >= 64)
        return {};
    // Index 0 and index 8 both map to palette entry 1, and index 63 maps to entry 56.
    return colorFromIndex(index < 8 ? index + 1 : index - 7);
}

// A negative tint scales lightness down and a positive one moves it toward 1. With l = 0.5, a tint
// of 0.4 gives 0.5 * 0.6 + 0.4 = 0.7, and a tint of -0.25 gives 0.375. A zero tint or an invalid
// colour comes back unchanged.
QColor applyTint(const QColor& color, double tint)
{
    if (tint == 0 || !color.isValid())
        return color;
    float h, s, l;
    color.getHslF(&h, &s, &l);
    l = tint < 0 ? float(l * (1 + tint)) : float(l * (1 - tint) + tint);
    // Kept to 8 bits a channel, as the file stores it, so that the colour survives a save.
    return QColor::fromRgb(QColor::fromHslF(h < 0 ? 0 : h, s, std::clamp(l, 0.0f, 1.0f)).rgb());
}

// Adds 5/7 of a character as padding and truncates to 1/256. 8.43 gives 9.144..., times 256 is
// 2340.9, truncated to 2340, which gives 9.140625. Zero or a negative width gives 0.
double columnWidthToFile(double characters)
{
    if (characters <= 0)
        return 0;
    return std::trunc((characters + 5.0 / 7.0) * 256.0) / 256.0;
}

double columnWidthFromFile(double fileWidth)
{
    // Rounding to hundredths undoes the truncation: 9.140625 minus 0.714 rounds to 8.43. Stored
    // widths up to 5/7 read as 0.
    const double c = std::round((fileWidth - 5.0 / 7.0) * 100.0) / 100.0;
    return c > 0 ? c : 0;
}

namespace {
bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Writes _xHHHH_ with four upper-case digits. Seven characters plus the terminator fill the buffer
// exactly, which holds for codes up to 0xFFFF, the largest passed here.
void appendEscapedCode(std::string& out, unsigned code)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "_x%04X_", code);
    out += buf;
}
}  // namespace

// Works on UTF-8 bytes, so a multibyte character is copied byte by byte unchanged. In attributes a
// newline or tab becomes a character reference, because XML attribute normalisation would turn it
// into a space.
std::string escapeText(const QString& text, bool attribute)
{
    const QByteArray u = text.toUtf8();
    const char* p = u.constData();
    const qsizetype n = u.size();
    std::string out;
    out.reserve(size_t(n) + 8);
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        switch (c) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"': out += "&quot;"; continue;
        case '\n': out += attribute ? "&#10;" : "\n"; continue;
        case '\t': out += attribute ? "&#9;" : "\t"; continue;
        case '\r': out += "&#13;"; continue;  // a raw CR would be read as a line end
        case '_':
            // A literal '_' that starts something shaped like _xHHHH_ is written as _x005F_, so
            // unescapeText does not decode the user's own text. "_x0041_" becomes "_x005F_x0041_"
            // and reads back unchanged.
            if (i + 6 < n && p[i + 1] == 'x' && isHex(p[i + 2]) && isHex(p[i + 3]) && isHex(p[i + 4])
                && isHex(p[i + 5]) && p[i + 6] == '_')
                appendEscapedCode(out, '_');
            else
                out += '_';
            continue;
        default:
            break;
        }
        // Control bytes that XML 1.0 cannot carry become escape codes; for example, byte 1 becomes
        // _x0001_.
        if (c < 0x20) {
            appendEscapedCode(out, c);
        } else if (c == 0xEF && i + 2 < n && static_cast<unsigned char>(p[i + 1]) == 0xBF
                   && (static_cast<unsigned char>(p[i + 2]) == 0xBE || static_cast<unsigned char>(p[i + 2]) == 0xBF)) {
            appendEscapedCode(out, static_cast<unsigned char>(p[i + 2]) == 0xBE ? 0xFFFE : 0xFFFF);
            i += 2;
        } else {
            out += char(c);
        }
    }
    return out;
}

// A null pointer gives an empty string, and text without "_x" skips the scan. Each _xHHHH_ becomes
// one UTF-16 unit, with positions counted in UTF-16 units after decoding.
QString unescapeText(const char* utf8)
{
    if (!utf8)
        return {};
    QString s = QString::fromUtf8(utf8);
    if (!std::strstr(utf8, "_x"))
        return s;
    auto hex = [&](qsizetype i) { return s[i].unicode() < 0x80 && isHex(char(s[i].unicode())); };
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('_') && i + 6 < s.size() && s[i + 1] == QLatin1Char('x') && hex(i + 2) && hex(i + 3)
            && hex(i + 4) && hex(i + 5) && s[i + 6] == QLatin1Char('_')) {
            out += QChar(char16_t(QStringView(s).mid(i + 2, 4).toUInt(nullptr, 16)));
            i += 6;
            continue;
        }
        out += s[i];
    }
    return out;
}

namespace {

// A case-insensitive match against the fixed list.
bool isBuiltinName(QStringView name)
{
    static const char* const builtin[] = {"Print_Area", "Print_Titles", "_FilterDatabase", "Criteria",
                                          "Extract", "Consolidate_Area", "Sheet_Title"};
    return std::any_of(std::begin(builtin), std::end(builtin),
                       [&](const char* b) { return name.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; });
}

const QLatin1String kBuiltinPrefix("_xlnm.");

}  // namespace

QString nameFromFile(const QString& fileName)
{
    // The prefix is dropped only before a listed name: "_xlnm.Print_Area" reads as "Print_Area",
    // while "_xlnm.Other" stays as it is. The prefix match itself is case-sensitive.
    if (fileName.startsWith(kBuiltinPrefix) && isBuiltinName(QStringView(fileName).mid(kBuiltinPrefix.size())))
        return fileName.mid(kBuiltinPrefix.size());
    return fileName;
}

QString nameToFile(const QString& name)
{
    // Because the match is case-insensitive, "print_area" is written as "_xlnm.print_area".
    return isBuiltinName(name) ? kBuiltinPrefix + name : name;
}

QString excerpt(const QString& text)
{
    constexpr qsizetype kShown = 40;
    if (text.size() <= kShown)
        return text;
    // Cutting before a high surrogate keeps a pair from being split, so the result is at most 40
    // units plus the ellipsis.
    const qsizetype cut = text[kShown - 1].isHighSurrogate() ? kShown - 1 : kShown;
    return text.left(cut) + QChar(0x2026);
}

size_t markupCount(std::string_view xml)
{
    // Counts every '<' and '=' byte, including any inside text or attribute values.
    return size_t(std::count(xml.begin(), xml.end(), '<') + std::count(xml.begin(), xml.end(), '='));
}

QString sheetNameProblem(const QString& n)
{
    static const QString forbidden = QStringLiteral(":\\/?*[]");
    // Lengths count UTF-16 units. An empty result means the name is acceptable.
    const bool bad = n.isEmpty() || n.size() > 31 || n.startsWith(QLatin1Char('\'')) || n.endsWith(QLatin1Char('\''))
        || std::any_of(n.begin(), n.end(), [](QChar ch) { return forbidden.contains(ch); });
    if (bad)
        return QStringLiteral("シート名 '%1' は使えません (シート名は 1～31 文字で、: \\ / ? * [ ] を含まず、' で始まりも終わりもしません)。").arg(excerpt(n));
    return {};
}

QString nameProblem(const DefinedName& d)
{
    if (d.name.size() > kMaxNameLength)
        return QStringLiteral("名前 '%1' が長すぎます (%2 文字まで)。").arg(excerpt(d.name), QString::number(kMaxNameLength));
    // refersTo, like a cell formula, may be one unit longer than kMaxFormulaLength, while the
    // message states kMaxFormulaLength.
    if (d.refersTo.size() > kMaxFormulaLength + 1)
        return QStringLiteral("名前 '%1' の参照範囲が長すぎます (%2 文字まで)。").arg(excerpt(d.name), QString::number(kMaxFormulaLength));
    return {};
}

QString styleProblem(const CellStyle& s)
{
    if (s.numberFormat.size() > kMaxNumberFormatLength)
        return QStringLiteral("数値の書式 '%1' が長すぎます (%2 文字まで)。").arg(excerpt(s.numberFormat), QString::number(kMaxNumberFormatLength));
    if (s.fontName.size() > kMaxFontNameLength)
        return QStringLiteral("フォント名 '%1' が長すぎます (%2 文字まで)。").arg(excerpt(s.fontName), QString::number(kMaxFontNameLength));
    return {};
}

QString cellProblem(const SheetData& s, int row, int column, const Cell& cell)
{
    // Only string values are checked for text length; numbers and other values never are.
    const bool longText = cell.value.typeId() == QMetaType::QString && cell.value.toString().size() > kMaxTextLength;
    if (!longText && cell.formula.size() <= kMaxFormulaLength + 1)
        return {};
    // The cell is named by its letters and row, so row 3, column 28 reads as "AB3".
    return QStringLiteral("シート「%1」のセル %2 の%3が長すぎます (%4 文字まで)。")
        .arg(excerpt(s.name), QString::fromStdString(columnLetters(column)) + QString::number(row),
             longText ? QStringLiteral("文字列") : QStringLiteral("数式"),
             QString::number(longText ? kMaxTextLength : kMaxFormulaLength));
}

// Checks run in order and the first problem found is returned: sheets, then defined names, then
// styles, then cells and line settings.
QString bookProblem(const BookData& book)
{
    if (book.sheets.empty())
        return QStringLiteral("ブックにシートがありません。");
    if (book.sheets.size() > size_t(kMaxSheets))
        return QStringLiteral("シートが多すぎます (%1 枚まで)。").arg(kMaxSheets);
    QSet<QString> sheetNames;
    for (const SheetData& s : book.sheets) {
        if (const QString problem = sheetNameProblem(s.name); !problem.isEmpty())
            return problem;
        // Sheet names are compared lower-cased, so "Data" and "DATA" collide.
        if (sheetNames.contains(s.name.toLower()))
            return QStringLiteral("シート名 '%1' が重複しています (大文字と小文字は区別されません)。").arg(s.name);
        sheetNames.insert(s.name.toLower());
    }
    // At least one sheet must have a visible value of -1.
    if (std::none_of(book.sheets.begin(), book.sheets.end(), [](const SheetData& s) { return s.visible == -1; }))
        return QStringLiteral("表示されているシートがありません。");
    if (book.names.size() > kMaxNames)
        return namesProblem();
    QSet<QString> names;
    for (const DefinedName& d : book.names) {
        // A sheet value of -1 scopes the name to the book; otherwise it must index an existing
        // sheet.
        if (d.name.isEmpty() || d.sheet < -1 || d.sheet >= int(book.sheets.size()))
            return QStringLiteral("名前 '%1' の範囲が正しくありません。").arg(excerpt(d.name));
        if (const QString problem = nameProblem(d); !problem.isEmpty())
            return problem;
        // The key joins scope and lower-cased name, so "0!total" and "-1!total" may both exist.
        const QString key = QString::number(d.sheet) + QLatin1Char('!') + d.name.toLower();
        if (names.contains(key))
            return QStringLiteral("名前 '%1' が重複しています。").arg(excerpt(d.name));
        names.insert(key);
    }
    for (const CellStyle& style : book.styles)
        if (const QString problem = styleProblem(style); !problem.isEmpty())
            return problem;
    size_t cells = 0, lineSettings = 0;
    for (const SheetData& s : book.sheets) {
        // Cells and line settings add up across sheets, so the sheet named in the message is the
        // one where the book total was crossed.
        cells += s.cells.size();
        if (s.cells.size() > kMaxSheetCells || cells > kMaxCells)
            return cellCountProblem(s.name);
        lineSettings += s.columnWidths.size() + s.hiddenColumns.size() + s.rowHeights.size() + s.hiddenRows.size();
        if (lineSettings > kMaxLineSettings)
            return lineSettingsProblem(s.name);
        for (const auto& [key, cell] : s.cells) {
            // Every cell's style must index into book.styles.
            if (cell.style < 0 || size_t(cell.style) >= book.styles.size())
                return QStringLiteral("シート '%1' のセルの書式番号 %2 がありません。").arg(s.name, QString::number(cell.style));
            if (const QString problem = cellProblem(s, key.first, key.second, cell); !problem.isEmpty())
                return problem;
        }
    }
    return {};
}

QString namesProblem()
{
    return QStringLiteral("名前が多すぎます (%1 個まで)。").arg(kMaxNames);
}

QString cellCountProblem(const QString& sheet)
{
    return QStringLiteral("シート「%1」までのセルが多すぎます (一つのシートで %2 個、ブック全体で %3 個まで)。")
        .arg(excerpt(sheet), QString::number(kMaxSheetCells), QString::number(kMaxCells));
}

QString lineSettingsProblem(const QString& sheet)
{
    return QStringLiteral("シート「%1」までの列の幅、行の高さと非表示の行と列が多すぎます (ブック全体で %2 個まで)。")
        .arg(excerpt(sheet), QString::number(kMaxLineSettings));
}

void appendNumber(std::string& out, double value)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

void appendInt(std::string& out, long long value)
{
    // 24 bytes hold any long long, including its sign.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

}  // namespace xl::xlsx
