// A windowed program reduced to opening one file through the desktop and ending at once, for the
// test that the program's end does not hang on the desktop's opener.
//   <probe> <file>
#include "platform/ui/widgets/message_box.h"
#include "shell/desktop.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    ui::WidgetDialogs dialogs;
    ui::installWidgetDialogs(dialogs);
    ShellOpen(QString::fromLocal8Bit(argv[1]), QStringLiteral("ログファイル"));
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
