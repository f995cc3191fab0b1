#include "platform/ui/widgets/window_work.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct EndCount : ui::HandlersEndedWatcher {
    int ended = 0;
    void handlersEnded() override { ++ended; }
};

// Every way a dialog deleted on close can be asked to go while its handler is at work.
const std::vector<std::pair<const char*, std::function<void(QDialog&)>>> kWays = {
    {"close", [](QDialog& d) { d.close(); }},
    {"window manager", [](QDialog& d) {
         QCloseEvent event;
         QCoreApplication::sendEvent(&d, &event);
     }},
    {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    {"deleteLater", [](QDialog& d) { d.deleteLater(); }},
};

}  // namespace

TEST(WindowWork, AWindowAskedToGoDuringItsWorkStaysUntilTheWorkHasEnded)
{
    for (const auto& [name, way] : kWays) {
        SCOPED_TRACE(name);
        QPointer<QDialog> dialog = new QDialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        {
            const ui::WindowWork outer(dialog);
            {
                // A second handler of the same window, nested in the first.
                const ui::WindowWork inner(dialog);
                EXPECT_EQ(ui::handlersRunning(), 2);
                way(*dialog);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(ui::closeAsked(dialog));
            }
            // The first handler goes on and lets events run, as a waiting handler does: the end
            // of the nested one lets nothing go.
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(dialog);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(ui::closeAsked(dialog));
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(dialog);
        EXPECT_EQ(ui::handlersRunning(), 0);
    }
}

// The watcher is told when no handler runs any more: once for nested handlers, of one window or of
// several, and again for a later handler.
TEST(WindowWork, TheEndIsToldOnceTheOutermostHandlerHasEnded)
{
    EndCount count;
    ui::handlersEndedWatcher.install(count);
    const int& ended = count.ended;
    QWidget window;
    {
        const ui::WindowWork outer(&window);
        {
            const ui::WindowWork inner(&window);
            {
                const ui::WindowWork other(nullptr);
            }
            EXPECT_EQ(ended, 0);
        }
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(ui::handlersRunning(), 1);
    }
    EXPECT_EQ(ended, 1);
    {
        const ui::WindowWork later(nullptr);
    }
    EXPECT_EQ(ended, 2);
    ui::handlersEndedWatcher.uninstall(&count);
}

TEST(WindowWork, OutsideItsWorkAWindowClosesAtOnceAndTheEndOfTheLastHandlerIsTold)
{
    EndCount count;
    ui::handlersEndedWatcher.install(count);
    const int& ended = count.ended;
    QPointer<QDialog> dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    {
        const ui::WindowWork work(nullptr);
        EXPECT_FALSE(ui::closeAsked(dialog));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(dialog);
        EXPECT_EQ(ended, 0);
    }
    EXPECT_EQ(ended, 1);
    ui::handlersEndedWatcher.uninstall(&count);

    // Escape closes dialogs only: to another window during its work it is no close.
    QWidget window;
    window.show();
    {
        const ui::WindowWork work(&window);
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(ui::closeAsked(&window));
    }
    EXPECT_TRUE(window.isVisible());
}
