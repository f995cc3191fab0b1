// The whole program as qvmain runs it, windows and event loop included: closed with 閉じる, it
// ends by itself.
#include "program_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

using WholeProgram = ProgramTest;

// The rounds of the event loop a closed program is given to end; a program that does not end by
// itself is then left with this code.
constexpr int kRounds = 1000;
constexpr int kNotEnded = 99;

TEST_F(WholeProgram, ClosedItLeavesItsEventLoop)
{
    bool closed = false;
    int rounds = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, qApp, [&] {
        if (!closed) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* main = dynamic_cast<frm勤務管理*>(w); main && main->isVisible() && main->isEnabled()) {
                    closed = true;
                    main->cmd閉じる->click();
                    return;
                }
        }
        if (++rounds >= kRounds)
            QCoreApplication::exit(kNotEnded);
    });
    tick.start(5);

    const int code = runProgramAfterReset(AppPath);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(AppEnded);
    EXPECT_EQ(code, 0);
    EXPECT_LT(rounds, kRounds);
    EXPECT_TRUE(ui::shownMessages().empty()) << ui::shownMessages().front().prompt.toStdString();
}

}  // namespace
