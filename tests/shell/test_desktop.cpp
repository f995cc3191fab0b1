/*
 * Tests the shell helpers that open help pages, files, addresses and folders, and the system
 * questions beside them, without a real desktop. ShellTest installs a recording opener that fails
 * for any address containing "fail", so a test can read both what would have been opened and which
 * messages the ui layer recorded. The fixture resets shell state before and after each test. Tests
 * of the real path set the opener to nullptr and put a shell script named xdg-open first on PATH.
 * That script writes what it was given to a file, and eventually() runs the event loop until the
 * file appears. The forwarding-page helpers read back the HTML page the shell writes, so a browser
 * given only a path can be checked to still reach the section.
 */
#include "help_base.h"
#include "platform/ui/prompt.h"
#include "shell/globals.h"
#include "shell/desktop.h"
#include "shell/state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>
#include <functional>
#include <signal.h>
#include <gtest/gtest.h>

namespace {

class ShellTest : public ::testing::Test {
protected:
    // Clears shell state left by an earlier test, then installs an opener that records each URL
    // and reports failure only when the address contains "fail", so a failure can be provoked by a
    // file or host name.
    void SetUp() override
    {
        resetShellState();
        opened.clear();
        setShellOpener([this](const QUrl& u) {
            opened << u;
            return !u.toString().contains(QLatin1String("fail"));
        });
    }
    // Removes both hooks before the reset, so no later test runs with this fixture's lambda, which
    // captures this.
    void TearDown() override
    {
        setShellOpener(nullptr);
        setOnlineProbe(nullptr);
        resetShellState();
    }
    // Every URL handed to the recording opener, in call order; tests index it to match their
    // calls.
    QList<QUrl> opened;
};

// Lets the event loop run until done() holds; false when it still does not after a great many
// rounds.
bool eventually(const std::function<bool()>& done)
{
    // 6000 rounds of 10 ms give about a minute before giving up; each wait lets queued events and
    // finished processes be delivered.
    for (int round = 0; round < 6000; ++round) {
        if (done())
            return true;
        QTest::qWait(10);
    }
    // One last check after the final wait, so a condition met during it still counts.
    return done();
}

// An executable shell script in folder.
void writeScript(const QString& path, const QByteArray& text)
{
    QFile script(path);
    // The shebang is prepended here, so text holds only the script body; an ASSERT in a void
    // helper returns from this function only, not from the test.
    ASSERT_TRUE(script.open(QIODevice::WriteOnly) && script.write("#!/bin/sh\n" + text) > 0);
    script.close();
    // Only the owner's execute bit is added, which is enough for a PATH lookup by the same user.
    script.setPermissions(script.permissions() | QFile::ExeOwner);
}

QString readAll(const QString& path)
{
    QFile f(path);
    // Trimmed, so a trailing newline from printf or echo does not enter a path or ID read back; an
    // unreadable file gives an empty string.
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed() : QString();
}

// Where the pages that forward to a help section are written.
QString forwardingFolder()
{
    // The script in the failing-opener test accepts only .html files below this folder, so the two
    // must agree.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Quorvane/help");
}

// The address a forwarding page sends the browser to.
QString forwardedTo(const QString& page)
{
    QFile f(page);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Takes the target of a zero-second meta refresh; only this exact attribute form matches, and
    // any other page gives an empty string.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("http-equiv=\"refresh\" content=\"0; url=([^\"]*)\""))
                                          .match(QString::fromUtf8(f.readAll()));
    // Only &amp; is undone here, which the ampersand in a folder name needs; the escaping test
    // decodes the other references itself.
    return m.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The program folder at that path becomes AppPath, with an empty help page of 開始条件設定.
QString helpPageUnder(const QString& program)
{
    // The page lies below help/Help_qvmain, the folder that bare page names such as
    // kaisi-joken/index.htm resolve against.
    const QString page = program + QStringLiteral("/help/Help_qvmain/kaisi-joken/index.htm");
    EXPECT_TRUE(QDir().mkpath(QFileInfo(page).path()));
    // Opening for writing creates the empty file, and the temporary QFile closes it at once.
    EXPECT_TRUE(QFile(page).open(QIODevice::WriteOnly));
    // Sets the global AppPath as a side effect, so later WebHelp calls in the same test resolve
    // against this folder.
    AppPath = program;
    return page;
}

}  // namespace

TEST_F(ShellTest, WebHelpOfflineShowsTheCallersTextOrTheStandardNotice)
{
    // The base is a web address held for this scope, so WebHelp asks the online probe before
    // opening anything.
    const HelpBaseSetting site(QStringLiteral("https://help.example/qv/"));
    setOnlineProbe([] { return false; });
    // The caller's text holds a literal backslash followed by n, and the shown prompt must carry
    // CR LF in its place.
    WebHelp(HelpUrl(QStringLiteral("index.html")), QStringLiteral("接続できません\\n後で試してください"),
            QStringLiteral("ヘルプ"));
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    EXPECT_EQ(ui::shownMessages()[0].prompt, QStringLiteral("接続できません\r\n後で試してください"));
    EXPECT_EQ(ui::shownMessages()[0].title, QStringLiteral("ヘルプ"));

    // With no text or title from the caller, the standard notice and title are shown instead;
    // neither call reaches the opener.
    WebHelp(QStringLiteral("index.html"));
    EXPECT_EQ(ui::shownMessages()[1].prompt, QStringLiteral("インターネットに接続されていないようです。"));
    EXPECT_EQ(ui::shownMessages()[1].title, QStringLiteral("オンラインヘルプ不可"));
    EXPECT_TRUE(opened.isEmpty());
}

// Online means a way out: a default route through an interface other than the loopback. The
// loopback's unreachable IPv6 default and a LAN route alone are no connection.
TEST(OnlineCheck, OnlyADefaultRouteOutCounts)
{
    // Rows in the layout of /proc/net/route and /proc/net/ipv6_route: a tab-separated IPv4 table
    // with a header, and an IPv6 table with no header and the interface last.
    const QByteArray v4Header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const QByteArray lan = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
    const QByteArray v4Default = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    const QByteArray v6Unreachable = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                     "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
    const QByteArray v6Default = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                 "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";
    const QByteArray v6Link = "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
                              "00000000000000000000000000000000 00000100 00000002 00000000 00000001     eth0\n";
    // A LAN route, a loopback default and empty tables give no connection; one default route out,
    // in either table, is enough.
    EXPECT_FALSE(HasDefaultRoute(v4Header + lan, v6Unreachable + v6Link));
    EXPECT_FALSE(HasDefaultRoute({}, {}));
    EXPECT_TRUE(HasDefaultRoute(v4Header + lan + v4Default, v6Unreachable));
    EXPECT_TRUE(HasDefaultRoute(v4Header + lan, v6Link + v6Default));
    // A default route that is down does not count.
    EXPECT_FALSE(HasDefaultRoute(v4Header + QByteArray(v4Default).replace("\t0003\t", "\t0002\t"), {}));
}

// The help's base is read from the program's own configuration folder, wherever that is now.
TEST_F(ShellTest, TheHelpBaseComesFromTheConfigurationFolder)
{
    // The shipped base is read before any configuration file exists, to compare against once the
    // file is removed again.
    const QString shipped = HelpBaseUrl();
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    // Puts XDG_CONFIG_HOME back on every exit from the test, including an early return from a
    // failed ASSERT.
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", before); });
    QTemporaryDir config;
    // Points the configuration folder at the temporary one, where the help base is then looked
    // for.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("Quorvane")));
    QFile ini(config.filePath(QStringLiteral("Quorvane/Quorvane.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[help]\nbase=https://help.example/qv\n");
    ini.close();
    // A trailing slash is added to the configured base. Once the file is removed, the shipped base
    // comes back, so the value is read again on each call.
    EXPECT_EQ(HelpBaseUrl(), QStringLiteral("https://help.example/qv/"));
    ASSERT_TRUE(ini.remove());
    EXPECT_EQ(HelpBaseUrl(), shipped);
}

TEST_F(ShellTest, WebHelpOnlineOpensThePageBelowTheBase)
{
    // The base lacks its trailing slash, and each address below must still join under it.
    const HelpBaseSetting site(QStringLiteral("https://help.example/qv"));
    setOnlineProbe([] { return true; });
    // A leading slash stays below the base, "../" climbs one folder above it, and a full address
    // is used as it stands.
    WebHelp(QStringLiteral("/output/index.html#ex_6"));
    WebHelp(QStringLiteral("../Faq/index.html"));
    WebHelp(QStringLiteral("https://other.example/page.html"));
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("https://help.example/qv/output/index.html#ex_6"));
    EXPECT_EQ(opened[1].toString(), QStringLiteral("https://help.example/Faq/index.html"));
    EXPECT_EQ(opened[2].toString(), QStringLiteral("https://other.example/page.html"));
    EXPECT_TRUE(ui::shownMessages().empty());
}

// The pages shipped in the program folder open at once, connection or not; so do pages in a
// folder the configuration names. A page missing there is said to be missing.
TEST_F(ShellTest, LocalHelpOpensWithoutAskingForAConnection)
{
    QTemporaryDir program;
    const QString shipped = program.filePath(QStringLiteral("help/Help_qvmain"));
    // Only these two pages exist; optimize/index.html is left missing for the last check.
    ASSERT_TRUE(QDir().mkpath(shipped + QStringLiteral("/kaisi-joken")));
    ASSERT_TRUE(QDir().mkpath(program.filePath(QStringLiteral("help/Faq"))));
    for (const char* page : {"help/Help_qvmain/kaisi-joken/index.htm", "help/Faq/index.html"})
        QFile(program.filePath(QString::fromLatin1(page))).open(QIODevice::WriteOnly);
    AppPath = program.path();
    int asked = 0;
    // The probe counts its calls and answers offline, so any page that opens shows local help
    // never asked.
    setOnlineProbe([&asked] {
        ++asked;
        return false;
    });
    // With no configured base, the help folder under AppPath is the base, as a file URL with a
    // trailing slash.
    EXPECT_EQ(HelpBaseUrl(), QUrl::fromLocalFile(shipped + QLatin1Char('/')).toString());
    // The caller's offline text is never shown, because a local page needs no connection.
    WebHelp(QStringLiteral("kaisi-joken/index.htm#date_kaisi"), QStringLiteral("接続できません"));
    WebHelp(QStringLiteral("../Faq/index.html"));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toLocalFile(), shipped + QStringLiteral("/kaisi-joken/index.htm"));
    // The section survives as the URL fragment, not as part of the file name.
    EXPECT_EQ(opened[0].fragment(), QStringLiteral("date_kaisi"));
    EXPECT_EQ(opened[1].toLocalFile(), program.filePath(QStringLiteral("help/Faq/index.html")));

    {
        // A configured local folder replaces the shipped one only inside this block.
        const HelpBaseSetting folder(program.filePath(QStringLiteral("help/Faq")));
        EXPECT_EQ(HelpBaseUrl(), QUrl::fromLocalFile(program.filePath(QStringLiteral("help/Faq/"))).toString());
        WebHelp(QStringLiteral("index.html"));
    }
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[2].toLocalFile(), program.filePath(QStringLiteral("help/Faq/index.html")));
    EXPECT_TRUE(ui::shownMessages().empty());

