// The launcher of a work folder: makes its own folder the current directory and starts the main
// program of the folder above, then ends at once. Nothing else passes between the two programs.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

namespace {

bool haveDesktop()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform == "offscreen" || platform == "minimal")
        return false;
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// "number description", titled "エラー発生": on stderr always, in a message box on a desktop.
int fail(int argc, char* argv[], int error, const QString& detail)
{
    const QString text = QString::number(error) + QLatin1Char(' ') + QString::fromLocal8Bit(std::strerror(error));
    std::fprintf(stderr, "エラー発生: %s\n%s\n", qUtf8Printable(text), qUtf8Printable(detail));
    if (haveDesktop()) {
        QApplication app(argc, argv);
        QMessageBox::information(nullptr, QStringLiteral("エラー発生"), text + QStringLiteral("\n") + detail);
    }
    return 1;
}

// The main program shows its windows on X11 unless a platform is chosen; without a display it
// could only fail after the launcher has ended, unseen.
bool mainProgramNeedsX11()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform.isEmpty() || platform.startsWith("xcb");
}

// Whether the X server the main program would use answers (DISPLAY names it).
bool displayAnswers()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return ok;
}

// Whether the main program could open its windows on the platform QT_QPA_PLATFORM names: Qt
// ends a program it cannot start there with an abort and an English message, after the launcher
// has ended. A child of the launcher tries it first, and the launcher says it in its own words.
bool platformStarts(int argc, char* argv[])
{
    std::fflush(nullptr);
    const pid_t child = fork();
    // Not tried: the main program is started and says what it finds.
    if (child < 0)
        return true;
    if (child == 0) {
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
            if (type == QtFatalMsg)
                _exit(1);
        });
        QGuiApplication app(argc, argv);
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return true;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    // The launcher's own folder, from the running executable (no application object is needed
    // unless there is an error to show).
    const QString ownFolder = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    if (!QDir::setCurrent(ownFolder))
        return fail(argc, argv, errno ? errno : ENOENT, ownFolder);

    if (mainProgramNeedsX11() && qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "Quorvaneの起動: 画面がありません (DISPLAY が設定されていません)。"
                             "デスクトップの中から起動してください。\n");
        return 1;
    }
    if (mainProgramNeedsX11() && !displayAnswers()) {
        std::fprintf(stderr, "Quorvaneの起動: 画面 (DISPLAY=%s) に接続できません。"
                             "デスクトップの中から起動してください。\n",
                     qgetenv("DISPLAY").constData());
        return 1;
    }

    if (!mainProgramNeedsX11() && !platformStarts(argc, argv)) {
        std::fprintf(stderr, "Quorvaneの起動: 指定された画面の方式 (QT_QPA_PLATFORM=%s) ではウィンドウを開けません。"
                             "その方式のデスクトップの中から起動するか、QT_QPA_PLATFORM を外して起動してください。\n",
                     qgetenv("QT_QPA_PLATFORM").constData());
        return 1;
    }

    const QString program = QDir::cleanPath(ownFolder + QStringLiteral("/../qvmain"));
    const QByteArray programPath = QFile::encodeName(program);
    char* args[] = {const_cast<char*>("qvmain"), nullptr};
    pid_t pid = 0;
    // The child is not waited for: it is re-parented when the launcher ends.
    const int rc = posix_spawn(&pid, programPath.constData(), nullptr, nullptr, args, environ);
    if (rc != 0)
        return fail(argc, argv, rc, program);
    return 0;
}
