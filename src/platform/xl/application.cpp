/*
 * Keeps each Application's workbooks and application-wide settings, and tells its registered
 * observers of changes through notify(). Workbooks holds its books as unique pointers in opening
 * order, and the last one held counts as the active workbook. Every Application joins a
 * process-wide list on construction and leaves it on destruction. Most setters notify only when
 * the value actually changes, and workbookClosing drops a closing book from the list.
 */
#include "application.h"

#include "address.h"
#include "error.h"
#include "xlsx.h"

#include <QFileInfo>

namespace xl {

namespace {

// Never destroyed: an Application held in a static object leaves the list after every
// function-local static of this file is gone.
std::vector<Application*>& liveApplications()
{
    static auto* list = new std::vector<Application*>;
    return *list;
}

Error noWorkbook()
{
    return Error(1004, QStringLiteral("開いているブックがありません。 (No workbook is open)"));
}

}  // namespace

// If this absolute path is already open, the same book is returned. If another open book has the
// new file's name (compared case-insensitively), the open is refused with error 1004.
Workbook& Workbooks::open(const QString& path, void (*accept)(const BookData& data, const QString& path))
{
    const QString full = QFileInfo(path).absoluteFilePath();
    for (auto& b : books_)
        if (b->fullName() == full)
            return *b;
    if (Workbook* same = find(QFileInfo(full).fileName()))
        throw Error(1004, QStringLiteral("同じ名前のブック \"%1\" が既に開いています。 (A workbook with this name is already open)")
                              .arg(same->name()));
    // Reading and accept both run before the book joins the list, so an exception from either
    // leaves the list as it was.
    BookData data = readWorkbookFile(full);
    if (accept)
        accept(data, full);
    books_.push_back(std::make_unique<Workbook>(app_, std::move(data), full));
    Workbook& book = *books_.back();
    app_->notify([&](ApplicationObserver* o) { o->workbooksChanged(*app_); });
    return book;
}

Workbook& Workbooks::add()
{
    QString name;
    // added_ only counts upward across calls, so numbers are never reused, and a name already held
    // by an open book is skipped.
    do
        name = QStringLiteral("Book%1").arg(++added_);
    while (find(name));
    books_.push_back(std::make_unique<Workbook>(app_, BookData{}, name));
    Workbook& book = *books_.back();
    app_->notify([&](ApplicationObserver* o) { o->workbooksChanged(*app_); });
    return book;
}

Workbook& Workbooks::item(int index)
{
    // Indexes are 1-based: item(1) is books_[0], and 0 or anything past count() throws error 9.
    if (index < 1 || index > count())
        throw Error(9, QStringLiteral("インデックスが有効範囲にありません。 (Subscript out of range: workbook %1)").arg(index));
    return *books_[size_t(index - 1)];
}

Workbook& Workbooks::item(const QString& name)
{
    if (Workbook* b = find(name))
        return *b;
    throw Error(9, QStringLiteral("インデックスが有効範囲にありません。 (Subscript out of range: no workbook \"%1\")").arg(name));
}

Workbook* Workbooks::find(const QString& name)
{
    for (auto& b : books_)
        if (b->name().compare(name, Qt::CaseInsensitive) == 0)
            return b.get();
    return nullptr;
}

Application::Application()
{
    // The application is registered before the windows hook runs, so instances() already includes
    // it inside created().
    liveApplications().push_back(this);
    if (ApplicationWindows* windows = applicationWindows.ifInstalled())
        windows->created(*this);
}

Application::~Application()
{
    // The application leaves the live list first, so observers told of its destruction no longer
    // find it in instances().
    std::erase(liveApplications(), this);
    notify([&](ApplicationObserver* o) { o->applicationDestroyed(*this); });
    observers_.clear();
    books_.books_.clear();
}

std::vector<Application*> Application::instances()
{
    return liveApplications();
}

void Application::quitAll()
{
    // instances() returns a copy, so the loop walks a fixed list. Applications that have already
    // quit are skipped.
    for (Application* app : instances())
        if (!app->hasQuit())
            app->quit();
}

Workbook* Application::activeWorkbook()
{
    // The most recently opened or added book that is still open is active. With no book open, the
    // result is nullptr.
    return books_.books_.empty() ? nullptr : books_.books_.back().get();
}

Worksheet& Application::worksheets(const QString& name)
{
    Workbook* book = activeWorkbook();
    if (!book)
        throw noWorkbook();
    return book->worksheets(name);
}

Range Application::range(const QString& reference)
{
    Workbook* book = activeWorkbook();
    if (!book)
        throw noWorkbook();
    // A sheet-qualified reference goes to that sheet. An unqualified one that parses as an area
    // goes to the active sheet, and anything else is looked up as a name: "Sheet2!A1", "B3",
    // "Total".
    const SheetRef ref = splitSheetRef(reference);
    if (!ref.sheet.isEmpty())
        return book->worksheets(ref.sheet).range(ref.rest);
    if (parseArea(ref.rest))
        return book->activeSheet().range(ref.rest);
    return book->names(ref.rest);
}

QVariant Application::run(const QString& macro)
{
    const SheetRef ref = splitSheetRef(macro);   // "book!Module.Macro" splits like "sheet!A1"
    if (ref.sheet.isEmpty()) {
        Workbook* book = activeWorkbook();
        if (!book)
            throw noWorkbook();
        return book->runMacro(ref.rest);
    }
    // The part before '!' names an open workbook, matched case-insensitively.
    Workbook* book = books_.find(ref.sheet);
    if (!book)
        throw Error(1004, QStringLiteral("マクロ '%1' を実行できません。 (Cannot run the macro: workbook \"%2\" is not open)")
                              .arg(macro, ref.sheet));
    return book->runMacro(ref.rest);
}

void Application::calculate()
{
    for (auto& b : books_.books_)
        b->calculate();
}

void Application::changed()
{
    notify([&](ApplicationObserver* o) { o->applicationChanged(*this); });
}

void Application::setVisible(bool visible)
{
    if (visible_ != visible) {
        visible_ = visible;
        changed();
    }
}

void Application::setScreenUpdating(bool on)
{
    if (screenUpdating_ != on) {
        screenUpdating_ = on;
        changed();
    }
}

void Application::setCalculation(int mode)
{
    // Only the two constants are accepted. Switching to automatic schedules every open book for
    // recalculation, and unlike most setters, this one notifies no observer.
    if (mode != kCalculationAutomatic && mode != kCalculationManual)
        throw Error(1004, QStringLiteral("Calculation の値が正しくありません。 (Calculation must be -4105 or -4135, not %1)").arg(mode));
    calculation_ = mode;
    if (mode == kCalculationAutomatic)
        for (auto& b : books_.books_)
            b->scheduleCalculation();
}

void Application::setDisplayFullScreen(bool on)
{
    if (displayFullScreen_ != on) {
        displayFullScreen_ = on;
        changed();
    }
}

void Application::setWindowState(int state)
{
    if (state != kMaximized && state != kNormal && state != kMinimized)
        throw Error(1004, QStringLiteral("WindowState の値が正しくありません。 (WindowState must be -4137, -4143 or -4140, not %1)").arg(state));
    if (windowState_ != state) {
        windowState_ = state;
        changed();
    }
}

int Application::cutCopyMode() const
{
    return copied_.active ? 1 : 0;
}

void Application::setCutCopyMode(int mode)
{
    // Only 0 clears the copied state; any other mode leaves it as it is.
    if (mode == 0)
        copied_ = Copied{};
}

void Application::setDisplayWorkbookTabs(bool on)
{
    if (displayWorkbookTabs_ != on) {
        displayWorkbookTabs_ = on;
        changed();
    }
}

void Application::setDisplayFormulaBar(bool on)
{
    if (displayFormulaBar_ != on) {
        displayFormulaBar_ = on;
        changed();
    }
}

void Application::bringToFront()
{
    notify([&](ApplicationObserver* o) { o->bringToFrontRequested(*this); });
}

void Application::cancelCellEdit()
{
    notify([&](ApplicationObserver* o) { o->cancelEditRequested(*this); });
}

void Application::quit()
{
    notify([&](ApplicationObserver* o) { o->quitting(*this); });
    // Observers hear quitting before any book closes. Books then close from the back, in reverse
    // opening order.
    while (!books_.books_.empty())
        books_.books_.back()->close(false);
    copied_ = Copied{};
    visible_ = false;
    quit_ = true;
}

void Application::addObserver(ApplicationObserver* observer)
{
    // Adding the same observer twice keeps one entry, so it is notified once per change.
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Application::removeObserver(ApplicationObserver* observer)
{
    std::erase(observers_, observer);
}

QString Application::copiedText() const
{
    return copied_.text;
}

void Application::workbookClosing(Workbook& book)
{
    auto& list = books_.books_;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& b) { return b.get() == &book; });
    if (it == list.end())
        return;
    // The book is moved out before erase and stays alive until this function returns, so the
    // caller's reference is still valid while observers are told.
    std::unique_ptr<Workbook> gone = std::move(*it);
    list.erase(it);
    notify([&](ApplicationObserver* o) { o->workbooksChanged(*this); });
}

}  // namespace xl
