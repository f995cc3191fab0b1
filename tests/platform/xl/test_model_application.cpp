// The Application: workbooks and their files, macros, switches and live instances.
#include "model_fixture.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Logs each notice as one line. workbooksChanged records the workbook count at the time of the
// notice, so the log shows what the observer saw then.
struct AppRecorder : xl::ApplicationObserver {
    QStringList log;
    void applicationChanged(xl::Application&) override { log << QStringLiteral("changed"); }
    void workbooksChanged(xl::Application& a) override { log << QStringLiteral("books %1").arg(a.workbooks().count()); }
    void bringToFrontRequested(xl::Application&) override { log << QStringLiteral("front"); }
    void cancelEditRequested(xl::Application&) override { log << QStringLiteral("cancel"); }
    void quitting(xl::Application&) override { log << QStringLiteral("quit"); }
};

TEST(Application, MacrosRunByBookAndModuleName)
{
    xl::Application app;
    xl::Workbook& book = app.workbooks().add();
    QStringList ran;
    // A macro is registered under a module name and a macro name. run finds it by book and macro
    // name, ignoring case, with the module optional and the book name optionally quoted.
    book.registerMacro(QStringLiteral("MyMainから起動"), QStringLiteral("勤務Clear"), [&](xl::Workbook& b) {
        ran << QStringLiteral("clear in ") + b.name();
        return QVariant(true);
    });
    // An empty module name registers the macro with no module, so only the book and macro name can
    // find it.
    book.registerMacro(QString(), QStringLiteral("MacroFixShift"), [&](xl::Workbook&) {
        ran << QStringLiteral("fix");
        return QVariant();
    });
    EXPECT_EQ(app.run(QStringLiteral("Book1!勤務Clear")), QVariant(true));
    app.run(QStringLiteral("book1!MyMainから起動.勤務clear"));
    app.run(QStringLiteral("'Book1'!MacroFixShift"));
    // A bare macro name also resolves; Book1 is the only open workbook here.
    app.run(QStringLiteral("MacroFixShift"));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("clear in Book1"), QStringLiteral("clear in Book1"),
                                QStringLiteral("fix"), QStringLiteral("fix")}));
    // An unknown macro, a wrong module, an unknown book and an unknown bare name each raise error
    // 1004.
    for (const char* bad : {"Book1!Nothing", "Book1!Other.勤務Clear", "in.xls!勤務Clear", "Nothing"})
        EXPECT_EQ(errorNumber([&] { app.run(QString::fromUtf8(bad)); }), 1004) << bad;
}

TEST(Application, SwitchesAndTheirNotices)
{
    xl::Application app;
    AppRecorder rec;
    app.addObserver(&rec);
    EXPECT_FALSE(app.visible());
    app.setVisible(true);
    app.setVisible(true);                          // unchanged: no notice
    app.setWindowState(xl::kMaximized);
    app.setScreenUpdating(false);
    app.setDisplayWorkbookTabs(false);
    app.setDisplayFormulaBar(false);
    app.setDisplayFullScreen(true);
    app.bringToFront();
    app.cancelCellEdit();
    // Six change notices: the first setVisible, the window state, screen updating and the three
    // display switches. The repeated setVisible adds none, and bringToFront and cancelCellEdit
    // send their own notices instead.
    EXPECT_EQ(rec.log.count(QStringLiteral("changed")), 6);
    EXPECT_TRUE(rec.log.contains(QStringLiteral("front")));
    EXPECT_TRUE(rec.log.contains(QStringLiteral("cancel")));
    EXPECT_EQ(app.windowState(), xl::kMaximized);
    // A window state of 0 is rejected with 1004. Asking for a worksheet with no workbook open also
    // gives 1004.
    EXPECT_EQ(errorNumber([&] { app.setWindowState(0); }), 1004);
    EXPECT_EQ(errorNumber([&] { app.worksheets(QStringLiteral("Sheet1")); }), 1004);   // no workbook
    app.removeObserver(&rec);
}

