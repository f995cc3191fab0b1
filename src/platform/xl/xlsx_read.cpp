// Reading the workbook file. Everything is read into a fresh BookData which is returned only when
// the whole file was understood; any problem throws xl::Error naming the file and the problem.
#include "platform/xl/error.h"
#include "platform/xl/xlsx.h"
#include "xlsx_format.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <charconv>
#include <cctype>
#include <cstring>
#include <numeric>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <zip.h>

namespace xl {

namespace {

using namespace xlsx;

// The book's limits are in xlsx_format.h, shared with the writer; this one only the reader needs.
// Formula text made from shared formulas: each cell of one takes its own copy of the first's text.
constexpr size_t kMaxSharedFormulaText = 16000000;

// The path as the messages show it, with the platform's own separators.
QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Built for a file that breaks the format's rules. Its code matches that of tooMuch and
// unsaveable, so callers tell the three apart only by their text.
Error damaged(const QString& path, const QString& problem)
{
    return Error(1004, QStringLiteral("'%1' は壊れているため開けません: %2").arg(shown(path), problem));
}

// A sound file the program will not read because it holds too much.
Error tooMuch(const QString& path, const QString& problem)
{
    return Error(1004, QStringLiteral("'%1' は開けません: %2").arg(shown(path), problem));
}

// A book the writer would refuse could be edited for a whole session and then not saved.
Error unsaveable(const QString& path, const QString& problem)
{
    return Error(1004, QStringLiteral("'%1' は開けません: %2 このままでは保存できないため、他の表計算ソフトで直してから開いてください。")
                           .arg(shown(path), problem));
}

// A part's name as a message shows it: the name comes from the file.
QString partText(const std::string& name)
{
    // excerpt caps the length, because a part name can be any length the file chooses.
    return excerpt(QString::fromStdString(name));
}

// What the whole book has taken so far, against the limits.
struct Budget {
    // Cells counted by cellElements, summed over the sheets read so far and checked against
    // kMaxCells.
    size_t cells = 0;
    // Unpacked bytes of the sheet parts, summed over the book and checked against kMaxSheetText.
    size_t sheetText = 0;
    // Column widths, hidden columns, row heights and hidden rows, added after each sheet and
    // checked against kMaxLineSettings.
    size_t lineSettings = 0;
    // Characters of formula text copied from shared formulas across the whole book.
    size_t sharedFormulaText = 0;
};

// --- XML helpers: element and attribute names are compared without their namespace prefix,
// since some programs write the spreadsheet namespace with one.

const char* localName(const char* name)
{
    // The text after the first colon: "x:sheet" gives "sheet", and a name without a colon is
    // returned whole.
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

bool named(const pugi::xml_node& n, const char* name)
{
    return std::strcmp(localName(n.name()), name) == 0;
}

pugi::xml_node child(const pugi::xml_node& n, const char* name)
{
    // The first element child with that local name, or a null node. pugixml lets calls on a null
    // node return null nodes or empty values, so chains like child(child(root, a), b) stay valid
    // when a part is missing.
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && named(c, name))
            return c;
    return {};
}

// Calls f on every element child with that local name, in document order. A null n has no
// children, so f is not called.
template <typename F>
void forEach(const pugi::xml_node& n, const char* name, F&& f)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && named(c, name))
            f(c);
}

const char* attr(const pugi::xml_node& n, const char* name)
{
    // Matches the first attribute whose local name fits, whatever its prefix. nullptr means "not
    // given", and callers apply their own defaults.
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(localName(a.name()), name) == 0)
            return a.value();
    return nullptr;
}

// The relationship id attribute (r:id), whatever the prefix.
const char* relId(const pugi::xml_node& n)
{
    // Only an attribute with a prefix counts: r:id matches, while a plain id attribute does not.
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        if (std::strchr(name, ':') && std::strcmp(localName(name), "id") == 0)
            return a.value();
    }
    return nullptr;
}

bool boolAttr(const pugi::xml_node& n, const char* name, bool fallback)
{
    // A present value counts as true only when it is "1" or "true". "0", "false" or any other text
    // gives false, and the fallback applies only when the attribute is absent.
    const char* v = attr(n, name);
    if (!v)
        return fallback;
    return std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0;
}