    // A missing local page is reported with its full path, and nothing is handed to the opener.
    WebHelp(QStringLiteral("optimize/index.html"));
    EXPECT_EQ(opened.size(), 3);
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    EXPECT_EQ(ui::shownMessages()[0].prompt,
              QStringLiteral("ヘルプのページがありません。\n") + shipped + QStringLiteral("/optimize/index.html"));
    EXPECT_EQ(asked, 0);
}

// A help folder written as a path is a folder: "~" is the home folder, a relative one lies below
// the program folder. Neither asks for a connection.
TEST_F(ShellTest, HelpFoldersWithoutASchemeOpenLocally)
{
    QTemporaryDir program;
    AppPath = program.path();
    const QString home = QDir::homePath();
    // The tilde form needs a real folder below the home folder for the page to be found.
    ASSERT_TRUE(QDir(home).mkpath(QStringLiteral("manual/Help_qvmain")));
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("docs/help")));
    QFile(home + QStringLiteral("/manual/Help_qvmain/index.html")).open(QIODevice::WriteOnly);
    QFile(program.filePath(QStringLiteral("docs/help/index.html"))).open(QIODevice::WriteOnly);
    int asked = 0;
    setOnlineProbe([&asked] {
        ++asked;
        return true;
    });
    {
        // "~" becomes QDir::homePath(), and the slash is added after it.
        const HelpBaseSetting tilde(QStringLiteral("~/manual/Help_qvmain"));
        EXPECT_EQ(HelpBaseUrl(), QUrl::fromLocalFile(home + QStringLiteral("/manual/Help_qvmain/")).toString());
        WebHelp(QStringLiteral("index.html"));
    }
    {
        // A relative folder is taken below AppPath, and its own trailing slash is not doubled.
        const HelpBaseSetting relative(QStringLiteral("docs/help/"));
        EXPECT_EQ(HelpBaseUrl(), QUrl::fromLocalFile(program.filePath(QStringLiteral("docs/help/"))).toString());
        WebHelp(QStringLiteral("index.html"));
    }
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toLocalFile(), home + QStringLiteral("/manual/Help_qvmain/index.html"));
    EXPECT_EQ(opened[1].toLocalFile(), program.filePath(QStringLiteral("docs/help/index.html")));
    EXPECT_TRUE(ui::shownMessages().empty());
    // The probe would have answered online, yet it was never asked.
    EXPECT_EQ(asked, 0);
}