TEST(Application, LiveInstancesAreQuitTogether)
{
    // Counts are taken relative to the instances that already exist when the test starts.
    const size_t before = xl::Application::instances().size();
    // Counts created calls. Installing the watcher before the Applications are built lets each
    // construction report to it.
    struct : xl::ApplicationWindows {
        int count = 0;
        void created(xl::Application&) override { ++count; }
    } windows;
    xl::applicationWindows.install(windows);
    const int& created = windows.count;
    {
        xl::Application first;
        auto second = std::make_unique<xl::Application>();
        AppRecorder rec;
        second->addObserver(&rec);
        second->workbooks().add();
        second->setVisible(true);
        EXPECT_EQ(xl::Application::instances().size(), before + 2);
        EXPECT_EQ(created, 2);
        // quitAll acts on every live instance: each ends quit, hidden and with no workbooks. The
        // observer's first notice is still the one from adding the workbook, and quit comes later.
        xl::Application::quitAll();
        EXPECT_TRUE(first.hasQuit());
        EXPECT_TRUE(second->hasQuit());
        EXPECT_FALSE(second->visible());
        EXPECT_EQ(second->workbooks().count(), 0);
        EXPECT_EQ(rec.log.first(), QStringLiteral("books 1"));
        EXPECT_TRUE(rec.log.contains(QStringLiteral("quit")));
        // Destroying an Application takes it out of instances at once; the stack one leaves at the
        // end of its scope.
        second.reset();
        EXPECT_EQ(xl::Application::instances().size(), before + 1);
    }
    xl::applicationWindows.uninstall(&windows);
    EXPECT_EQ(xl::Application::instances().size(), before);
}

