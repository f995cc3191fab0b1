/*
 * A gtest fixture that resets shared platform state, installs the widget layer, makes an
 * Application with one new workbook, attaches an event recorder to it, shows it and fetches its
 * SheetWindow. Helpers reach the current sheet's view: they map one-based sheet positions to model
 * indexes, select a cell, and return its editor. Teardown clears the save hooks before destroying
 * the Application.
 */
#pragma once
// A visible Application with one new workbook and its window, and a recorder of the workbook's
// events.
#include "platform/state.h"
#include "platform/ui/prompt.h"
#include "platform/xl/widgets/sheet_model.h"
#include "platform/xl/widgets/sheet_view.h"
#include "platform/xl/widgets/sheet_window.h"
#include "platform/xl/xl.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using xl::widgets::SheetView;

struct EventLog : xl::WorkbookObserver {
    QStringList changes, selections, activations;
    void sheetChange(const xl::Range& target) override { changes << target.address(); }
    void selectionChange(const xl::Range& target) override { selections << target.address(); }
    void sheetActivate(xl::Worksheet& sheet) override { activations << sheet.name(); }
};

// Counts paint events of a widget.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // Returning false lets every event, paints included, still reach the watched widget; the
        // counter only observes.
        return false;
    }
};

class SheetWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPlatformState();
        xl::widgets::install();
        xl::widgets::setProgramTitle(QStringLiteral("勤務表"));
        app = std::make_unique<xl::Application>();
        book = &app->workbooks().add();
        ws = &book->activeSheet();
        book->addObserver(&log);
        app->setVisible(true);
        window = xl::widgets::SheetWindow::of(*app);
        // The SheetWindow must exist once the Application is visible; every helper goes through
        // it.
        ASSERT_NE(window, nullptr);
        settle();
    }
    void TearDown() override
    {
        xl::widgets::setSavePermission({});
        xl::widgets::setSaveAsDialog({});
        app.reset();
        // Events posted while the Application is destroyed are processed here, before the next
        // test starts.
        settle();
    }
    static void settle()
    {
        // Three passes also run events that were posted while earlier ones were handled.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    xl::widgets::SheetView* view() const { return window->currentView(); }
    // Sheet positions are one-based and model indexes zero-based: at(3, 4), cell D3, is index(2,
    // 3).
    QModelIndex at(int row, int column) const { return view()->model()->index(row - 1, column - 1); }
    void select(int row, int column) const
    {
        view()->selectionModel()->setCurrentIndex(at(row, column), QItemSelectionModel::ClearAndSelect);
    }
    QWidget* editor() const { return view()->indexWidget(view()->currentIndex()); }

    std::unique_ptr<xl::Application> app;
    xl::Workbook* book = nullptr;
    xl::Worksheet* ws = nullptr;
    xl::widgets::SheetWindow* window = nullptr;
    EventLog log;
};