TEST_F(ShellTest, ShellOpenTakesPathsAndAddressesAndReportsFailure)
{
    QTemporaryDir dir;
    for (const char* name : {"log.txt", "a.txt", "fail.txt"})
        QFile(dir.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    ShellOpen(dir.filePath(QStringLiteral("log.txt")));
    // The same kind of file written with backslashes only must still map to the local file.
    ShellOpen(QDir::toNativeSeparators(dir.filePath(QStringLiteral("a.txt"))).replace(QLatin1Char('/'), QLatin1Char('\\')));
    // A mailto address goes to the opener as an address, not as a file.
    ShellOpen(QStringLiteral("mailto:x@y.example"));
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(dir.filePath(QStringLiteral("log.txt"))));
    EXPECT_EQ(opened[1], QUrl::fromLocalFile(dir.filePath(QStringLiteral("a.txt"))));
    EXPECT_EQ(opened[2].scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(ui::shownMessages().empty());
    const QString current = QDir::currentPath();
    // A relative path resolves against the current folder at the time of the call, so the current
    // folder is changed only around that call.
    QDir::setCurrent(dir.path());
    ShellOpen(QStringLiteral("log.txt"));  // against the current folder
    QDir::setCurrent(current);
    EXPECT_EQ(opened.last().toLocalFile(), dir.filePath(QStringLiteral("log.txt")));
    // A failure names what could not be opened and where it is.
    ShellOpen(dir.filePath(QStringLiteral("fail.txt")));
    // The recording opener fails for both, because each name contains "fail".
    ShellOpen(QStringLiteral("https://fail.example/help.html"));
    ASSERT_EQ(ui::shownMessages().size(), 2u);
    // Only the start of each prompt is checked, so whatever follows the name and newline is left
    // free.
    EXPECT_TRUE(ui::shownMessages()[0].prompt.startsWith(QStringLiteral("ファイルを開けませんでした。\n") + dir.filePath(QStringLiteral("fail.txt")) + QLatin1Char('\n')));
    EXPECT_TRUE(ui::shownMessages()[1].prompt.startsWith(QStringLiteral("ページを開けませんでした。\nhttps://fail.example/help.html\n")));
    // The opener gives no reason, so the box guesses none.
    EXPECT_FALSE(ui::shownMessages()[1].prompt.contains(QStringLiteral("設定されていない")));

    // A folder that is not there is said to be missing; no opener is asked.
    opened.clear();
    // A folder that does not exist is reported under the caller's label, before any opener is
    // asked.
    ShellOpen(dir.filePath(QStringLiteral("ShiftHtml")), QStringLiteral("HTMLの作成先フォルダ"));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(ui::shownMessages().size(), 3u);
    EXPECT_EQ(ui::shownMessages()[2].prompt, QStringLiteral("HTMLの作成先フォルダがありません。\n") + dir.filePath(QStringLiteral("ShiftHtml")));
}

TEST_F(ShellTest, TheDesktopOpenerThatFailsIsSaidWhenItEnds)
{
    // An opener that has no program for the file, then no opener at all.
    setShellOpener(nullptr);
    QTemporaryDir bin;
    const QString ok = bin.filePath(QStringLiteral("ok.txt"));
    const QString other = bin.filePath(QStringLiteral("other.txt"));
    for (const QString& file : {ok, other})
        QFile(file).open(QIODevice::WriteOnly);
    // A help page's section goes as a page of ours that forwards to it (see below).
    QUrl section = QUrl::fromLocalFile(bin.filePath(QStringLiteral("ヘルプ.htm")));
    section.setFragment(QStringLiteral("date_kaisi"));
    QFile(section.toLocalFile()).open(QIODevice::WriteOnly);
    // The script succeeds only for ok.txt or for a .html page in the forwarding folder, so the
    // section passes and only other.txt fails while this folder is on PATH.
    writeScript(bin.filePath(QStringLiteral("xdg-open")),
                "[ \"$1\" = " + ok.toLocal8Bit() + " ] || case \"$1\" in " + QFile::encodeName(forwardingFolder())
                    + "/*.html) true ;; *) false ;; esac\n");
    const auto restorePath = qScopeGuard([path = qgetenv("PATH")] { qputenv("PATH", path); });
    // First PATH holds only the script's folder; then a folder that does not exist, so no opener
    // is found and all three calls fail.
    for (const QByteArray& dirs : {bin.path().toLocal8Bit(), QByteArray("/nonexistent")}) {
        qputenv("PATH", dirs);
        ui::resetMessages();
        ShellOpen(ok);
        ShellOpen(section.toString());
        ShellOpen(other, QStringLiteral("ログファイル"));
        // One failure with the script, three with no opener at all.
        const size_t failures = dirs == "/nonexistent" ? 3u : 1u;
        // Failures are recorded only when the opener ends, so the loop runs until enough messages
        // arrive. The exact count is checked afterwards to catch extra ones.
        ASSERT_TRUE(eventually([&] { return ui::shownMessages().size() >= failures; }));
        ASSERT_EQ(ui::shownMessages().size(), failures);
        // The last failure recorded must be the one for other.txt, under its label.
        EXPECT_TRUE(ui::shownMessages().back().prompt.startsWith(QStringLiteral("ログファイルを開けませんでした。\n") + other + QLatin1Char('\n')));
    }
}

TEST_F(ShellTest, SpecialFolders)
{
    // The path returned for 16 must be one that SpecialFolderName names デスクトップ.
    const QString desktop = GetFolderPath(16);
    ASSERT_FALSE(desktop.isEmpty());
    // SpecialFolderName takes the path by reference and strips its trailing slash, whether or not
    // the folder is special, as the /nowhere case also shows.
    QString path = desktop + QLatin1Char('/');
    EXPECT_EQ(SpecialFolderName(path), QStringLiteral("デスクトップ"));
    EXPECT_EQ(path, desktop);
    QString docs = GetFolderPath(5);
    EXPECT_EQ(SpecialFolderName(docs), QStringLiteral("マイドキュメント"));
    QString other = QStringLiteral("/nowhere/");
    EXPECT_EQ(SpecialFolderName(other), QString());
    EXPECT_EQ(other, QStringLiteral("/nowhere"));
    // An unknown number gives an empty path; SpecialFolderPath accepts either a number or a name,
    // and 0 gives an empty string.
    EXPECT_EQ(GetFolderPath(99), QString());
    EXPECT_EQ(SpecialFolderPath(2), QDir::tempPath());
    EXPECT_EQ(SpecialFolderPath(QStringLiteral("Desktop")), desktop);
    EXPECT_EQ(SpecialFolderPath(0), QString());
}

TEST_F(ShellTest, SystemQuestions)
{
    // IsWow64 must be false here, and GetOSVersion must read as two dot-separated numbers, a
    // space, and one more number.
    EXPECT_FALSE(IsWow64());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+ \\d+$")).match(GetOSVersion()).hasMatch()) << qPrintable(GetOSVersion());
}

TEST_F(ShellTest, BrowseForFolderAndClipboardWithoutAWindowSystem)
{
    // The owner window comes first, as the callers pass it; it goes with the request.
    QObject owner;
    // The ui layer answers the next folder request with this text instead of showing a dialog, and
    // records the request.
    ui::setNextText(QStringLiteral("/srv/out"));
    EXPECT_EQ(BrowseForFolder(&owner, QStringLiteral("出力先"), QStringLiteral("/srv")), QStringLiteral("/srv/out"));
    EXPECT_EQ(ui::shownMessages().back().kind, ui::Kind::Folder);
    EXPECT_EQ(ui::shownMessages().back().title, QStringLiteral("出力先"));
    EXPECT_EQ(ui::shownMessages().back().text, QStringLiteral("/srv"));
    EXPECT_EQ(ui::shownMessages().back().owner, &owner);
    // A cancel answer makes BrowseForFolder return an empty string.
    ui::setNextAnswer(ui::vbCancel);
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("出力先"), QString()), QString());
    // A core program has no clipboard: the helpers give up at once.
    ClipSetText(QStringLiteral("x"));
    EXPECT_EQ(ClipGetText(), QString());
}