// Start-up keeps an Application until the program ends: it must leave the list of live ones
// cleanly when the process exits while it still exists.
TEST(ApplicationDeathTest, OneHeldUntilTheProcessEndsLeavesCleanly)
{
    // The threadsafe style runs the test in a new process, so instances is first built there. At
    // exit, held is destroyed before the function-local watcher, which was constructed first.
    GTEST_FLAG_SET(death_test_style, "threadsafe");   // a fresh process: no list made before
    EXPECT_EXIT(
        {
            static struct Watcher : xl::ApplicationObserver {
                void applicationDestroyed(xl::Application&) override
                {
                    // The child must print live 0: when held is destroyed at exit, the observer
                    // sees no live instance left.
                    std::fprintf(stderr, "live %zu\n", xl::Application::instances().size());
                }
            } watcher;
            static std::unique_ptr<xl::Application> held;
            held = std::make_unique<xl::Application>();
            held->workbooks().add();
            held->addObserver(&watcher);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "live 0");
}

TEST(Application, OpenSaveAndCloseWorkbooks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shift.xlsm"));
    {
        xl::Application app;
        xl::Workbook& book = app.workbooks().add();
        // A new workbook counts as saved and has no path, so save before any saveAs raises 1004.
        EXPECT_TRUE(book.saved());
        EXPECT_EQ(book.path(), QString());
        EXPECT_EQ(errorNumber([&] { book.save(); }), 1004);   // no file yet
        book.worksheets(1).setName(QStringLiteral("Main"));
        book.worksheets(1).range(QStringLiteral("B2")).setValue(QStringLiteral("保存"));
        book.defineName(QStringLiteral("年"), book.worksheets(1).range(QStringLiteral("B3")));
        // saveAs takes the name, full name and path from the file and marks the book saved.
        book.saveAs(path);
        EXPECT_TRUE(book.saved());
        EXPECT_EQ(book.name(), QStringLiteral("shift.xlsm"));
        EXPECT_EQ(book.fullName(), path);
        EXPECT_EQ(book.path(), dir.path());
        xl::Worksheet& ws = book.worksheets(1);
        ws.range(QStringLiteral("B3")).setValue(2024);
        ws.range(QStringLiteral("C3")).setValue(QDate(2024, 4, 7));
        ws.range(QStringLiteral("C3")).interior().setColorIndex(36);
        ws.range(QStringLiteral("C3")).borderAround(xl::kContinuous, xl::kMedium, 3);
        ws.setColumnWidth(3, 4.5);
        ws.protect();
        // close(true) writes the later edits to the same file and removes the book from the
        // collection.
        book.close(true);                                     // saves the change
        EXPECT_EQ(app.workbooks().count(), 0);
    }
    xl::Application app;
    xl::Workbook& book = app.workbooks().open(path);
    EXPECT_EQ(&app.workbooks().open(path), &book);            // already open: the same one
    EXPECT_EQ(app.workbooks().count(), 1);
    // Reading back, sheet names match without regard to case, and the defined name still points at
    // B3.
    EXPECT_EQ(app.worksheets(QStringLiteral("main")).range(QStringLiteral("B2")).value(), QVariant(QStringLiteral("保存")));
    EXPECT_EQ(app.range(QStringLiteral("年")).value(), QVariant(2024.0));
    const xl::Range c3 = app.worksheets(QStringLiteral("Main")).range(QStringLiteral("C3"));
    EXPECT_EQ(c3.value(), QVariant(QDate(2024, 4, 7)));
    EXPECT_EQ(c3.text(), QStringLiteral("2024/4/7"));
    EXPECT_EQ(c3.interior().colorIndex(), 36);
    EXPECT_EQ(c3.borders(xl::kEdgeRight).weight(), xl::kMedium);
    EXPECT_EQ(c3.borders(xl::kEdgeRight).colorIndex(), 3);
    // The border drawn around C3 is also seen as D3's left edge.
    EXPECT_EQ(c3.parent().range(QStringLiteral("D3")).borders(xl::kEdgeLeft).colorIndex(), 3);
    EXPECT_EQ(c3.columnWidth(), 4.5);
    EXPECT_TRUE(c3.parent().protectContents());
    EXPECT_TRUE(book.saved());
    // Workbooks are found by name ignoring case; index 2 with one book open gives error 9.
    EXPECT_EQ(&app.workbooks().item(QStringLiteral("SHIFT.xlsm")), &book);
    EXPECT_EQ(errorNumber([&] { app.workbooks().item(2); }), 9);

    // A second workbook of the same file name cannot open; a missing file leaves everything open.
    QTemporaryDir other;
    QFile::copy(path, other.filePath(QStringLiteral("shift.xlsm")));
    // Opening another file with the same name is refused with 1004. A missing file raises some
    // error, and the count stays at 1.
    EXPECT_EQ(errorNumber([&] { app.workbooks().open(other.filePath(QStringLiteral("shift.xlsm"))); }), 1004);
    EXPECT_NE(errorNumber([&] { app.workbooks().open(dir.filePath(QStringLiteral("missing.xlsx"))); }), 0);
    EXPECT_EQ(app.workbooks().count(), 1);

    book.worksheets(1).range(QStringLiteral("B2")).setValue(QStringLiteral("捨てる"));
    struct Closing : xl::WorkbookObserver {
        QString heard;
        void closing(xl::Workbook& b) override { heard = b.name(); }
    } closing;
    book.addObserver(&closing);
    // close(false) drops the B2 edit, and observers hear closing while the book still has the
    // file's name. Reopening reads the saved text.
    book.close(false);
    EXPECT_EQ(closing.heard, QStringLiteral("shift.xlsm"));
    xl::Workbook& again = app.workbooks().open(path);
    EXPECT_EQ(again.worksheets(1).range(QStringLiteral("B2")).value(), QVariant(QStringLiteral("保存")));
}

TEST(Application, SaveRunsAPendingManualCalculationFirst)
{
    QTemporaryDir dir;
    xl::Application app;
    xl::Workbook& book = app.workbooks().add();
    book.setRecalculation([](xl::Workbook& b) {
        b.worksheets(1).range(QStringLiteral("B1")).setValue(QStringLiteral("calculated"));
    });
    app.setCalculation(xl::kCalculationManual);
    book.worksheets(1).range(QStringLiteral("A1")).setValue(1);
    // With calculation set to manual and A1 changed, saveAs first runs the recalculation, so B1
    // holds its result afterwards.
    book.saveAs(dir.filePath(QStringLiteral("a.xlsx")));
    EXPECT_EQ(book.worksheets(1).range(QStringLiteral("B1")).value(), QVariant(QStringLiteral("calculated")));
    // Only the formats we write, and never the name of another open workbook.
    EXPECT_EQ(errorNumber([&] { book.saveAs(dir.filePath(QStringLiteral("old.xls"))); }), 1004);
    xl::Workbook& second = app.workbooks().add();
    // A.xlsx clashes with the open a.xlsx regardless of case. Both refused saves leave the names
    // unchanged.
    EXPECT_EQ(errorNumber([&] { second.saveAs(dir.filePath(QStringLiteral("A.xlsx"))); }), 1004);
    EXPECT_EQ(book.name(), QStringLiteral("a.xlsx"));
    EXPECT_EQ(second.name(), QStringLiteral("Book2"));
}

}  // namespace
