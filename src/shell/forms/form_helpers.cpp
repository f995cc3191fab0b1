/*
 * Runs the program's event handlers and drives its own forms and controls. Button clicks and timer
 * ticks reach RunHandler, which skips all work once AppEnded is set and otherwise holds a
 * ui::WindowWork on the handler's top-level window while runGuarded runs the handler. Forms are
 * shown and then waited for in one of two ways: by polling their visibility in 100 ms steps, or in
 * a nested event loop that ends when the form is destroyed. Key helpers turn key codes into Qt key
 * events posted to the focused widget, and the list helpers fill, widen and search list and combo
 * boxes.
 */
#include "shell/forms/form_helpers.h"

#include "platform/os/clock.h"
#include "platform/ui/widgets/screen.h"
#include "platform/ui/widgets/window_work.h"
#include "shell/lifecycle.h"
#include "shell/msg_box.h"
#include "shell/mymod.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>

namespace {

// Divides 1440 twips per inch by the screen's logical dpi, truncated and at least 1. For example
// 96 dpi gives 15, 120 gives 12 and 144 gives 10. With no screen, 96 dpi is assumed; a dpi of zero
// or less gives 15.
int twipsPerPixel(const QWidget* w, bool x)
{
    const QScreen* s = screenFor(w);
    const double dpi = s ? (x ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY()) : 96.0;
    return dpi > 0 ? qMax(1, int(1440 / dpi)) : 15;
}

// Digits and capital letters map by their character code, so 'C' (67) becomes Key_A + 2, and
// 112..123 become F1..F12. Any code not listed becomes Key_unknown.
Qt::Key qtKey(int vk)
{
    if (vk >= '0' && vk <= '9')
        return Qt::Key(Qt::Key_0 + (vk - '0'));
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key(Qt::Key_A + (vk - 'A'));
    if (vk >= 112 && vk <= 123)
        return Qt::Key(Qt::Key_F1 + (vk - 112));
    switch (vk) {
    case 8: return Qt::Key_Backspace;
    case 9: return Qt::Key_Tab;
    case 13: return Qt::Key_Return;
    case 16: return Qt::Key_Shift;
    case 17: return Qt::Key_Control;
    case 18: return Qt::Key_Alt;
    case 27: return Qt::Key_Escape;
    case 32: return Qt::Key_Space;
    case 33: return Qt::Key_PageUp;
    case 34: return Qt::Key_PageDown;
    case 35: return Qt::Key_End;
    case 36: return Qt::Key_Home;
    case 37: return Qt::Key_Left;
    case 38: return Qt::Key_Up;
    case 39: return Qt::Key_Right;
    case 40: return Qt::Key_Down;
    case 45: return Qt::Key_Insert;
    case 46: return Qt::Key_Delete;
    default: return Qt::Key_unknown;
    }
}

// The event is posted, so it arrives only after the caller returns to the event loop. It carries
// no modifiers and no text, and with no focused widget the key is dropped.
void sendKey(int vk, bool up)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    QApplication::postEvent(target, new QKeyEvent(up ? QEvent::KeyRelease : QEvent::KeyPress, qtKey(vk), Qt::NoModifier));
}

}  // namespace

void RunHandler(const std::function<void()>& handler, QWidget* window, const QString& title)
{
    if (AppEnded)
        return;
    const ui::WindowWork work(window ? window->window() : nullptr);
    runGuarded(handler, title);
}

void OnClick(QAbstractButton* button, QObject* context, std::function<void()> handler)
{
    // Connecting through context ends the connection when context is destroyed; the handler is
    // held by copy in the lambda.
    QObject::connect(button, &QAbstractButton::clicked, context, [button, handler] { RunHandler(handler, button); });
}

void OnTimeout(QTimer* timer, QObject* context, std::function<void()> handler)
{
    // A context that is not a widget gives a null window, so the tick then runs without any window
    // work.
    QWidget* window = qobject_cast<QWidget*>(context);
    QObject::connect(timer, &QTimer::timeout, context, [window, handler] { RunHandler(handler, window); });
}

int TwipsPerPixelX(const QWidget* w)
{
    return twipsPerPixel(w, true);
}

int TwipsPerPixelY(const QWidget* w)
{
    return twipsPerPixel(w, false);
}

void LoadObj(QWidget* form)
{
    if (form)
        form->show();
}

void UnloadObj(QWidget* form)
{
    if (!form)
        return;
    form->close();
    form->deleteLater();
}

void ShowWaitVisible(QWidget* form)
{
    if (!form)
        return;
    // The QPointer makes deleting the form during the wait end the loop, instead of reading a
    // destroyed widget.
    QPointer<QWidget> p(form);
    form->show();
    while (p && p->isVisible()) {
        QCoreApplication::processEvents();
        os::sleepMs(100);
    }
}