// On a desktop without an opener of its own, xdg-open hands the browser a path and drops the
// section. What the desktop's browser for HTML is given must still lead to the section.
TEST_F(ShellTest, AHelpSectionReachesTheBrowserThroughTheGenericDesktopOpener)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        GTEST_SKIP() << "xdg-open is not installed (Debian package xdg-utils)";
    setShellOpener(nullptr);
    QTemporaryDir desktop;
    QDir dir(desktop.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("config")) && dir.mkpath(QStringLiteral("data/applications")));

    // The stand-in browser records what it is given; the desktop names it for HTML.
    const QString record = dir.filePath(QStringLiteral("browser-got.txt"));
    const QString browser = dir.filePath(QStringLiteral("stand-in-browser"));
    QFile script(browser);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes a .part file and renames it, so the test never reads a half-written
    // record.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(record) + ".part' && mv '"
                 + QFile::encodeName(record) + ".part' '" + QFile::encodeName(record) + "'\n");
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    QFile entry(dir.filePath(QStringLiteral("data/applications/stand-in-browser.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // %u passes one URL; this entry together with mimeapps.list makes the script the default for
    // text/html.
    entry.write("[Desktop Entry]\nType=Application\nName=Stand-in\nExec=" + QFile::encodeName(browser)
                + " %u\nMimeType=text/html;\n");
    entry.close();
    QFile mimeapps(dir.filePath(QStringLiteral("config/mimeapps.list")));
    ASSERT_TRUE(mimeapps.open(QIODevice::WriteOnly));
    mimeapps.write("[Default Applications]\ntext/html=stand-in-browser.desktop\n");
    mimeapps.close();

    // A desktop xdg-open has no opener for (its generic branch), with a display and no other
    // browser to fall back on.
    const char* const names[] = {"XDG_CURRENT_DESKTOP", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME",
                                 "XDG_DATA_DIRS", "DISPLAY", "BROWSER"};
    // Each value is saved with its null state, so a variable that was unset is unset again
    // afterwards rather than left empty.
    QList<QByteArray> saved;
    for (const char* name : names)
        saved << qgetenv(name);
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < saved.size(); ++i)
            saved[i].isNull() ? qunsetenv(names[i]) : qputenv(names[i], saved[i]);
    });
    // An unknown desktop name sends xdg-open down its generic branch; DISPLAY is set and BROWSER
    // cleared so that no other browser is chosen.
    qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    qputenv("DISPLAY", ":0");
    qunsetenv("BROWSER");

    QTemporaryDir program;
    AppPath = program.path();
    const QString page = program.filePath(QStringLiteral("help/Help_qvmain/hozon-yomikomi/index.htm"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(page).path()));
    QFile html(page);
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.write("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>t</title></head><body></body></html>\n");
    html.close();

    WebHelp(QStringLiteral("hozon-yomikomi/index.htm#html"));
    ASSERT_TRUE(eventually([&] { return QFile::exists(record); })) << "the stand-in browser was not started";
    EXPECT_TRUE(ui::shownMessages().empty());
    const QString given = readAll(record);
    QUrl expected = QUrl::fromLocalFile(page);
    expected.setFragment(QStringLiteral("html"));
    const QUrl asUrl(given);
    // Either the browser got a file URL that kept the fragment, or it got the path of a forwarding
    // page, whose refresh target is compared instead.
    const QUrl shown = asUrl.isLocalFile() && asUrl.hasFragment() ? asUrl : QUrl(forwardedTo(given));
    EXPECT_EQ(shown.toString(), expected.toString()) << "the browser was given " << qPrintable(given);
}

