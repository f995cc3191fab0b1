/*
 * Keeps the status windows' state in file-local globals: the message splash, the progress window's
 * two bars, and the boot splash's time stamps. After each change the whole state goes to the
 * installed StatusWindows. With none installed the state is only kept, and splashState,
 * progressState and BootStepLine read it back. BootStepTime measures each stamp from the first one
 * since the last reset and pairs an "... End" label with its latest "... Start". StatusWindowPos
 * is pure arithmetic on screen and window sizes.
 */
#include "shell/status.h"

#include "platform/os/clock.h"
#include "platform/text/cp932.h"
#include "platform/text/vb.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompt.h"
#include "shell/globals.h"

#include <QCoreApplication>
#include <exception>
#include <vector>

namespace {

SplashState g_splash;
ProgressState g_progress;

struct Stamp {
    QString label;
    qint64 tick;
};
// The stamps since the last reset; the first one is time zero for every later line.
std::vector<Stamp> g_stamps;
QString g_lastLine;

}  // namespace

void resetStatusState()
{
    g_splash = SplashState{};
    g_progress = ProgressState{};
    g_stamps.clear();
    g_lastLine.clear();
    statusWindows.reset();
}

QColor VbColor(long bgr)
{
    // The low byte is red and the high byte is blue: 0x0000FF gives red and 0xFF0000 gives blue.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void DspSplash(const QString& message, long foreColor, long backColor, long hideNumber, bool force, int transparency)
{
    Q_UNUSED(transparency);  // windows stay opaque
    try {
        // Removal is checked before Sw_表示抑止, so "" removes the splash even while display is
        // suppressed.
        if (message.isEmpty()) {
            g_splash = SplashState{};
            if (StatusWindows* windows = statusWindows.ifInstalled())
                windows->splash(g_splash);
            return;
        }
        if (!force && Sw_表示抑止)
            return;
        SplashState s;
        s.loaded = true;
        s.back = QColor(192, 255, 192);
        // With foreColor 0, backColor is ignored and the pale green background stays.
        if (foreColor == 0) {
            s.fore = QColor(0, 0, 255);
        } else {
            s.fore = VbColor(foreColor);
            if (backColor != 0)
                s.back = VbColor(backColor);
        }
        // For example, a message whose LenA is 10 gives (10 + 4) * 350 = 4900 twips.
        s.widthTwips = (LenA(message) + 4) * 350;
        s.tag = QString::number(hideNumber);
        s.message = message;
        g_splash = s;
        if (StatusWindows* windows = statusWindows.ifInstalled())
            windows->splash(g_splash);
        // The windows are first given the shown state and then the removed one.
        if (hideNumber > 0) {
            g_splash = SplashState{};
            if (StatusWindows* windows = statusWindows.ifInstalled())
                windows->splash(g_splash);
        }
    } catch (const std::exception&) {
        // As MsgBox does: the boot splash goes first. The message boxes stand on these windows,
        // so the standard box is asked here directly.
        DspBootSplash(QString());
        ui::showMessage(ui::errorText(std::current_exception()), ui::vbOKOnly, QStringLiteral("DspSplash Error!"));
        QCoreApplication::processEvents();
    }
}

const SplashState& splashState()
{
    return g_splash;
}

QPoint StatusWindowPos(long placement, const QRect& screen, const QSize& window, const QPoint& current,
                       bool progressWindow)
{
    const int margin = 50;
    const int right = screen.left() + screen.width() - window.width() - margin;
    const int bottom = screen.top() + screen.height() - window.height() - margin;
    switch (placement) {
    case 0: {
        const int left = screen.left() + (screen.width() - window.width()) / 2;
        // Upper centre puts the top at 1.2/5 of the free height: a 1080 px screen and a 200 px
        // window give 880 * 1.2 / 5 = 211.
        const int top = progressWindow ? screen.top() + (screen.height() - window.height()) / 2
                                       : screen.top() + int((screen.height() - window.height()) * 1.2 / 5);
        return {left, top};
    }
    case 1: return {right, screen.top()};
    case 2: return {right, bottom};
    case 3: return {screen.left(), bottom};
    default: return current;
    }
}

void DspBootSplash(const QString& message)
{
    if (StatusWindows* windows = statusWindows.ifInstalled()) {
        windows->bootSplash(message);
        // Events are processed only when a message is shown, not when the splash is removed.
        if (!message.isEmpty())
            QCoreApplication::processEvents();
    }
}

QString BootStampText(qint64 ms, const QString& label)
{
    // Minutes and seconds only: the hours drop out, as in the boot log's usual short runs.
    const qint64 secs = ms / 1000;
    // For example, 3723456 ms gives 3723 s, that is minutes 62 % 60 = "02", seconds "03" and
    // "456", so the line reads "3,723,456 02:03.456 label".
    const QString mmss = QStringLiteral("%1:%2.%3")
                             .arg((secs / 60) % 60, 2, 10, QLatin1Char('0'))
                             .arg(secs % 60, 2, 10, QLatin1Char('0'))
                             .arg(ms % 1000, 3, 10, QLatin1Char('0'));
    return Format(double(ms), QStringLiteral("#,##0")).rightJustified(9, QLatin1Char(' ')) + QLatin1Char(' ') + mmss
        + QLatin1Char(' ') + label;
}

void BootStepTime(QString& label, bool reset)
{
    const qint64 tick = os::elapsedMs();
    // A reset, or the first stamp of the run, starts a new table under a date and time line, and
    // its own line shows 0.
    if (reset || g_stamps.empty()) {
        g_stamps.clear();
        g_stamps.push_back({label, tick});
        g_lastLine = Format(os::now(), QStringLiteral("yyyy/mm/dd hh:nn:ss"))
            + QStringLiteral(" -------\r\n") + BootStampText(0, label);
    } else {
        if (label.endsWith(QLatin1String("End"))) {
            // "Load End" becomes "Load Start". A bare "End" becomes "Start".
            const QString start = (label.chopped(3).trimmed() + QStringLiteral(" Start")).trimmed();
            // Searched from the newest stamp, so a repeated start pairs with the latest one.
            for (auto it = g_stamps.rbegin(); it != g_stamps.rend(); ++it) {
                if (it->label == start) {
                    // The caller's own label is changed through the reference, gaining the
                    // milliseconds since the matching start.
                    label += QStringLiteral("  (") + QString::number(tick - it->tick) + QLatin1Char(')');
                    break;
                }
            }
        }
        g_stamps.push_back({label, tick});
        g_lastLine = BootStampText(tick - g_stamps.front().tick, label);
    }
    if (StatusWindows* windows = statusWindows.ifInstalled(); windows && windows->bootSplashLoaded())
        windows->bootProgress(g_lastLine);
}

QString BootStepLine()
{
    return g_lastLine;
}

void showSharedProgress(const QString& name)
{
    g_progress = ProgressState{};
    g_progress.loaded = true;
    g_progress.name = name;
    if (StatusWindows* windows = statusWindows.ifInstalled())
        windows->progress(g_progress);
}

void setSharedProgress(int bar, int min, int max, int value)
{
    // A bar other than 0 or 1, or a progress window that is not shown, is ignored.
    if (bar < 0 || bar > 1 || !g_progress.loaded)
        return;
    g_progress.min[bar] = min;
    // The maximum is raised to the minimum and the value is clamped: min 0, max 100 and value 150
    // give 100.
    g_progress.max[bar] = max < min ? min : max;
    g_progress.value[bar] = qBound(min, value, g_progress.max[bar]);
    if (StatusWindows* windows = statusWindows.ifInstalled())
        windows->progress(g_progress);
}

void closeSharedProgress()
{
    g_progress = ProgressState{};
    if (StatusWindows* windows = statusWindows.ifInstalled())
        windows->progress(g_progress);
}

const ProgressState& progressState()
{
    return g_progress;
}

void ShowMsgWait(const QString& message)
{
    ui::MessageRequest r{message, ui::vbOKOnly, QStringLiteral("frmMsgWait"), ui::Kind::Notice};
    r.autoCloseMs = int(MsgWaitTime);
    const ui::Answer a = ui::ask(r);
    // Only an abort answer sets Sw_中止; a timeout or an OK leaves it as it was.
    if (a.result == ui::vbAbort)
        Sw_中止 = true;
}
