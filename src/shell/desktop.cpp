#include "shell/desktop.h"

#include "platform/os/settings_store.h"
#include "platform/ui/prompt.h"
#include "shell/globals.h"
#include "shell/msg_box.h"
#include "shell/mymod.h"

#include <QApplicationStateChangeEvent>
#include <QClipboard>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QSysInfo>
#include <QWindow>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace {

std::function<bool(const QUrl&)> g_opener;
std::function<bool()> g_probe;

QClipboard* clipboard()
{
    // Without a window system (command-line tools, core tests) there is no clipboard at all.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// One clipboard call tried up to 10 times, 100 ms apart with events running.
template <class F>
bool clipRetry(F call)
{
    QClipboard* cb = clipboard();
    if (!cb)
        return false;
    for (int attempt = 1; attempt <= 10; ++attempt) {
        if (call(cb))
            return true;
        WaitMs(100);
    }
    return false;
}

}  // namespace

QString ClipGetText()
{
    QString text;
    clipRetry([&](QClipboard* cb) {
        text = cb->text();
        return true;
    });
    return text;
}

void ClipSetText(const QString& text)
{
    clipRetry([&](QClipboard* cb) {
        cb->setText(text);
        return cb->text() == text;
    });
}

void ClipClear()
{
    clipRetry([](QClipboard* cb) {
        cb->clear();
        return cb->text().isEmpty();
    });
}

void setShellOpener(std::function<bool(const QUrl&)> opener)
{
    g_opener = std::move(opener);
}

namespace {

// What could not be opened and where it is, so that the user can open it some other way.
void showOpenFailure(const QString& what, const QString& where)
{
    // The opener does not say why it failed, so no cause is guessed here.
    MsgBox(what + QStringLiteral("を開けませんでした。\n") + where + QStringLiteral("\n\n")
               + QStringLiteral("上の場所を、ファイルマネージャやブラウザから開いてください。"),
           ui::vbOKOnly | ui::vbExclamation, stAppTitle);
}

// xdg-open without a desktop of its own turns a file address into a path and drops the section,
// so the browser would show the page from its top. It gets a small page of ours instead that
// forwards to the section. The page stays in our cache folder, named after its address, so that a
// browser that starts late still finds it and two sections opened at once do not share one.
// "" when it cannot be written.
QString sectionForwarder(const QUrl& url)
{
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                      + QStringLiteral("/Quorvane/help"));
    if (!folder.mkpath(QStringLiteral(".")))
        return {};
    const QByteArray address = url.toEncoded(QUrl::FullyEncoded);
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(address, QCryptographicHash::Sha256).toHex().left(32))
        + QStringLiteral(".html");
    // The encoded address holds no quote, space or angle bracket; "&" is the one to escape.
    const QString href = QString::fromLatin1(address).toHtmlEscaped();
    const QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
                                        "<meta http-equiv=\"refresh\" content=\"0; url=%1\">\n"
                                        "<title>ヘルプ</title>\n</head>\n"
                                        "<body><p><a href=\"%1\">ヘルプのページへ</a></p></body>\n</html>\n")
                             .arg(href);
    QSaveFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0 || !file.commit())
        return {};
    return file.fileName();
}