// A program folder whose path holds a space, "#", "%", "&" and Japanese: every help page opens at
// its section, as the windows ask for it (a page name, or the address 保存/読込 makes of it), and
// the desktop's opener gets a forwarding page that leads there.
TEST_F(ShellTest, HelpInAFolderOfAnyNameOpensAtItsSection)
{
    QTemporaryDir root;
    // The folder name holds characters that are special in URLs, so any escaping step that loses
    // the path or section shows here.
    const QString page = helpPageUnder(root.filePath(QStringLiteral("pf space #1 100% & 勤務表")));
    WebHelp(QStringLiteral("kaisi-joken/index.htm#date_kaisi"));
    // The address form from HelpUrl must open the same page as the bare page name.
    WebHelp(HelpUrl(QStringLiteral("kaisi-joken/index.htm#date_kaisi")));
    WebHelp(QStringLiteral("kaisi-joken/index.htm"));
    // The message reads the first prompt only when the assertion fails, which is exactly when a
    // prompt exists.
    ASSERT_TRUE(ui::shownMessages().empty()) << ui::shownMessages()[0].prompt.toStdString();
    ASSERT_EQ(opened.size(), 3);
    for (const QUrl& url : opened)
        EXPECT_EQ(url.toLocalFile(), page);
    EXPECT_EQ(opened[0].fragment(), QStringLiteral("date_kaisi"));
    EXPECT_EQ(opened[1].fragment(), QStringLiteral("date_kaisi"));
    EXPECT_FALSE(opened[2].hasFragment());

    setShellOpener(nullptr);
    QTemporaryDir bin;
    const QString record = bin.filePath(QStringLiteral("given"));
    // This xdg-open records its first argument, which is the forwarding page's path, not an
    // address.
    writeScript(bin.filePath(QStringLiteral("xdg-open")), "printf '%s' \"$1\" > '" + QFile::encodeName(record) + ".part' && mv '"
                                                             + QFile::encodeName(record) + ".part' '" + QFile::encodeName(record) + "'\n");
    const auto restorePath = qScopeGuard([path = qgetenv("PATH")] { qputenv("PATH", path); });
    // /usr/bin and /bin stay on PATH so that the script's own mv is still found.
    qputenv("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");
    WebHelp(QStringLiteral("kaisi-joken/index.htm#date_kaisi"));
    ASSERT_TRUE(eventually([&] { return QFile::exists(record); }));
    // StrictMode rejects an address with unescaped characters, so a forwarding page holding the
    // raw path would not give back the same file.
    const QUrl forwarded(forwardedTo(readAll(record)), QUrl::StrictMode);
    EXPECT_EQ(forwarded.toLocalFile(), page) << qPrintable(readAll(record));
    EXPECT_EQ(forwarded.fragment(), QStringLiteral("date_kaisi"));
    EXPECT_TRUE(ui::shownMessages().empty());
}

