#pragma once
// Every way a user can ask a window to go while one of its handlers waits (a question, a pause
// that lets events run): its close box, the window manager, and Escape for a dialog.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

using CloseWays = std::vector<std::pair<const char*, std::function<void(QWidget&)>>>;

inline CloseWays closeWays(bool dialog)
{
    CloseWays ways = {
        {"close box", [](QWidget& w) { w.close(); }},
        {"window manager",
         [](QWidget& w) {
             QCloseEvent event;
             QCoreApplication::sendEvent(&w, &event);
         }},
    };
    if (dialog)
        ways.emplace_back("Escape", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); });
    return ways;
}