void ShowWaitClose(QWidget* form)
{
    if (!form)
        return;
    QPointer<QWidget> p(form);
    // With WA_DeleteOnClose, closing the form destroys it, and destroyed quits the loop.
    form->setAttribute(Qt::WA_DeleteOnClose);
    QEventLoop loop;
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    // If show already destroyed the form, destroyed has fired before exec, so the loop would never
    // quit; it is skipped.
    if (p)
        loop.exec();
}

namespace {

// The topmost band entered or left without re-creating the window: setWindowFlags destroys a
// shown window and makes a new one (a blink, and the window misses what happens meanwhile), so
// a created window gets the flag through its QWindow, which tells the window system in place.
void setStaysOnTop(QWidget* form, bool on)
{
    Qt::WindowFlags flags = form->windowFlags();
    // Nothing is done when the flag already has the wanted value, so the window is not touched.
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    if (QWindow* window = form->windowHandle()) {
        // overrideWindowFlags only updates the widget's stored flags, so windowFlags() stays
        // consistent with what the QWindow was told.
        form->overrideWindowFlags(flags);
        window->setFlags(flags);
    } else {
        form->setWindowFlags(flags);
    }
}

}  // namespace

void FormTopMost(QWidget* form, bool toBottom)
{
    if (!form)
        return;
    setStaysOnTop(form, !toBottom);
    if (toBottom)
        form->lower();
}

void FormNoTopMost(QWidget* form)
{
    if (form)
        setStaysOnTop(form, false);
}

QString GetClsName(const QWidget* w)
{
    return w ? QString::fromLatin1(w->metaObject()->className()) : QString();
}

void SetFocusCursor(QWidget* control, bool moveCursor)
{
    if (!control)
        return;
    control->setFocus();
    if (moveCursor && control->isVisible())
        QCursor::setPos(control->mapToGlobal(control->rect().center()));
}

QString FindWinSearchText(const QString& name)
{
    // For example "report.xls" gives "report", "data.mdb" gives "Microsoft Access", and a name
    // without a dot is returned as it is. The "mdb" test is case-sensitive.
    if (!name.contains(QLatin1Char('.')))
        return name;
    if (name.endsWith(QLatin1String("mdb")))
        return QStringLiteral("Microsoft Access");
    return name.left(name.indexOf(QLatin1Char('.')));
}

QWidget* FindWinByTitle(const QString& name)
{
    const QString search = FindWinSearchText(name);
    QWidget* found = nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        const QString title = w->windowTitle();
        if (!title.contains(search))
            continue;
        found = w;
        // A title that contains the search text and has the same length equals it, so the search
        // stops there; otherwise later matches replace earlier ones.
        if (title.size() == search.size())
            break;
    }
    return found;
}

void KeyDown(int vk)
{
    sendKey(vk, false);
}

void KeyUp(int vk)
{
    sendKey(vk, true);
}

void KeyPress(int vk)
{
    KeyDown(vk);
    DoWait(100);
    KeyUp(vk);
}

void KeyEsc()
{
    KeyPress(27);
}

void SendKeys(int count, const int* codes, const int* upFlags)
{
    // Both arrays need count entries; a flag above 0 sends a release, and 0 or less sends a press.
    for (int i = 0; i < count; ++i)
        sendKey(codes[i], upFlags[i] > 0);
}

void ComboSetList(QComboBox* box, const QString& text)
{
    if (!box)
        return;
    // Drawing is held off while the box is refilled. For example "a\r\nb\r\n" gives three items:
    // "a", "b" and an empty one.
    box->setUpdatesEnabled(false);
    box->clear();
    if (!text.isEmpty())
        box->addItems(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n')));
    box->setUpdatesEnabled(true);
}

void SetRedraw(QWidget* w, bool on)
{
    if (w)
        w->setUpdatesEnabled(on);
}

void ListHScroll(QListWidget* list, long factor)
{
    if (!list)
        return;
    // For example a list 200 pixels wide with factor 2 gives items 600 pixels wide, which makes
    // the horizontal bar appear.
    const int extent = int(std::lround(list->width() * 1.5 * double(factor)));
    const int h = list->fontMetrics().height() + 2;
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSizeHint(QSize(extent, h));
}

int ListFindIdx(const QListWidget* list, const QString& text)
{
    if (!list)
        return 0;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            return i;
    // A missing text also gives 0, the same as a match on the first item.
    return 0;
}

int ListFindIdx(const QComboBox* box, const QString& text)
{
    if (!box)
        return 0;
    const int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // findText gives -1 when nothing matches; both -1 and 0 become 0.
    return i > 0 ? i : 0;
}