// Two sections of a page opened at once, in a program folder whose name holds what HTML escapes:
// each gets a forwarding page of its own, which holds its address as HTML text and leads to it.
TEST_F(ShellTest, EachSectionOpenedGetsAForwardingPageOfItsOwnThatHoldsItsAddressEscaped)
{
    QTemporaryDir root;
    const QString page = helpPageUnder(root.filePath(QStringLiteral("a&b <c> \"d\" 'e'")));
    setShellOpener(nullptr);
    QTemporaryDir bin;
    const QString record = bin.filePath(QStringLiteral("given"));
    // One line is appended per call, so both forwarding pages are recorded even if the two scripts
    // overlap.
    writeScript(bin.filePath(QStringLiteral("xdg-open")), "printf '%s\\n' \"$1\" >> '" + QFile::encodeName(record) + "'\n");
    const auto restorePath = qScopeGuard([path = qgetenv("PATH")] { qputenv("PATH", path); });
    qputenv("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");
    WebHelp(QStringLiteral("kaisi-joken/index.htm#date_kaisi"));
    WebHelp(QStringLiteral("kaisi-joken/index.htm#date_syuryo"));
    // Waits until both calls have been recorded; after trimming, two lines mean two calls.
    ASSERT_TRUE(eventually([&] { return readAll(record).split(u'\n').size() == 2; }));
    EXPECT_TRUE(ui::shownMessages().empty());

    // Inside an attribute: no angle bracket, and each "&" begins a reference.
    static const QRegularExpression unescaped(QStringLiteral("[<>]|&(?!amp;|lt;|gt;|quot;|#39;)"));
    // Matches both the refresh url= value and an href value; each page must carry its address
    // twice.
    static const QRegularExpression attribute(QStringLiteral("(?:url=|href=\")([^\"]*)\""));
    QStringList sections;
    for (const QString& given : readAll(record).split(u'\n')) {
        SCOPED_TRACE(given.toStdString());
        QFile f(given);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        int values = 0;
        for (auto m = attribute.globalMatch(html); m.hasNext(); ++values) {
            QString value = m.next().captured(1);
            EXPECT_FALSE(unescaped.match(value).hasMatch()) << value.toStdString();
            // &amp; is decoded last, so a path that held the text "&lt;" is not decoded twice into
            // "<".
            value.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            const QUrl to(value, QUrl::StrictMode);
            EXPECT_EQ(to.toLocalFile(), page) << value.toStdString();
            sections << to.fragment();
        }
        // Each forwarding page must hold its address exactly twice, once per attribute form.
        EXPECT_EQ(values, 2) << html.toStdString();
    }
    // Sorting and removing duplicates leaves one name per section, so the pages together must lead
    // to both sections, not to one twice.
    sections.sort();
    sections.removeDuplicates();
    EXPECT_EQ(sections.join(u' ').toStdString(), "date_kaisi date_syuryo");
}

