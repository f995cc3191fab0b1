/*
 * Puts the shell's concrete windows behind two hooks. WindowedStatus answers the status calls with
 * one instance each of frmSplash, frmBootSplash and frmPrgB. ShellDialogs answers Custom and
 * Notice message requests with frmMsgBox and frmMsgWait, and passes every other kind to the
 * standard widget dialogs. installShellWindows registers both. The loaded… accessors let other
 * code reach whichever status window exists without creating it.
 */
#include "shell/forms/shell_windows.h"

#include "platform/ui/widgets/form_instance.h"
#include "platform/ui/widgets/message_box.h"
#include "platform/ui/widgets/screen.h"
#include "shell/forms/message_box_form.h"
#include "shell/forms/wait_message_form.h"
#include "shell/forms/small_forms.h"
#include "shell/globals.h"
#include "shell/status.h"

#include <QApplication>
#include <QLabel>

namespace {

DefaultInstance<frmSplash> g_splash;
DefaultInstance<frmBootSplash> g_boot;
DefaultInstance<frmPrgB> g_prgB;

class WindowedStatus : public StatusWindows {
public:
    void splash(const SplashState& s) override
    {
        // One window for every message: an empty one only hides it, so that no caller still
        // drawing it (a message shown while another was being drawn) finds it gone.
        if (s.loaded) {
            g_splash.get().apply(s);
        } else if (frmSplash* f = g_splash.loaded(); f && f->isVisible()) {
            f->hide();
            ui::flushClosedWindow();
        }
    }
    void bootSplash(const QString& message) override
    {
        if (message.isEmpty()) {
            g_boot.unload();
            return;
        }
        // The unload on unloadRequested is connected only when this call made the window, so each
        // instance gets that connection once.
        const bool fresh = !g_boot.loaded();
        frmBootSplash& f = g_boot.get();
        if (fresh)
            QObject::connect(&f, &frmBootSplash::unloadRequested, &f, [] { g_boot.unload(); });
        centreOnScreen(&f);
        f.lblMsg->setText(message);
        f.show();
    }
    bool bootSplashLoaded() const override { return g_boot.loaded() != nullptr; }
    void bootProgress(const QString& line) override
    {
        // Only the last line is shown: "a\r\nb" gives "b", and a text without CRLF is shown whole.
        // Nothing happens while no boot splash is loaded.
        if (frmBootSplash* f = g_boot.loaded())
            f->lblProgress->setText(line.section(QStringLiteral("\r\n"), -1));
    }
    void progress(const ProgressState& s) override
    {
        if (!s.loaded) {
            g_prgB.unload();
            return;
        }
        g_prgB.get().apply(s);
    }
};

// The parent for the message windows is the active modal dialog when one is open, so the new box
// stacks over it; otherwise it is the active window, which may be nullptr.
QWidget* activeParent()
{
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

// The standard windows and the program's own: frmMsgBox for MyMsgBox, frmMsgWait for ShowMsgWait.
class ShellDialogs : public ui::WidgetDialogs {
public:
    std::optional<ui::Answer> answer(const ui::MessageRequest& r) override
    {
        switch (r.kind) {
        case ui::Kind::Custom: {
            QString caption;
            {
                // The box lives in its own block so that it is destroyed before the closed window
                // is flushed. The answer carries code 0 and the caption of the pressed button.
                frmMsgBox box(r.record, r.width, r.height, activeParent());
                box.exec();
                caption = box.pressedCaption();
            }
            ui::flushClosedWindow();
            return ui::Answer{0, caption};
        }
        case ui::Kind::Notice: {
            int result = 0;
            {
                frmMsgWait box(activeParent());
                box.lblMsg->setText(r.prompt);
                // exec() gives frmMsgWait's done() code: 0 when the countdown runs out, 3 after
                // the stop button.
                result = box.exec();
            }
            ui::flushClosedWindow();
            return ui::Answer{result, {}};
        }
        default: return WidgetDialogs::answer(r);
        }
    }
};

}  // namespace

frmSplash* loadedSplash()
{
    return g_splash.loaded();
}

frmBootSplash* loadedBootSplash()
{
    return g_boot.loaded();
}

frmPrgB* loadedPrgB()
{
    return g_prgB.loaded();
}

void installShellWindows()
{
    static ShellDialogs dialogs;
    ui::installWidgetDialogs(dialogs);
    static WindowedStatus status;
    statusWindows.install(status);
}