// The opener is started in a session of its own and let go: it may wait for the browser it
// started, and the program's end must neither wait for it nor take it down. Its failure (no
// program for the file) is said when it ends while the program runs; the kernel says when
// through a process file descriptor.
void desktopOpen(const QUrl& url, const QString& what, const QString& where)
{
    QString target = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    if (url.isLocalFile() && url.hasFragment()) {
        // Unwritable cache: the address still opens the page, if only at its top.
        target = sectionForwarder(url);
        if (target.isEmpty())
            target = url.toString(QUrl::FullyEncoded);
    }
    const QByteArray argument = QFile::encodeName(target);
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(argument.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        showOpenFailure(what, where);
        return;
    }
    // By number: the C library's header of this call cannot be used from C++ here.
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    // A kernel without process descriptors: the opener goes unwatched, as a desktop would start it.
    if (pidfd < 0)
        return;
    auto* ended = new QSocketNotifier(pidfd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(ended, &QSocketNotifier::activated, ended, [ended, pid, pidfd, what, where] {
        ended->setEnabled(false);
        ended->deleteLater();
        int status = 0;
        const bool reaped = waitpid(pid, &status, WNOHANG) == pid;
        ::close(pidfd);
        if (!reaped || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            showOpenFailure(what, where);
    });
}

}  // namespace

void ShellOpen(const QString& target, const QString& what)
{
    if (target.isEmpty())
        return;
    QUrl url = QUrl(target, QUrl::StrictMode);
    // A path (with "\" from the workbook or Windows habits) is a local file; an address keeps its scheme.
    if (!url.isValid() || url.scheme().size() <= 1)
        url = QUrl::fromLocalFile(
            QFileInfo(QString(target).replace(QLatin1Char('\\'), QLatin1Char('/'))).absoluteFilePath());
    const QString where = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    QString name = what;
    if (name.isEmpty())
        name = !url.isLocalFile() ? QStringLiteral("ページ")
             : QFileInfo(url.toLocalFile()).isDir() ? QStringLiteral("フォルダ") : QStringLiteral("ファイル");
    // The desktop's opener would blame a missing program for a path that is not there.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        MsgBox(name + QStringLiteral("がありません。\n") + where, ui::vbOKOnly | ui::vbExclamation, stAppTitle);
        return;
    }
    if (!g_opener) {
        desktopOpen(url, name, where);
        return;
    }
    if (!g_opener(url))
        showOpenFailure(name, where);
}

QString BrowseForFolder(QObject* owner, const QString& title, const QString& startFolder)
{
    return ui::browseFolder(title, startFolder, owner);
}

QString HelpBaseUrl()
{
    const QSettings settings(QDir(os::configFolder()).filePath(QStringLiteral("Quorvane.ini")), QSettings::IniFormat);
    QString base = settings.value(QStringLiteral("help/base")).toString().trimmed();
    // The pages shipped in the program folder, beside parts/.
    if (base.isEmpty())
        base = QStringLiteral("help/Help_qvmain");
    // Anything but an address with a scheme is a folder on this machine: "~" is the home folder,
    // and a relative folder lies below the program folder, as the shipped pages do. The address
    // is passed on fully encoded: a folder name may hold a space, "#", "%" or any letter.
    const QUrl address(base);
    if (address.isValid() && address.scheme().size() > 1) {
        base = address.toString(QUrl::FullyEncoded);
    } else {
        if (base == QStringLiteral("~") || base.startsWith(QStringLiteral("~/")))
            base = QDir::homePath() + base.mid(1);
        base = QUrl::fromLocalFile(QDir::cleanPath(QDir(AppPath).absoluteFilePath(base))).toString(QUrl::FullyEncoded);
    }
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

QString HelpUrl(const QString& page)
{
    // "/output/..." is below the base too, not at the site's root.
    QString p = page;
    while (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    return QUrl(HelpBaseUrl(), QUrl::StrictMode).resolved(QUrl(p)).toString(QUrl::FullyEncoded);
}

void setOnlineProbe(std::function<bool()> probe)
{
    g_probe = std::move(probe);
}

bool HasDefaultRoute(const QByteArray& ipv4Routes, const QByteArray& ipv6Routes)
{
    constexpr uint kUp = 0x0001;
    constexpr uint kReject = 0x0200;
    const auto usable = [](const QByteArray& iface, const QByteArray& flags) {
        bool ok = false;
        const uint f = flags.toUInt(&ok, 16);
        return ok && (f & kUp) && !(f & kReject) && iface != "lo";
    };
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...; the first line names the fields.
    const QList<QByteArray> v4 = ipv4Routes.split('\n');
    for (qsizetype i = 1; i < v4.size(); ++i) {
        const QList<QByteArray> f = v4[i].simplified().split(' ');
        if (f.size() >= 8 && f[1] == "00000000" && f[7] == "00000000" && usable(f[0], f[3]))
            return true;
    }
    // Destination, its prefix length, source, its prefix length, next hop, metric, use counts,
    // flags, interface; no header.
    for (const QByteArray& line : ipv6Routes.split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 10 && f[1] == "00" && f[0] == QByteArray(32, '0') && usable(f[9], f[8]))
            return true;
    }
    return false;
}

bool IsOnline()
{
    const auto read = [](const char* path) {
        QFile f(QString::fromLatin1(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    return HasDefaultRoute(read("/proc/net/route"), read("/proc/net/ipv6_route"));
}

namespace {

// A window that stays on top (the main window, 開始条件設定, 保存/読込) would hide the browser's
// page from the user who asked for it. Such windows leave the topmost band and go below while the
// page opens, and come back to it once the user has been in another program (the browser) and
// returns to this one.
class SteppedBack : public QObject {
public:
    explicit SteppedBack(QList<QPointer<QWindow>> windows, QObject* app) : QObject(app), windows_(std::move(windows))
    {
        app->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent() || event->type() != QEvent::ApplicationStateChange)
            return false;
        if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive) {
            away_ = true;
        } else if (away_) {
            for (const QPointer<QWindow>& window : std::exchange(windows_, {}))
                if (window)
                    window->setFlag(Qt::WindowStaysOnTopHint, true);
            deleteLater();
        }
        return false;
    }

private:
    QList<QPointer<QWindow>> windows_;
    bool away_ = false;
};

void stepBackForPage()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    QList<QPointer<QWindow>> stepped;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->flags().testFlag(Qt::WindowStaysOnTopHint)) {
            window->setFlag(Qt::WindowStaysOnTopHint, false);
            window->lower();
            stepped << window;
        }
    if (!stepped.isEmpty())
        new SteppedBack(std::move(stepped), app);
}

}  // namespace

