// The help pages shipped in the program folder: every page and anchor the program's help callers
// name is there, every link between the pages leads somewhere, and every page parses.
#include "shell/desktop.h"
#include "shell/globals.h"
#include "shell/state.h"
#include "platform/xl/xl.h"
#include "workbook/template.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QString kSources = QStringLiteral(QV_SOURCE_DIR "/src");
const QString kProgram = QStringLiteral(QV_DIST_DIR);
const QString kHelp = QStringLiteral(QV_DIST_DIR "/help");

struct Page {
    std::string error;
    bool utf8 = false;
    QSet<QString> ids;
    QStringList links;  // every href and src
};

Page readPage(const QString& path)
{
    Page page;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        page.error = "cannot be read";
        return page;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (a.hasAttribute(QStringLiteral("id")))
            page.ids << a.value(QStringLiteral("id")).toString();
        for (const char* link : {"href", "src"})
            if (a.hasAttribute(QLatin1String(link)))
                page.links << a.value(QLatin1String(link)).toString();
        if (xml.name() == QLatin1String("meta") && a.value(QStringLiteral("charset")).compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0)
            page.utf8 = true;
    }
    if (xml.hasError())
        page.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()).toStdString();
    return page;
}

// Every shipped page, by its path.
QHash<QString, Page> shippedPages()
{
    QHash<QString, Page> pages;
    QDirIterator it(kHelp, {QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        pages.insert(path, readPage(path));
    }
    return pages;
}

// What the source files that open help pages name: each page (".htm", ".html", with or without
// an anchor) as a string of its own or a link's target, and an anchor added on its own
// (+ "#x"), which belongs to the page named last before it. By file.
QHash<QString, QStringList> namedHelpPages()
{
    static const QRegularExpression name(QStringLiteral(R"re("((?:\.\./|/)?(?:[\w-]+/)*[\w-]+\.html?(?:#[\w-]+)?)\\?"|\+\s*(?:QStringLiteral\()?u?"(#[\w-]+)")re"));
    QHash<QString, QStringList> named;
    QDirIterator it(kSources, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("/shell/desktop.cpp")) || path.endsWith(QLatin1String("/shell/desktop.h")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        if (!text.contains(QLatin1String("WebHelp(")))
            continue;
        QStringList& names = named[path.mid(kSources.size() + 1)];
        QString last;
        for (const QRegularExpressionMatch& m : name.globalMatch(text)) {
            if (m.hasCaptured(1))
                names << (last = m.captured(1));
            else if (!last.isEmpty())
                names << last.section(QLatin1Char('#'), 0, 0) + m.captured(2);
        }
    }
    return named;
}

QString inHelp(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    return clean.startsWith(kHelp + QLatin1Char('/')) ? clean : QString();
}

class HelpPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetShellState();
        AppPath = kProgram;
    }
    void TearDown() override { resetShellState(); }
    const QHash<QString, Page> pages = shippedPages();

    // Why the link from the page at `from` leads nowhere, or "" when it leads to a file or to an
    // anchor of a shipped page.
    std::string brokenLink(const QUrl& from, const QString& link) const
    {
        const QUrl to = from.resolved(QUrl(link));
        if (!to.isLocalFile())
            return "leaves the shipped pages";
        const QString path = inHelp(to.toLocalFile());
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return "no such file " + to.toLocalFile().toStdString();
        if (to.hasFragment() && !pages.value(path).ids.contains(to.fragment()))
            return "no anchor #" + to.fragment().toStdString();
        return {};
    }
};

}  // namespace

TEST_F(HelpPagesTest, EveryPageAndAnchorACallerNamesIsShipped)
{
    const QHash<QString, QStringList> named = namedHelpPages();
    // The main window, the start conditions, the save and load hub, the optimiser's windows.
    ASSERT_GE(named.size(), 5);
    for (auto it = named.begin(); it != named.end(); ++it) {
        EXPECT_FALSE(it.value().isEmpty()) << qPrintable(it.key()) << " opens help but names no page";
        for (const QString& name : it.value())
            EXPECT_EQ(brokenLink(QUrl(HelpBaseUrl()), HelpUrl(name)), "") << qPrintable(it.key()) << ": " << qPrintable(name);
    }
}

TEST_F(HelpPagesTest, PagesParseAndEveryLinkLeadsToAPageOrAnchor)
{
    ASSERT_FALSE(pages.isEmpty());
    for (auto it = pages.begin(); it != pages.end(); ++it) {
        const QString page = it.key().mid(kHelp.size() + 1);
        EXPECT_EQ(it.value().error, "") << qPrintable(page);
        EXPECT_TRUE(it.value().utf8) << qPrintable(page) << " declares no utf-8";
        for (const QString& link : it.value().links)
            EXPECT_EQ(brokenLink(QUrl::fromLocalFile(it.key()), link), "") << qPrintable(page) << ": " << qPrintable(link);
    }
}

TEST_F(HelpPagesTest, TheIndexLinksEveryPageAndEveryPageLinksBack)
{
    const QString index = QUrl(HelpUrl(QStringLiteral("index.html"))).toLocalFile();
    ASSERT_TRUE(pages.contains(index));
    const auto targets = [](const QString& path, const Page& page) {
        QSet<QString> files;
        for (const QString& link : page.links)
            files << QDir::cleanPath(QUrl::fromLocalFile(path).resolved(QUrl(link)).toLocalFile());
        return files;
    };
    const QSet<QString> fromIndex = targets(index, pages.value(index));
    for (auto it = pages.begin(); it != pages.end(); ++it) {
        if (it.key() == index)
            continue;
        EXPECT_TRUE(fromIndex.contains(it.key())) << "the index does not link " << qPrintable(it.key());
        EXPECT_TRUE(targets(it.key(), it.value()).contains(index)) << qPrintable(it.key()) << " does not link back";
    }
}

// The top page's list of the workbook's sheets names every sheet the シート menu offers (the
// visible ones of a new book).
TEST_F(HelpPagesTest, TheIndexNamesEverySheetTheSheetMenuOffers)
{
    QFile index(QUrl(HelpUrl(QStringLiteral("index.html"))).toLocalFile());
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(index.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("id=\"sheets\""));
    ASSERT_GE(from, 0);
    const QString section = text.mid(from, text.indexOf(QStringLiteral("<h2"), from) - from);
    xl::Application app;
    xl::Workbook& book = workbook::createTemplate(app);
    int offered = 0;
    for (int i = 1; i <= book.worksheetCount(); ++i) {
        const xl::Worksheet& sheet = book.worksheets(i);
        if (sheet.visible() != xl::kSheetVisible)
            continue;
        ++offered;
        EXPECT_TRUE(section.contains(QStringLiteral("「") + sheet.name() + QStringLiteral("」"))
                    || section.contains(QStringLiteral("・") + sheet.name()) || section.contains(sheet.name() + QStringLiteral("・")))
            << qPrintable(sheet.name());
    }
    EXPECT_EQ(offered, book.worksheetCount() - 1);  // all but the debugging sheet
}