std::optional<double> number(const char* s)
{
    if (!s)
        return std::nullopt;
    while (*s == ' ')
        ++s;
    const char* end = s + std::strlen(s);
    while (end > s && end[-1] == ' ')
        --end;
    if (*s == '+')
        ++s;
    double v = 0;
    const auto r = std::from_chars(s, end, v);
    // "inf" and "nan" parse too, but no cell holds them.
    if (r.ec != std::errc() || r.ptr != end || s == end || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A number written in full whose value no double holds ("1e999", "-1e309", "1e-999").
bool outOfRange(const char* s)
{
    // Trimmed like number. The result is true only when the whole text is a number that from_chars
    // reports as out of range: "1e999" gives true, while "abc" and "1e999x" give false.
    if (!s)
        return false;
    while (*s == ' ')
        ++s;
    if (*s == '+')
        ++s;
    const char* end = s + std::strlen(s);
    while (end > s && end[-1] == ' ')
        --end;
    double v = 0;
    const auto r = std::from_chars(s, end, v);
    return r.ec == std::errc::result_out_of_range && r.ptr == end;
}

std::optional<double> numAttr(const pugi::xml_node& n, const char* name)
{
    return number(attr(n, name));
}

int intAttr(const pugi::xml_node& n, const char* name, int fallback)
{
    // The range is checked before the cast, because converting a double outside int's range is
    // undefined. Fractions truncate toward zero ("2.9" gives 2, "-1.5" gives -1), and an absent or
    // unreadable value gives the fallback.
    const auto v = numAttr(n, name);
    return v && *v >= -2147483648.0 && *v <= 2147483647.0 ? int(*v) : fallback;
}

// --- The package (the zip) ---

class Package {
public:
    // The archive is opened over the file's bytes in memory. The freep argument 0 tells libzip not
    // to free that data, so the bytes_ member must keep it alive for as long as zip_ reads from
    // it. ZIP_CHECKCONS asks libzip to check the archive's consistency on open.
    Package(const QByteArray& bytes, const QString& path) : path_(path), bytes_(bytes)
    {
        zip_error_t err;
        zip_error_init(&err);
        zip_source_t* src = zip_source_buffer_create(bytes_.constData(), zip_uint64_t(bytes_.size()), 0, &err);
        if (src)
            zip_ = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
        // When the open fails, the source is freed here because no archive took it. The libzip
        // error code then chooses the message.
        if (!zip_) {
            const int code = zip_error_code_zip(&err);
            if (src)
                zip_source_free(src);
            zip_error_fini(&err);
            if (code == ZIP_ER_NOZIP)
                throw Error(1004, QStringLiteral("'%1' はブックのファイルではないか、壊れています (ZIP 形式として読めません)。").arg(shown(path)));
            if (code == ZIP_ER_EXISTS)
                throw damaged(path, QStringLiteral("中に同じ名前の部分が二つあります。"));
            throw damaged(path, QStringLiteral("ZIP 形式として正しくありません (libzip の番号 %1)。").arg(QString::number(code)));
        }
        zip_error_fini(&err);
    }
    // zip_discard closes the archive without writing anything back.
    ~Package()
    {
        if (zip_)
            zip_discard(zip_);
    }
    // Copies would discard the same archive twice.
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    const QString& path() const { return path_; }
    // The lookup ignores case, as read's does, so a relationship target that differs in case from
    // the stored name is still found.
    bool has(const std::string& name) const { return zip_name_locate(zip_, name.c_str(), ZIP_FL_NOCASE) >= 0; }

    std::string read(const std::string& name) const
    {
        // The central directory's size is checked before anything is allocated, so a part that
        // would unpack beyond kMaxPartSize is refused before its buffer exists. Encryption is
        // checked next, then exactly st.size bytes are read.
        const zip_int64_t index = zip_name_locate(zip_, name.c_str(), ZIP_FL_NOCASE);
        if (index < 0)
            throw damaged(path_, QStringLiteral("%1 がありません。").arg(partText(name)));
        zip_stat_t st;
        zip_stat_init(&st);
        // Without a known size no buffer can be allocated, so the part counts as unreadable.
        if (zip_stat_index(zip_, zip_uint64_t(index), 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE))
            throw damaged(path_, QStringLiteral("%1 を読めません。").arg(partText(name)));
        // An encrypted entry is reported as a protected book rather than as damage.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            throw protectedBook(name);
        if (st.size > kMaxPartSize)
            throw tooMuch(path_, partText(name) + QStringLiteral(" が大きすぎます (一つの部分は展開して ")
                                     + QString::number(kMaxPartSize / (1024 * 1024)) + QStringLiteral(" MB まで)。"));
        // This is allocated only after the size check above.
        std::string data(size_t(st.size), '\0');
        zip_file_t* f = zip_fopen_index(zip_, zip_uint64_t(index), 0);
        if (!f) {
            // Opening can also fail for lack of a password, which gets the protected-book message
            // as well.
            const int code = zip_error_code_zip(zip_get_error(zip_));
            if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP)
                throw protectedBook(name);
            throw damaged(path_, QStringLiteral("%1 を読めません (%2)。").arg(partText(name), QString::fromUtf8(zip_strerror(zip_))));
        }
        // The error text is taken before zip_fclose, because the handle's error is gone once the
        // file is closed.
        const zip_int64_t got = zip_fread(f, data.data(), st.size);
        const QString why = got < 0 ? QString::fromUtf8(zip_file_strerror(f)) : QString();
        zip_fclose(f);
        // A read shorter than the directory's size counts as damage too, as does a failed read.
        if (got != zip_int64_t(st.size))
            throw damaged(path_, QStringLiteral("%1 を読めません (%2)。").arg(partText(name), why));
        return data;
    }

    // Parses a part; the document keeps the text buffer it was parsed in place from.
    pugi::xml_node xml(const std::string& name, pugi::xml_document& doc) const
    {
        return parse(name, read(name), doc);
    }
    // The markup is counted before the tree is built, so an oversized part never takes its memory.
    // parse_ws_pcdata_single keeps a text node made only of whitespace when it is its element's
    // only child, so a cell text of spaces, such as <t> </t>, survives.
    pugi::xml_node parse(const std::string& name, const std::string& data, pugi::xml_document& doc) const
    {
        // Counted before the tree they would take is built.
        if (markupCount(data) > kMaxPartMarkup)
            throw tooMuch(path_, partText(name) + QStringLiteral(" の要素と属性が多すぎます (一つの部分で ")
                                     + QString::number(kMaxPartMarkup) + QStringLiteral(" 個まで)。"));
        const auto r = doc.load_buffer(data.data(), data.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
        if (!r)
            throw damaged(path_, QStringLiteral("%1 の XML が正しくありません (%2, 位置 %3)。")
                                     .arg(partText(name), QString::fromUtf8(r.description()),
                                          QString::number(r.offset)));
        // The root element; callers check its name themselves.
        return doc.document_element();
    }

private:
    Error protectedBook(const std::string& name) const
    {
        return Error(1004, QStringLiteral("'%1' はパスワードで保護されているため開けません (%2 が暗号化されています)。"
                                          "保護を外して保存し直してから開いてください。")
                               .arg(shown(path_), partText(name)));
    }

    // The file's path, for messages.
    QString path_;
    // Holds the bytes the zip source reads from.
    QByteArray bytes_;
    zip_t* zip_ = nullptr;
};

struct Relationship {
    std::string type;    // last segment of the type URI ("worksheet", "styles", ...)
    std::string target;  // part name inside the package, without a leading slash
};

// A leading '/' means the target starts at the package root; any other target is relative to the
// part's directory. cleanPath folds "..". For example, "xl/" with "worksheets/sheet1.xml" gives
// "xl/worksheets/sheet1.xml", "xl/worksheets/" with "../styles.xml" gives "xl/styles.xml", and
// "/xl/theme/theme1.xml" gives "xl/theme/theme1.xml".
std::string resolveTarget(const std::string& baseDir, const std::string& target)
{
    QString t = QString::fromStdString(target);
    if (t.startsWith(QLatin1Char('/')))
        t = t.mid(1);
    else
        t = QString::fromStdString(baseDir) + t;
    return QDir::cleanPath(t).toStdString();
}

// The directory keeps its trailing slash: "xl/workbook.xml" gives "xl/", and a name without a
// slash gives "".
std::string directoryOf(const std::string& part)
{
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The relationships of a part, by id. A missing .rels file means none.
std::unordered_map<std::string, Relationship> relationships(const Package& pkg, const std::string& part)
{
    // "xl/workbook.xml" looks in "xl/_rels/workbook.xml.rels", and the package root "" looks in
    // "_rels/.rels".
    const std::string dir = directoryOf(part);
    const std::string relsName = dir + "_rels/" + part.substr(dir.size()) + ".rels";
    std::unordered_map<std::string, Relationship> rels;
    if (!pkg.has(relsName))
        return rels;
    pugi::xml_document doc;
    const pugi::xml_node root = pkg.xml(relsName, doc);
    forEach(root, "Relationship", [&](const pugi::xml_node& r) {
        const char* id = attr(r, "Id");
        const char* type = attr(r, "Type");
        const char* target = attr(r, "Target");
        const char* mode = attr(r, "TargetMode");
        // Entries without an id, type or target are skipped, as are external ones, which point
        // outside the package.
        if (!id || !type || !target || (mode && std::strcmp(mode, "External") == 0))
            return;
        std::string t = type;
        // Without a '/', rfind gives npos, and npos + 1 is 0, so the whole type is kept.
        t = t.substr(t.rfind('/') + 1);
        // When an Id repeats, the later entry replaces the earlier one.
        rels[id] = {t, resolveTarget(dir, target)};
    });
    return rels;
}

// The target of a relationship with that type, or nullopt when there is none.
std::optional<std::string> targetOfType(const std::unordered_map<std::string, Relationship>& rels, const char* type)
{
    for (const auto& [id, r] : rels)
        if (r.type == type)
            return r.target;
    return std::nullopt;
}

// --- Colours ---

struct Theme {
    std::vector<QColor> colors;  // in the order the cells refer to them
};

// With no theme part, the theme is empty, and readColor then gives an invalid colour for any theme
// reference.
Theme readTheme(const Package& pkg, const std::optional<std::string>& part)
{
    Theme theme;
    if (!part || !pkg.has(*part))
        return theme;
    pugi::xml_document doc;
    const pugi::xml_node root = pkg.xml(*part, doc);
    const pugi::xml_node scheme = child(child(root, "themeElements"), "clrScheme");
    std::vector<QColor> raw;
    // Every element child of the scheme takes one place: an srgbClr's val, a sysClr's lastClr, or
    // an invalid colour. The invalid placeholder keeps the later indices lined up.
    for (pugi::xml_node c = scheme.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        const pugi::xml_node v = c.first_child();
        const char* hex = named(v, "srgbClr") ? attr(v, "val") : named(v, "sysClr") ? attr(v, "lastClr") : nullptr;
        raw.push_back(hex ? colorFromArgb(hex) : QColor());
    }
    // Cells count light 1, dark 1, light 2, dark 2; the scheme lists dark before light.
    theme.colors = raw;
    // A scheme listed as dk1, lt1, dk2, lt2 becomes lt1, dk1, lt2, dk2, so theme="0" names light
    // 1. A scheme with fewer than four entries is left as listed.
    if (raw.size() >= 4) {
        std::swap(theme.colors[0], theme.colors[1]);
        std::swap(theme.colors[2], theme.colors[3]);
    }
    return theme;
}

// rgb wins over indexed, and indexed over theme. The tint is applied to whichever of them was
// found. A missing node or auto="1" gives an invalid colour, meaning automatic. atoi reads a
// non-number as 0.
QColor readColor(const pugi::xml_node& n, const Theme& theme)
{
    if (!n || boolAttr(n, "auto", false))
        return {};
    QColor c;
    if (const char* rgb = attr(n, "rgb"))
        c = colorFromArgb(rgb);
    else if (const char* idx = attr(n, "indexed"))
        c = indexedColor(std::atoi(idx));
    else if (const char* th = attr(n, "theme")) {
        const int i = std::atoi(th);
        if (i >= 0 && size_t(i) < theme.colors.size())
            c = theme.colors[size_t(i)];
    }
    if (const auto tint = numAttr(n, "tint"))
        c = applyTint(c, *tint);
    return c;
}

// --- Styles ---

QString styleKey(const CellStyle& s)
{
    // Every field of CellStyle that this reader fills goes into the key, separated by '|'. Invalid
    // colours are written as "-" so they never equal any rgba value, and the size has 17 digits so
    // that two different doubles give two different keys.
    auto color = [](const QColor& c) { return c.isValid() ? QString::number(c.rgba(), 16) : QStringLiteral("-"); };
    QString key = color(s.fill) + QLatin1Char('|') + color(s.fontColor) + QLatin1Char('|') + QString::number(s.bold)
        + QLatin1Char('|') + QString::number(s.fontSize, 'g', 17) + QLatin1Char('|') + s.fontName + QLatin1Char('|')
        + QString::number(s.horizontalAlignment) + QLatin1Char('|') + QString::number(s.verticalAlignment)
        + QLatin1Char('|') + QString::number(s.wrapText) + QLatin1Char('|') + QString::number(s.locked);
    for (const BorderEdge* e : {&s.left, &s.top, &s.bottom, &s.right})
        key += QLatin1Char('|') + QString::number(e->lineStyle) + QLatin1Char(',') + QString::number(e->weight)
            + QLatin1Char(',') + color(e->color);
    return key + QLatin1Char('|') + s.numberFormat;
}

// One entry per file cell format, in file order, which is the order the cells' s attribute counts
// in.
struct Styles {
    std::vector<int> styleOfXf;   // file cell format -> index in BookData::styles
    std::vector<bool> dateOfXf;   // whether its number format shows a calendar date
};

// Number formats, fonts, fills and borders are read into lists by their index, then each cellXfs
// xf combines them by id into a CellStyle. That style is merged into book.styles by its key.
// Without a styles part, or without any xf, the only entry maps format 0 to style 0, with no date.
Styles readStyles(const Package& pkg, const std::optional<std::string>& part, const Theme& theme, BookData& book)
{
    Styles out;
    if (!part || !pkg.has(*part)) {
        out.styleOfXf.push_back(0);
        out.dateOfXf.push_back(false);
        return out;
    }
    pugi::xml_document doc;
    const pugi::xml_node root = pkg.xml(*part, doc);

    // A format or font name beyond the format's limits is refused before the cell formats copy it.
    auto refuseLong = [&](const CellStyle& s) {
        if (const QString problem = styleProblem(s); !problem.isEmpty())
            throw unsaveable(pkg.path(), problem);
    };
    // Custom formats by their numFmtId. A missing id becomes -1, and a repeated id keeps its last
    // code.
    std::unordered_map<int, QString> formats;
    forEach(child(root, "numFmts"), "numFmt", [&](const pugi::xml_node& f) {
        if (const char* code = attr(f, "formatCode")) {
            CellStyle s;
            s.numberFormat = unescapeText(code);
            refuseLong(s);
            formats[intAttr(f, "numFmtId", -1)] = s.numberFormat;
        }
    });

    // A font without sz keeps size 11, and one without b is not bold.
    struct Font {
        bool bold = false;
        double size = 11;
        QColor color;
        QString name;
    };
    std::vector<Font> fonts;
    forEach(child(root, "fonts"), "font", [&](const pugi::xml_node& f) {
        Font font;
        // <b/> without val means bold, while <b val="0"/> does not.
        if (const pugi::xml_node b = child(f, "b"))
            font.bold = boolAttr(b, "val", true);
        if (const auto sz = numAttr(child(f, "sz"), "val"))
            font.size = *sz;
        font.color = readColor(child(f, "color"), theme);
        if (const char* name = attr(child(f, "name"), "val")) {
            CellStyle s;
            s.fontName = unescapeText(name);
            refuseLong(s);
            font.name = s.fontName;
        }
        fonts.push_back(font);
    });
    // The first font is the workbook's default: its name and colour are "automatic".
    const Font defaultFont = fonts.empty() ? Font{} : fonts.front();

    std::vector<QColor> fills;
    forEach(child(root, "fills"), "fill", [&](const pugi::xml_node& f) {
        // A fill counts only with a pattern other than "none" or "gray125"; its colour is the
        // fgColor. A patternFill without patternType gives no fill either.
        const pugi::xml_node p = child(f, "patternFill");
        const char* type = attr(p, "patternType");
        QColor c;
        if (p && type && std::strcmp(type, "none") != 0 && std::strcmp(type, "gray125") != 0)
            c = readColor(child(p, "fgColor"), theme);
        fills.push_back(c);
    });

    // Edges come in left, top, bottom, right order. start and end stand in for a missing left and
    // right. An edge without a style keeps BorderEdge's default, and a colour replaces the style's
    // own only when it is valid.
    std::vector<std::array<BorderEdge, 4>> borders;
    forEach(child(root, "borders"), "border", [&](const pugi::xml_node& b) {
        std::array<BorderEdge, 4> edges;
        const char* tags[4][2] = {{"left", "start"}, {"top", nullptr}, {"bottom", nullptr}, {"right", "end"}};
        for (int i = 0; i < 4; ++i) {
            pugi::xml_node e = child(b, tags[i][0]);
            if (!e && tags[i][1])
                e = child(b, tags[i][1]);
            const char* style = attr(e, "style");
            if (!style)
                continue;
            edges[size_t(i)] = borderFromStyleName(style);
            const QColor c = readColor(child(e, "color"), theme);
            if (c.isValid())
                edges[size_t(i)].color = c;
        }
        borders.push_back(edges);
    });

    // Seeded with the styles already in the book, so an xf equal to one of them reuses its index.
    // try_emplace keeps the first index when two keys are equal.
    std::unordered_map<QString, int> known;
    for (size_t i = 0; i < book.styles.size(); ++i)
        known.try_emplace(styleKey(book.styles[i]), int(i));
    forEach(child(root, "cellXfs"), "xf", [&](const pugi::xml_node& x) {
        CellStyle s;
        // A custom code wins over a built-in id. kBooleanFormat leaves CellStyle's own default,
        // which is how the header says it reads back. An id that is neither custom nor built in
        // also keeps the default.
        const int fmt = intAttr(x, "numFmtId", 0);
        const auto custom = formats.find(fmt);
        if (custom != formats.end())
            s.numberFormat = custom->second == kBooleanFormat ? s.numberFormat : custom->second;
        else if (const QString code = builtinNumberFormat(fmt); !code.isNull())
            s.numberFormat = code;
        // The colour and name are set only where they differ from font 0, so cells in the
        // workbook's default font stay automatic. An id outside the list keeps the defaults, as it
        // does for fills and borders below.
        const int font = intAttr(x, "fontId", 0);
        if (font >= 0 && size_t(font) < fonts.size()) {
            const Font& f = fonts[size_t(font)];
            s.bold = f.bold;
            s.fontSize = f.size;
            if (f.color != defaultFont.color)
                s.fontColor = f.color;
            if (f.name != defaultFont.name)
                s.fontName = f.name;
        }
        const int fill = intAttr(x, "fillId", 0);
        if (fill >= 0 && size_t(fill) < fills.size())
            s.fill = fills[size_t(fill)];
        const int border = intAttr(x, "borderId", 0);
        if (border >= 0 && size_t(border) < borders.size()) {
            const auto& e = borders[size_t(border)];
            s.left = e[0];
            s.top = e[1];
            s.bottom = e[2];
            s.right = e[3];
        }
        // wrapText falls back to false only when an alignment element exists; otherwise
        // CellStyle's default stands.
        if (const pugi::xml_node a = child(x, "alignment")) {
            if (const char* h = attr(a, "horizontal"))
                s.horizontalAlignment = horizontalFromName(h);
            if (const char* v = attr(a, "vertical"))
                s.verticalAlignment = verticalFromName(v);
            s.wrapText = boolAttr(a, "wrapText", false);
        }
        // locked="…" missing from a protection element means locked.
        if (const pugi::xml_node p = child(x, "protection"))
            s.locked = boolAttr(p, "locked", true);

        // Files from other programs may hold thousands of cell formats, many of them equal here.
        const auto [it, inserted] = known.try_emplace(styleKey(s), int(book.styles.size()));
        // Only a style not seen before counts against kMaxCellFormats, so thirty thousand equal
        // xfs still pass.
        if (inserted) {
            book.styles.push_back(s);
            if (book.styles.size() > size_t(kMaxCellFormats))
                throw tooMuch(pkg.path(), QStringLiteral("セルの書式が多すぎます (%1 個まで)。").arg(kMaxCellFormats));
        }
        // The file index is mapped to the merged style.
        out.styleOfXf.push_back(it->second);
        // A time of day stays the fraction of a day the sheets compute with: as a date, 0:00
        // and 24:00 would be days of 1899.
        out.dateOfXf.push_back(isDateFormat(s.numberFormat) && !isTimeFormat(s.numberFormat));
    });
    if (out.styleOfXf.empty()) {
        out.styleOfXf.push_back(0);
        out.dateOfXf.push_back(false);
    }
    return out;
}

// --- Strings ---

QString richText(const pugi::xml_node& si)
{
    // Plain <t>, or runs <r><t>; phonetic guides (<rPh>) are not part of the text.
    QString s;
    // Direct <t> texts and the <t> of each run are joined in order, each unescaped from _xHHHH_.
    // Other children add nothing, and a null si gives an empty text.
    for (pugi::xml_node c = si.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        if (named(c, "t"))
            s += unescapeText(c.child_value());
        else if (named(c, "r"))
            s += unescapeText(child(c, "t").child_value());
    }
    return s;
}

// Strings are kept in si order, the order that the cells' "s" values count in. Without a part the
// list is empty, and any "s" cell then fails its index check.
std::vector<QString> readSharedStrings(const Package& pkg, const std::optional<std::string>& part)
{
    std::vector<QString> strings;
    if (!part || !pkg.has(*part))
        return strings;
    pugi::xml_document doc;
    const pugi::xml_node root = pkg.xml(*part, doc);
    forEach(root, "si", [&](const pugi::xml_node& si) {
        strings.push_back(richText(si));
        // strings.size() after the push is the string's 1-based position, the number the message
        // shows.
        if (strings.back().size() > kMaxTextLength)
            throw unsaveable(pkg.path(), QStringLiteral("%1 の %2 番目の文字列が長すぎます (%3 文字まで)。")
                                              .arg(partText(*part), QString::number(strings.size()), QString::number(kMaxTextLength)));
    });
    return strings;
}

// --- Formulas ---

// A shared formula is stored once; the other cells of its range take it with their relative
// references moved by their offset from the first cell.
QString shiftFormula(const QString& f, int dRow, int dColumn)
{
    // Text in double or single quotes, with a doubled quote as an escape, and text in [...] are
    // copied unchanged. Other characters pass through, and runs of word characters are tried as
    // cell references. Shifting "A1+$B$2" by dRow 2 and dColumn 1 gives "B3+$B$2".
    QString out;
    out.reserve(f.size() + 8);
    const qsizetype n = f.size();
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('$'); };
    for (qsizetype i = 0; i < n;) {
        const QChar c = f[i];
        // An unclosed quote copies everything to the end of the formula.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (f[j] == c) {
                    if (j + 1 < n && f[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += QStringView(f).mid(i, std::min(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        // An unmatched '[' copies the rest of the formula.
        if (c == QLatin1Char('[')) {
            const qsizetype j = f.indexOf(QLatin1Char(']'), i);
            const qsizetype end = j < 0 ? n : j + 1;
            out += QStringView(f).mid(i, end - i);
            i = end;
            continue;
        }
        if (!isWordChar(c)) {
            out += c;
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && isWordChar(f[j]))
            ++j;
        const QStringView word = QStringView(f).mid(i, j - i);
        // A word before '(' or '!' is a function or sheet name, so "LOG10(" and "Sheet1!" stay as
        // written; the A1 after the '!' is still shifted.
        const bool followedByCallOrSheet = j < n && (f[j] == QLatin1Char('(') || f[j] == QLatin1Char('!'));
        // A book may copy one long formula to many cells: each word is looked at without an
        // allocation of its own.
        char ref[10];
        // A word longer than ref or holding any non-ASCII character is copied unchanged.
        bool ascii = !followedByCallOrSheet && word.size() <= qsizetype(sizeof ref);
        for (qsizetype k = 0; ascii && k < word.size(); ++k) {
            ascii = word[k].unicode() < 0x80;
            ref[k] = char(word[k].unicode());
        }
        int row = 0, column = 0;
        if (ascii && parseCellRef(std::string_view(ref, size_t(word.size())), row, column)) {
            // A leading '$' fixes the column, and a '$' anywhere after the first character fixes
            // the row. So "$A1" moves only its row, and "A$1" only its column.
            const bool absColumn = word.startsWith(QLatin1Char('$'));
            const bool absRow = word.indexOf(QLatin1Char('$'), 1) > 0;
            const int newColumn = absColumn ? column : column + dColumn;
            const int newRow = absRow ? row : row + dRow;
            // A reference moved off the sheet becomes "#REF!": A1 moved by dRow -1 has row 0.
            if (newColumn < 1 || newColumn > kMaxColumns || newRow < 1 || newRow > kMaxRows) {
                out += QLatin1String("#REF!");
            } else {
                if (absColumn)
                    out += QLatin1Char('$');
                // Bijective base 26, built from the end of the buffer: 28 gives 'B' (27 % 26 = 1),
                // then c = 1 gives 'A', so "AB".
                char letters[4];
                int k = int(sizeof letters);
                for (int c = newColumn; c > 0; c = (c - 1) / 26)
                    letters[--k] = char('A' + (c - 1) % 26);
                out += QLatin1String(letters + k, qsizetype(sizeof letters) - k);
                if (absRow)
                    out += QLatin1Char('$');
                // Twelve characters hold any int in decimal.
                char digits[12];
                const auto end = std::to_chars(digits, digits + sizeof digits, newRow).ptr;
                out += QLatin1String(digits, end - digits);
            }
        } else {
            out += word;
        }
        i = j;
    }
    return out;
}

// --- Sheets ---

void readPageSetup(const pugi::xml_node& worksheet, PageSetup& p)
{
    // fitToPage sets zoom to 0, and a scale then does not replace it. Otherwise a scale from 10 to
    // 400 becomes the zoom. Any orientation other than landscape is 1, a negative paperSize
    // becomes 0, and the fit counts default to 1 and are clamped to 0..32767.
    if (boolAttr(child(child(worksheet, "sheetPr"), "pageSetUpPr"), "fitToPage", false))
        p.zoom = 0;
    const pugi::xml_node setup = child(worksheet, "pageSetup");
    if (!setup)
        return;
    if (const char* orientation = attr(setup, "orientation"))
        p.orientation = std::strcmp(orientation, "landscape") == 0 ? 2 : 1;
    p.paperSize = std::max(0, intAttr(setup, "paperSize", 0));
    const int scale = intAttr(setup, "scale", 100);
    if (p.zoom != 0 && scale >= 10 && scale <= 400)
        p.zoom = scale;
    p.fitToPagesWide = std::clamp(intAttr(setup, "fitToWidth", 1), 0, 32767);
    p.fitToPagesTall = std::clamp(intAttr(setup, "fitToHeight", 1), 0, 32767);
}

struct SharedFormula {
    int row, column;
    QString text;
};

void readSheetView(const pugi::xml_node& worksheet, SheetData& sheet)
{
    // Only the first sheetView is read. A zoom outside 10..400, or none at all, gives 100. Panes
    // set the frozen rows and columns only in the frozen states; a plain split freezes nothing.
    const pugi::xml_node view = child(child(worksheet, "sheetViews"), "sheetView");
    if (!view)
        return;
    sheet.zoom = intAttr(view, "zoomScale", 100);
    if (sheet.zoom < 10 || sheet.zoom > 400)
        sheet.zoom = 100;
    if (const pugi::xml_node pane = child(view, "pane")) {
        const char* state = attr(pane, "state");
        if (state && (std::strcmp(state, "frozen") == 0 || std::strcmp(state, "frozenSplit") == 0)) {
            sheet.frozenColumns = std::clamp(intAttr(pane, "xSplit", 0), 0, kMaxColumns - 1);
            sheet.frozenRows = std::clamp(intAttr(pane, "ySplit", 0), 0, kMaxRows - 1);
        }
    }
}

void readSheetFormat(const pugi::xml_node& worksheet, SheetData& sheet)
{
    // A defaultColWidth is converted directly. Otherwise it is derived from baseColWidth, for a
    // base above 0 and below 256: base 8 gives (56 + 5) / 8 = 7.625, which rounds up to 8 and so
    // 64 pixels, and (64 - 5) / 7 = 8.428… rounds to 8.43 characters.
    const pugi::xml_node fmt = child(worksheet, "sheetFormatPr");
    if (!fmt)
        return;
    if (const auto w = numAttr(fmt, "defaultColWidth"))
        sheet.defaultColumnWidth = columnWidthFromFile(*w);
    else if (const auto base = numAttr(fmt, "baseColWidth"); base && *base > 0 && *base < 256) {
        // The default column is the base width plus padding, rounded up to 8 pixels.
        const double px = std::ceil((*base * 7 + 5) / 8) * 8;
        sheet.defaultColumnWidth = std::round((px - 5) / 7 * 100) / 100;
    }
    if (const auto h = numAttr(fmt, "defaultRowHeight"))
        sheet.defaultRowHeight = *h;
}

void readColumns(const pugi::xml_node& worksheet, SheetData& sheet)
{
    // Elements may overlap, and a crafted one may cover all the columns thousands of times, so
    // each column is set once: its width from the last element with one, hidden if any says so.
    struct Span {
        int first, last;
        std::optional<double> chars;
        bool hidden;
    };
    std::vector<Span> spans;
    forEach(child(worksheet, "cols"), "col", [&](const pugi::xml_node& col) {
        // A missing max means a single column. A min of 0 is moved to 1 below, and a span whose
        // first column lies beyond its last is dropped.
        const int first = std::clamp(intAttr(col, "min", 0), 0, kMaxColumns);
        const int last = std::clamp(intAttr(col, "max", first), 0, kMaxColumns);
        const auto width = numAttr(col, "width");
        const char* custom = attr(col, "customWidth");
        std::optional<double> chars;
        if (width) {
            const double w = columnWidthFromFile(*width);
            // When customWidth is given it decides whether the width is kept. Otherwise only a
            // width more than 0.005 from the sheet's default is kept.
            if (custom ? boolAttr(col, "customWidth", false) : std::abs(w - sheet.defaultColumnWidth) > 0.005)
                chars = w;
        }
        const bool hidden = boolAttr(col, "hidden", false);
        if (std::max(first, 1) <= last && (chars || hidden))
            spans.push_back({std::max(first, 1), last, chars, hidden});
    });
    if (spans.empty())
        return;

    // A difference array: each hidden span adds 1 at its first column and takes 1 after its last.
    // Spans 2..4 and 3..5 give depths 1, 2, 2, 1 over columns 2..5, so each of those columns is
    // listed once, in ascending order.
    std::vector<int> hiddenEdges(size_t(kMaxColumns) + 2, 0);
    for (const Span& s : spans)
        if (s.hidden) {
            ++hiddenEdges[size_t(s.first)];
            --hiddenEdges[size_t(s.last) + 1];
        }
    for (int c = 1, depth = 0; c <= kMaxColumns; ++c)
        if ((depth += hiddenEdges[size_t(c)]) > 0)
            sheet.hiddenColumns.push_back(c);

    // The next column from c on that no later element has set (c itself when none has).
    std::vector<int> unset(size_t(kMaxColumns) + 2);
    std::iota(unset.begin(), unset.end(), 0);
    auto nextUnset = [&](int c) {
        while (unset[size_t(c)] != c)
            c = unset[size_t(c)] = unset[size_t(unset[size_t(c)])];
        return c;
    };
    for (auto s = spans.rbegin(); s != spans.rend(); ++s) {
        if (!s->chars)
            continue;
        for (int c = nextUnset(s->first); c <= s->last; c = nextUnset(c + 1)) {
            sheet.columnWidths[c] = *s->chars;
            // This column is done; the next lookup moves past it.
            unset[size_t(c)] = c + 1;
        }
    }
}

// What one sheet part's cells need besides the cell itself.
struct SheetReader {
    // The file cell format to style and date maps from readStyles.
    const Styles& styles;
    const std::vector<QString>& strings;
    const QString& path;
    const QString partName;
    Budget& budget;
    // A master text by si. It is local to one sheet part, so one sheet's shared formulas never
    // reach another.
    std::unordered_map<int, SharedFormula> shared;

    // problem: what follows the part's name.
    [[noreturn]] void fail(const QString& problem) const { throw damaged(path, partName + problem); }
};

// By type: "s" indexes the shared strings, "inlineStr" reads <is>, and without <v> the value is
// invalid. "str" is text, "b" is true only for "1" or "true", and "e" keeps the error text. "d" is
// an ISO date, a QDate at midnight, else a QDateTime. Other values are numbers, turned into dates
// under a date format when in range.
QVariant cellValue(SheetReader& in, const pugi::xml_node& c, size_t xfIndex)
{
    const char* type = attr(c, "t");
    const pugi::xml_node v = child(c, "v");
    const char* text = v ? v.child_value() : nullptr;
    if (type && std::strcmp(type, "s") == 0) {
        const auto i = number(text);
        // A missing, unreadable, negative or too-large index makes the part fail.
        if (!i || *i < 0 || *i >= double(in.strings.size()))
            in.fail(QStringLiteral(" の共有文字列の番号が正しくありません。"));
        return in.strings[size_t(*i)];
    }
    if (type && std::strcmp(type, "inlineStr") == 0)
        return richText(child(c, "is"));
    if (!v)
        return {};
    if (type && std::strcmp(type, "str") == 0)
        return unescapeText(text);
    if (type && std::strcmp(type, "b") == 0)
        return std::strcmp(text, "1") == 0 || std::strcmp(text, "true") == 0;
    if (type && std::strcmp(type, "e") == 0)
        return QString::fromUtf8(text);
    if (type && std::strcmp(type, "d") == 0) {
        const QDateTime dt = QDateTime::fromString(QString::fromUtf8(text), Qt::ISODateWithMs);
        // An ISO text that does not parse stays as text.
        if (!dt.isValid())
            return QString::fromUtf8(text);
        return dt.time().msecsSinceStartOfDay() == 0 ? QVariant(dt.date()) : QVariant(QDateTime(dt.date(), dt.time()));
    }
    if (const auto d = number(text)) {
        QVariant date;
        if (in.styles.dateOfXf[xfIndex])
            date = serialToDate(*d);
        // A serial outside the date range stays a plain number.
        return date.isValid() ? date : QVariant(*d);
    }
    // A number cell beyond what a double holds: kept as text, it would stop every calculation
    // that reads it, far from here.
    if (outOfRange(text))
        in.fail(QStringLiteral(" のセル ") + excerpt(QString::fromUtf8(attr(c, "r"))) + QStringLiteral(" の数値「")
                + excerpt(QString::fromUtf8(text)) + QStringLiteral("」は扱える範囲を超えています。"));
    return QString::fromUtf8(text);
}

// The cell's formula with its '=', or empty. A truth constant TRUE() or FALSE() is not kept
// as a formula: it turns the cell into the truth value it shows.
QString cellFormula(SheetReader& in, const pugi::xml_node& c, Cell& cell, int row, int column)
{
    // A shared formula with text records its master under si. An empty one takes the master's
    // text, shifted by its offset from the master: a master "A1*2" at B2, copied to B5, gives
    // "A4*2". An unknown si leaves no formula. Each copy charges the master's length before it is
    // built.
    const pugi::xml_node f = child(c, "f");
    if (!f)
        return {};
    const char* ft = attr(f, "t");
    QString formula = unescapeText(f.child_value());
    if (ft && std::strcmp(ft, "shared") == 0) {
        const int si = intAttr(f, "si", -1);
        if (!formula.isEmpty())
            in.shared[si] = {row, column, formula};
        else if (const auto m = in.shared.find(si); m != in.shared.end()) {
            in.budget.sharedFormulaText += size_t(m->second.text.size());
            if (in.budget.sharedFormulaText > kMaxSharedFormulaText)
                throw tooMuch(in.path, in.partName + QStringLiteral(" の共有数式から作る数式が長すぎます (ブック全体で ")
                                           + QString::number(kMaxSharedFormulaText) + QStringLiteral(" 文字まで)。"));
            formula = shiftFormula(m->second.text, row - m->second.row, column - m->second.column);
        }
    }
    // Some programs store a plain TRUE or FALSE as the formula TRUE() or FALSE(), caching the
    // truth value or 1 and 0; kept as a formula, an edit of the cell would turn the flag into
    // that text, and 1 and 0 are no truth values to the sheets.
    const QStringView call = QStringView(formula).mid(formula.startsWith(QLatin1Char('=')) ? 1 : 0);
    // The comparison ignores case and a leading '='. A cached truth value drops the formula, a
    // cached 0 or 1 becomes false or true, and any other cached value keeps the formula.
    if (call.compare(QLatin1String("TRUE()"), Qt::CaseInsensitive) == 0
        || call.compare(QLatin1String("FALSE()"), Qt::CaseInsensitive) == 0) {
        const QVariant& v = cell.value;
        if (v.typeId() == QMetaType::Bool)
            return {};
        if (v.typeId() == QMetaType::Double && (v.toDouble() == 0 || v.toDouble() == 1)) {
            cell.value = v.toDouble() == 1;
            return {};
        }
    }
    // A data table's formula is not kept.
    if (formula.isEmpty() || (ft && std::strcmp(ft, "dataTable") == 0))
        return {};
    // The file keeps formulas without their '=', and the sheets keep them with it.
    return QLatin1Char('=') + formula;
}

void readRowCells(SheetReader& in, const pugi::xml_node& r, int row, SheetData& sheet)
{
    // A cell without r takes the column after the previous cell: <c r="C3"/> followed by <c/> puts
    // the second cell in column 4. A cell with r must name this row.
    int column = 0;
    for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || !named(c, "c"))
            continue;
        if (const char* ref = attr(c, "r")) {
            int refRow = 0;
            if (!parseCellRef(ref, refRow, column) || refRow != row)
                throw damaged(in.path, QStringLiteral("%1 のセル番地 '%2' が正しくありません。").arg(in.partName, excerpt(QString::fromUtf8(ref))));
        } else {
            ++column;
        }
        if (column > kMaxColumns)
            in.fail(QStringLiteral(" の列が範囲外です。"));

        const int xf = intAttr(c, "s", 0);
        // A style index outside the list falls back to format 0.
        const size_t xfIndex = xf >= 0 && size_t(xf) < in.styles.styleOfXf.size() ? size_t(xf) : 0;
        Cell cell;
        cell.style = in.styles.styleOfXf[xfIndex];
        // The value is read before the formula, because cellFormula may turn a cached 0 or 1 into
        // a truth value.
        cell.value = cellValue(in, c, xfIndex);
        cell.formula = cellFormula(in, c, cell, row, column);
        if (const QString problem = cellProblem(sheet, row, column, cell); !problem.isEmpty())
            throw unsaveable(in.path, problem);
        // A cell with no value, the default style and no formula is not stored.
        if (cell.value.isValid() || cell.style != 0 || !cell.formula.isEmpty())
            sheet.cells.emplace_hint(sheet.cells.end(), std::make_pair(row, column), std::move(cell));  // cells come in order
    }
}

void readRows(SheetReader& in, const pugi::xml_node& worksheet, SheetData& sheet)
{
    // A row without r follows the previous row; the first row without r is row 1.
    int row = 0;
    const pugi::xml_node data = child(worksheet, "sheetData");
    for (pugi::xml_node r = data.first_child(); r; r = r.next_sibling()) {
        if (r.type() != pugi::node_element || !named(r, "row"))
            continue;
        row = intAttr(r, "r", row + 1);
        if (row < 1 || row > kMaxRows)
            throw damaged(in.path, QStringLiteral("%1 の行番号 %2 が範囲外です。").arg(in.partName, QString::number(row)));
        if (const auto ht = numAttr(r, "ht")) {
            const char* custom = attr(r, "customHeight");
            // When customHeight is given it decides whether the height is kept; otherwise only a
            // height different from the default is kept.
            if (custom ? boolAttr(r, "customHeight", false) : std::abs(*ht - sheet.defaultRowHeight) > 1e-9)
                sheet.rowHeights[row] = *ht;
        }
        if (boolAttr(r, "hidden", false) && (sheet.hiddenRows.empty() || sheet.hiddenRows.back() != row))
            sheet.hiddenRows.push_back(row);
        readRowCells(in, r, row, sheet);
    }
    // Rows may come out of order or repeat apart, so the list is sorted and deduplicated after all
    // rows are read.
    std::sort(sheet.hiddenRows.begin(), sheet.hiddenRows.end());
    sheet.hiddenRows.erase(std::unique(sheet.hiddenRows.begin(), sheet.hiddenRows.end()), sheet.hiddenRows.end());
}

void readProtection(const pugi::xml_node& worksheet, SheetProtection& sp)
{
    const pugi::xml_node p = child(worksheet, "sheetProtection");
    if (!p)
        return;
    // The sheet counts as protected when any one of these three is set. Otherwise every field
    // returns to SheetProtection's defaults.
    sp.contents = boolAttr(p, "sheet", false);
    sp.drawingObjects = boolAttr(p, "objects", false);
    sp.scenarios = boolAttr(p, "scenarios", false);
    sp.protectedSheet = sp.contents || sp.drawingObjects || sp.scenarios;
    if (!sp.protectedSheet) {
        sp = SheetProtection{};
        return;
    }
    // In the file, formatColumns and formatRows being true means the action is locked, and that is
    // the default, so "allow" is the negation.
    sp.allowFormattingColumns = !boolAttr(p, "formatColumns", true);
    sp.allowFormattingRows = !boolAttr(p, "formatRows", true);
    const bool noLocked = boolAttr(p, "selectLockedCells", false);
    const bool noUnlocked = boolAttr(p, "selectUnlockedCells", false);
    // Both kinds of selection forbidden gives -4142, only locked cells forbidden gives 1, and any
    // other case gives 0.
    sp.enableSelection = noLocked && noUnlocked ? -4142 : noLocked ? 1 : 0;
}

// The cell elements of a sheet part's text (with or without a namespace prefix), counted
// without parsing it. A name ends at the next '<' too, so that each character is looked at once
// however broken the text is.
size_t cellElements(const std::string& xml)
{
    // A closing tag's name starts with '/' and so is empty here. <c/> and <x:c r="A1"> count once
    // each, and <col> does not count.
    size_t count = 0;
    for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
        size_t end = at + 1;
        while (end < xml.size() && !std::isspace(static_cast<unsigned char>(xml[end])) && xml[end] != '>'
               && xml[end] != '/' && xml[end] != '<')
            ++end;
        const std::string_view name(xml.data() + at + 1, end - at - 1);
        const size_t colon = name.rfind(':');
        if ((colon == std::string_view::npos ? name : name.substr(colon + 1)) == "c")
            ++count;
    }
    return count;
}

void readSheet(const Package& pkg, const std::string& part, const Styles& styles,
               const std::vector<QString>& strings, SheetData& sheet, const QString& path, Budget& budget)
{
    // The text is charged to the budget and its cells are counted before it is parsed, so a part
    // beyond the limits never builds a tree.
    const std::string text = pkg.read(part);
    // The messages name the sheet up to which the total was reached.
    const QString upTo = QStringLiteral("シート「") + excerpt(sheet.name) + QStringLiteral("」まで");
    budget.sheetText += text.size();
    if (budget.sheetText > kMaxSheetText)
        throw tooMuch(path, upTo + QStringLiteral("のシートの内容が大きすぎます (ブック全体で展開して ")
                                + QString::number(kMaxSheetText / (1024 * 1024)) + QStringLiteral(" MB まで)。"));
    const size_t cells = cellElements(text);
    budget.cells += cells;
    if (cells > kMaxSheetCells || budget.cells > kMaxCells)
        throw tooMuch(path, cellCountProblem(sheet.name));
    pugi::xml_document doc;
    const pugi::xml_node root = pkg.parse(part, text, doc);
    if (!named(root, "worksheet"))
        throw damaged(path, QStringLiteral("%1 はシートではありません。").arg(partText(part)));
    readSheetView(root, sheet);
    // Must run before readColumns and readRows, which compare widths and heights against the
    // defaults set here.
    readSheetFormat(root, sheet);
    readColumns(root, sheet);
    // A fresh reader per part starts with no shared formulas.
    SheetReader in{styles, strings, path, partText(part), budget, {}};
    readRows(in, root, sheet);
    readPageSetup(root, sheet.pageSetup);
    readProtection(root, sheet.protection);
    // Charged after the sheet is built, from what it actually holds.
    budget.lineSettings += sheet.columnWidths.size() + sheet.hiddenColumns.size() + sheet.rowHeights.size()
        + sheet.hiddenRows.size();
    if (budget.lineSettings > kMaxLineSettings)
        throw tooMuch(path, lineSettingsProblem(sheet.name));
}

// Its first eight bytes are compared with the start of the file.
const char kOleSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

}  // namespace

// The steps are: check the path, read the whole file, tell non-zip files apart by their first
// bytes, then open the package. Next come the workbook part, theme, styles and shared strings,
// then each worksheet in file order, the active tab, the defined names and the whole-book checks.
// BookData is returned only when every step passes.
BookData readWorkbookFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw Error(1004, QStringLiteral("'%1' が見つかりません。").arg(shown(path)));
    if (!info.isFile())
        throw Error(1004, QStringLiteral("'%1' はファイルではありません。").arg(shown(path)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(1004, QStringLiteral("'%1' を開けません: %2").arg(shown(path), file.errorString()));
    // The whole file is held in memory, and Package reads from these bytes.
    const QByteArray bytes = file.readAll();
    file.close();

    // Checked before the zip is parsed, so these files get their own message instead of a zip
    // error.
    if (bytes.startsWith(QByteArray(kOleSignature, 8)))
        throw Error(1004, QStringLiteral("'%1' は旧形式 (.xls) のブックか、パスワードで保護されたブックです。どちらも読み込めません。"
                                         "保護を外し、.xlsx または .xlsm 形式で保存し直してから開いてください。")
                              .arg(shown(path)));
    if (!bytes.startsWith("PK"))
        throw Error(1004, QStringLiteral("'%1' はブックのファイルではありません (.xlsx または .xlsm 形式ではありません)。").arg(shown(path)));

    const Package pkg(bytes, path);

    // Used when the package's root relationships name no officeDocument.
    std::string workbookPart = "xl/workbook.xml";
    if (const auto root = targetOfType(relationships(pkg, ""), "officeDocument"))
        workbookPart = *root;
    if (!pkg.has(workbookPart))
        throw damaged(path, QStringLiteral("ブックの本体 (%1) がありません。").arg(QString::fromStdString(workbookPart)));

    pugi::xml_document wbDoc;
    const pugi::xml_node wb = pkg.xml(workbookPart, wbDoc);
    // A zip with some other root is reported as not being a workbook, not as damaged.
    if (!named(wb, "workbook"))
        throw Error(1004, QStringLiteral("'%1' はブックのファイルではありません (表計算のブックではない文書です)。").arg(shown(path)));
    const auto rels = relationships(pkg, workbookPart);

    // The theme comes before the styles, whose colours refer to it. Styles and strings come before
    // the sheets, whose cells index them.
    BookData book;
    const Theme theme = readTheme(pkg, targetOfType(rels, "theme"));
    const Styles styles = readStyles(pkg, targetOfType(rels, "styles"), theme, book);
    const std::vector<QString> strings = readSharedStrings(pkg, targetOfType(rels, "sharedStrings"));

    // Chart and dialog sheets are not kept; names and the active tab refer to file positions.
    std::vector<int> sheetOfPosition;
    Budget budget;
    int sheetCount = 0;
    // Counted first, so too many sheets are refused before any sheet is read.
    forEach(child(wb, "sheets"), "sheet", [&](const pugi::xml_node&) { ++sheetCount; });
    if (sheetCount > kMaxSheets)
        throw tooMuch(path, QStringLiteral("シートが多すぎます (%1 枚まで)。").arg(kMaxSheets));
    forEach(child(wb, "sheets"), "sheet", [&](const pugi::xml_node& s) {
        const char* id = relId(s);
        const auto rel = id ? rels.find(id) : rels.end();
        // A sheet whose r:id is missing or unknown is damage, while a sheet of another type is
        // skipped.
        if (rel == rels.end())
            throw damaged(path, QStringLiteral("シート '%1' の本体への参照がありません。").arg(excerpt(unescapeText(attr(s, "name")))));
        if (rel->second.type != "worksheet") {
            sheetOfPosition.push_back(-1);
            return;
        }
        SheetData sheet;
        sheet.name = unescapeText(attr(s, "name"));
        if (const char* state = attr(s, "state"))
            sheet.visible = std::strcmp(state, "veryHidden") == 0 ? 2 : std::strcmp(state, "hidden") == 0 ? 0 : -1;
        if (sheet.name.isEmpty())
            throw damaged(path, QStringLiteral("名前のないシートがあります。"));
        if (const QString problem = sheetNameProblem(sheet.name); !problem.isEmpty())
            throw unsaveable(path, problem);
        readSheet(pkg, rel->second.target, styles, strings, sheet, path, budget);
        sheetOfPosition.push_back(int(book.sheets.size()));
        book.sheets.push_back(std::move(sheet));
    });
    if (book.sheets.empty())
        throw damaged(path, QStringLiteral("シートがありません。"));

    // A tab beyond the list, or at a skipped sheet, leaves BookData's default active sheet.
    const int activeTab = intAttr(child(child(wb, "bookViews"), "workbookView"), "activeTab", 0);
    if (activeTab >= 0 && size_t(activeTab) < sheetOfPosition.size() && sheetOfPosition[size_t(activeTab)] >= 0)
        book.activeSheet = sheetOfPosition[size_t(activeTab)];

    forEach(child(wb, "definedNames"), "definedName", [&](const pugi::xml_node& d) {
        DefinedName name;
        // The "_xlnm." prefix is removed. A localSheetId beyond the sheets, or at a skipped sheet,
        // drops the name without a message, and atoi reads a non-number as 0.
        name.name = nameFromFile(unescapeText(attr(d, "name")));
        name.refersTo = unescapeText(d.child_value());
        if (const char* local = attr(d, "localSheetId")) {
            const int pos = std::atoi(local);
            if (pos < 0 || size_t(pos) >= sheetOfPosition.size() || sheetOfPosition[size_t(pos)] < 0)
                return;
            name.sheet = sheetOfPosition[size_t(pos)];
        }
        if (const QString problem = nameProblem(name); !problem.isEmpty())
            throw unsaveable(path, problem);
        // An empty name is still checked by nameProblem above, but not kept.
        if (!name.name.isEmpty())
            book.names.push_back(std::move(name));
        if (book.names.size() > kMaxNames)
            throw unsaveable(path, namesProblem());
    });
    // Checks that need the whole book, such as repeated sheet or defined names, come last. They
    // are the same checks the writer makes.
    if (const QString problem = bookProblem(book); !problem.isEmpty())
        throw unsaveable(path, problem);
    return book;
}

}  // namespace xl