void WebHelp(const QString& url, const QString& offlineText, const QString& offlineTitle)
{
    const QString page = QUrl(url).isRelative() ? HelpUrl(url) : url;
    // Pages on this machine need no connection; only a help site elsewhere does.
    if (QUrl(page).isLocalFile() || (g_probe ? g_probe() : IsOnline())) {
        stepBackForPage();
        ShellOpen(page, QStringLiteral("ヘルプのページ"));
        return;
    }
    if (!offlineText.isEmpty())
        MsgBox(QString(offlineText).replace(QStringLiteral("\\n"), QStringLiteral("\r\n")), ui::vbOKOnly,
               offlineTitle.isEmpty() ? stAppTitle : offlineTitle);
    else
        MsgBox(QStringLiteral("インターネットに接続されていないようです。"), ui::vbOKOnly,
               QStringLiteral("オンラインヘルプ不可"));
}

QString SpecialFolderName(QString& path)
{
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    const struct {
        int id;
        const char16_t* name;
    } names[] = {{16, u"デスクトップ"}, {5, u"マイドキュメント"}, {38, u"プログラムフォルダ"}, {46, u"共有ドキュメント"}};
    for (const auto& n : names) {
        QString folder = GetFolderPath(n.id);
        if (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        if (!folder.isEmpty() && QString::compare(folder, path, Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(n.name);
    }
    return {};
}

QString GetFolderPath(int id)
{
    switch (id) {
    case 16: return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case 5: return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case 38: {
        QDir dir(QCoreApplication::applicationDirPath());
        return dir.cdUp() ? dir.path() : QString();
    }
    case 46: return QStandardPaths::writableLocation(QStandardPaths::PublicShareLocation);
    default: return {};
    }
}

QString SpecialFolderPath(int number)
{
    return number == 2 ? QDir::tempPath() : QString();
}

QString SpecialFolderPath(const QString& name)
{
    const struct {
        const char* name;
        QStandardPaths::StandardLocation where;
    } map[] = {{"Desktop", QStandardPaths::DesktopLocation},   {"MyDocuments", QStandardPaths::DocumentsLocation},
               {"Templates", QStandardPaths::TemplatesLocation}, {"Fonts", QStandardPaths::FontsLocation},
               {"AppData", QStandardPaths::GenericDataLocation}, {"Programs", QStandardPaths::ApplicationsLocation}};
    for (const auto& m : map)
        if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
            return QStandardPaths::writableLocation(m.where);
    return {};
}

bool IsWow64()
{
    return false;
}

QString GetOSVersion()
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?")).match(QSysInfo::kernelVersion());
    if (!m.hasMatch())
        return QSysInfo::kernelVersion();
    return m.captured(1) + QLatin1Char('.') + m.captured(2) + QLatin1Char(' ')
        + (m.captured(3).isEmpty() ? QStringLiteral("0") : m.captured(3));
}