// The desktop's opener may wait for the browser it started. A program that ends meanwhile ends
// cleanly and leaves the opener running.
TEST(DesktopOpener, OutlivesTheProgramThatStartedIt)
{
    QTemporaryDir bin;
    const QString pidFile = bin.filePath(QStringLiteral("opener.pid"));
    // The script records its own process ID, then replaces itself with a long sleep, so the opener
    // stays running as a browser would.
    writeScript(bin.filePath(QStringLiteral("xdg-open")), "echo $$ > '" + QFile::encodeName(pidFile) + ".part' && mv '"
                                                             + QFile::encodeName(pidFile) + ".part' '"
                                                             + QFile::encodeName(pidFile) + "'\nexec sleep 120\n");
    const QString log = bin.filePath(QStringLiteral("log.txt"));
    QFile(log).open(QIODevice::WriteOnly);
    QProcess program;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin.path() + QStringLiteral(":/usr/bin:/bin"));
    // The offscreen platform lets the program start its window system parts without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    // QV_OPENER_PROBE is a path fixed when the tests are built; the program there is given the log
    // file and waited for without limit.
    program.start(QStringLiteral(QV_OPENER_PROBE), {log});
    ASSERT_TRUE(program.waitForFinished(-1));
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << qPrintable(err);
    EXPECT_EQ(program.exitCode(), 0) << qPrintable(err);
    // That text is the warning Qt prints when a QProcess is destroyed while its process still
    // runs; its absence shows the program ended without leaving such a process behind.
    EXPECT_FALSE(err.contains(QStringLiteral("Destroyed while process"))) << qPrintable(err);

    ASSERT_TRUE(eventually([&] { return QFile::exists(pidFile); }));
    const pid_t opener = pid_t(readAll(pidFile).toInt());
    ASSERT_GT(opener, 0);
    // Signal 0 only checks that the process still exists; the test then ends the sleep itself so
    // it does not outlive the run.
    EXPECT_EQ(::kill(opener, 0), 0) << "the opener was ended with the program";
    ::kill(opener, SIGTERM);
}
