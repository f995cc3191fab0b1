// The layers include, call and link downwards only. Every check asks the toolchain what it did,
// never the source text:
// - includes: what the compiler opened for each unit of the build (the build's dependency records,
//   ninja -t deps), and for each header preprocessed on its own with the compile command of a unit
//   beside it, so that a header is judged by its own layer whoever includes it;
// - calls: the symbols each static or object library leaves undefined (nm), and which libraries
//   define them, since an archive member nothing references never reaches a link;
// - links: what CMake resolved each target to link (tests/layering/targets.cmake writes it), the
//   layers' libraries and every executable (tests, benchmarks, tools), and nothing but targets.
// Whatever way an include is spelt (a macro, a comment or a line break inside it, a digraph,
// #import), whichever folder lies between (a header in tools/, a symlink), every file opened is
// judged by the layer of its real path; a file outside the layers' folders that a layer's library
// compiles or lists stands as that layer, and a file of a layer's folder compiled into a target
// standing lower is a fault itself. A test stands in its layer: what it reaches through test
// support counts as its own. Test support itself stands as high as the libraries its target links,
// a benchmark or a tool as high as those it links itself or through libraries of its own.
// One check reads the source text: no name is passed as a string (SIGNAL, SLOT, invokeMethod),
// which no compiler, record or link would show across the layers.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// The layers from the bottom. The launcher is a program of its own: it includes no other layer
// and no other layer includes it.
const QStringList& order()
{
    static const QStringList layers{QStringLiteral("platform"), QStringLiteral("workbook"), QStringLiteral("shell"),
                                    QStringLiteral("engine"),   QStringLiteral("optimise"), QStringLiteral("storage"),
                                    QStringLiteral("app"),      QStringLiteral("launcher")};
    return layers;
}
const int kApp = int(order().indexOf(QStringLiteral("app")));
const int kLauncher = int(order().indexOf(QStringLiteral("launcher")));

// Where a file stands besides the layers' ranks.
constexpr int kNoLayer = -1;  // test support, and what lies outside the repository (the system's)
constexpr int kOutside = -2;  // in the repository but in no layer: tools, benchmarks, test data

// path: relative to the repository's root.
int rank(const QString& path)
{
    if (path == QLatin1String("src/main.cpp"))
        return kApp;  // the executable's main starts the program through the app
    QString top = path.section(u'/', 1, 1);
    if (path.startsWith(QLatin1String("tests/"))) {
        const bool test = path.section(u'/', -1).startsWith(QLatin1String("test_"));
        if (top == QLatin1String("support") || (top == QLatin1String("validator") && !test))
            return kNoLayer;
        if (top == QLatin1String("validator"))
            top = QStringLiteral("engine");
        else if (top == QLatin1String("program"))
            top = QStringLiteral("app");
    } else if (!path.startsWith(QLatin1String("src/"))) {
        return kOutside;
    }
    const auto at = order().indexOf(top);
    return at < 0 ? kOutside : int(at);
}

bool isWindowCode(const QString& path)
{
    return path.contains(QLatin1String("/forms/")) || path.contains(QLatin1String("/widgets/"))
        || path.contains(QLatin1String("/gui/")) || path.startsWith(QLatin1String("src/app/"))
        || path == QLatin1String("src/main.cpp") || path.startsWith(QLatin1String("tests/app/"))
        || path.startsWith(QLatin1String("tests/program/"));
}

// Where a file, a unit or a target stands: its layer's rank, whether it may show windows and
// whether it is part of the program (which opens no test code and nothing outside the layers).
struct Stand {
    int rank = kNoLayer;
    bool window = false;
    bool program = false;
};

Stand standOf(const QString& path)
{
    return {rank(path), isWindowCode(path), path.startsWith(QLatin1String("src/"))};
}

// Logic compiles against Qt Core, Gui and Sql only; the launcher and windows may use any of Qt.
bool isLogic(const Stand& stand)
{
    return !stand.window && stand.rank != kLauncher;
}

bool logicMayUse(const QString& qtModule)
{
    return qtModule == QLatin1String("Core") || qtModule == QLatin1String("Gui") || qtModule == QLatin1String("Sql");
}
const QString kPastQt = QStringLiteral("logic reaches past Qt Core, Gui and Sql");

// The Qt module of a header outside the repository ("Widgets" for .../QtWidgets/qwidget.h), or empty.
QString qtModuleOfHeader(const QString& path)
{
    static const QRegularExpression module(QStringLiteral("^Qt([A-Z][A-Za-z0-9]*)$"));
    const QStringList folders = path.split(u'/').mid(0, path.count(u'/'));
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder)
        if (const auto match = module.match(*folder); match.hasMatch())
            return match.captured(1);
    return {};
}

// The Qt module a link item names ("Widgets" for Qt6::Widgets), or empty.
QString qtModuleOfLink(const QString& item)
{
    static const QRegularExpression module(QStringLiteral("^Qt6?::(\\w+)$"));
    return module.match(item).captured(1);
}

// Why what stands at `from` may not use what stands at `to`, or empty when it may.
QString reach(const Stand& from, const Stand& to)
{
    if ((from.rank == kLauncher) != (to.rank == kLauncher))
        return QStringLiteral("the launcher stands alone");
    if (to.rank > from.rank)
        return QStringLiteral("runs up the layers");
    if (to.window && !from.window)
        return QStringLiteral("logic reaches a window");
    return {};
}

// One unit of a build as its dependency record holds it.
struct Unit {
    QString object;     // relative to the build folder
    QStringList files;  // the source first, then every file the compiler opened, as recorded
};

// The dependency records of a Ninja build folder (of its build.ninja, or of `manifest`), of every
// output or of the `outputs` named.
QList<Unit> readDependencies(const QString& folder, const QString& manifest = {}, const QStringList& outputs = {})
{
    QStringList arguments{QStringLiteral("-C"), folder};
    if (!manifest.isEmpty())
        arguments << QStringLiteral("-f") << manifest;
    arguments << QStringLiteral("-t") << QStringLiteral("deps") << outputs;
    QProcess ninja;
    ninja.start(QStringLiteral(QV_NINJA), arguments);
    EXPECT_TRUE(ninja.waitForFinished(-1) && ninja.exitCode() == 0) << ninja.readAllStandardError().toStdString();
    QList<Unit> units;
    for (const QByteArray& line : ninja.readAllStandardOutput().split('\n')) {
        if (line.startsWith("    "))
            units.back().files << QString::fromLocal8Bit(line.trimmed());
        else if (const qsizetype end = line.indexOf(": #deps"); end > 0)
            units.append({QString::fromLocal8Bit(line.left(end)), {}});
    }
    units.removeIf([](const Unit& unit) { return unit.files.isEmpty(); });
    return units;
}

// A target of the build as CMake resolved it.
struct Target {
    QString type;
    QString sourceDir;
    QString file;
    QSet<QString> objects;  // relative to the build folder
    QStringList sources;    // absolute
    QStringList links;      // LINK_LIBRARIES and INTERFACE_LINK_LIBRARIES, as named
    QStringList options;    // LINK_OPTIONS and INTERFACE_LINK_OPTIONS
};
using Targets = QHash<QString, Target>;

// A build: its folder, the repository it builds, the files each of its units opened and, when
// CMake described it, its targets, the imported targets a link may name, the libraries of no
// layer that are part of a layer's library, and where the files outside the layers' folders that
// such libraries list stand (relative to the root).
struct Build {
    QDir root;
    QDir folder;
    QList<Unit> units = {};
    Targets targets = {};
    QSet<QString> imported = {};
    QHash<QString, Stand> layered = {};
    QHash<QString, Stand> placed = {};
};

// The file's real path relative to the root, or empty when it lies outside the repository or in
// the build folder (generated code).
QString projectPath(const Build& build, const QString& recorded)
{
    const QString real = QFileInfo(build.folder.absoluteFilePath(recorded)).canonicalFilePath();
    const QString relative = build.root.relativeFilePath(real);
    if (real.isEmpty() || relative.startsWith(QLatin1String("../"))
        || !build.folder.relativeFilePath(real).startsWith(QLatin1String("../")))
        return {};
    return relative;
}

// The libraries of the layers and where each stands.
const QHash<QString, Stand>& layerLibraries()
{
    const auto at = [](const char* layer) { return int(order().indexOf(QLatin1String(layer))); };
    static const QHash<QString, Stand> libraries{
        {QStringLiteral("qv_platform"), {at("platform"), false, true}},
        {QStringLiteral("qv_platform_ui"), {at("platform"), true, true}},
        {QStringLiteral("qv_workbook"), {at("workbook"), false, true}},
        {QStringLiteral("qv_shell"), {at("shell"), false, true}},
        {QStringLiteral("qv_engine"), {at("engine"), false, true}},
        {QStringLiteral("qv_optimise"), {at("optimise"), false, true}},
        {QStringLiteral("qv_storage"), {at("storage"), false, true}},
        {QStringLiteral("qv_app"), {at("app"), true, true}},
    };
    return libraries;
}

// Reads what tests/layering/targets.cmake wrote into the build folder.
void readTargets(Build& build)
{
    QFile file(build.folder.filePath(QStringLiteral("layering/targets.txt")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    Target* target = nullptr;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(u'\t');
        if (fields.size() == 4 && fields[0] == QLatin1String("target")) {
            target = &build.targets[fields[1]];
            target->type = fields[2];
            target->sourceDir = fields[3];
        }
        if (fields.size() == 2 && fields[0] == QLatin1String("imported"))
            build.imported << fields[1];
        if (fields.size() != 2 || fields[1].isEmpty() || !target)
            continue;
        const QString& item = fields[1];
        if (fields[0] == QLatin1String("file"))
            target->file = item;
        else if (fields[0] == QLatin1String("object"))
            target->objects << build.folder.relativeFilePath(QDir::cleanPath(item));
        else if (fields[0] == QLatin1String("source"))
            target->sources << QDir(target->sourceDir).absoluteFilePath(item);
        else if (fields[0] == QLatin1String("option"))
            target->options << item;
        else if ((fields[0] == QLatin1String("link") || fields[0] == QLatin1String("interface"))
                 && !item.startsWith(QLatin1String("::@")))  // CMake's marks of the folder that linked
            target->links << item;
    }
    // A library of no layer that a layer's library links, or whose objects it lists, is part of it
    // (an object library's objects go into it): it stands as the lowest such layer. Test code a
    // layer's library links is a fault of its own.
    const auto lower = [](QHash<QString, Stand>& stands, const QString& key, const Stand& stand) {
        if (!stands.contains(key) || stands.value(key).rank > stand.rank)
            stands.insert(key, stand);
    };
    for (auto target = build.targets.cbegin(); target != build.targets.cend(); ++target) {
        const QString folder = build.root.relativeFilePath(target->sourceDir);
        if ((target->type != QLatin1String("OBJECT_LIBRARY") && target->type != QLatin1String("STATIC_LIBRARY"))
            || layerLibraries().contains(target.key()) || folder == QLatin1String("tests")
            || folder.startsWith(QLatin1String("tests/")))
            continue;
        for (auto library = layerLibraries().cbegin(); library != layerLibraries().cend(); ++library) {
            const Target taker = build.targets.value(library.key());
            if (taker.links.contains(target.key())
                || std::any_of(target->objects.cbegin(), target->objects.cend(), [&](const QString& object) {
                       return taker.sources.contains(build.folder.filePath(object));
                   }))
                lower(build.layered, target.key(), *library);
        }
    }
    // A file outside the layers' folders stands where the lowest of those listing it does.
    QHash<QString, Stand> listing = build.layered;
    for (auto library = layerLibraries().cbegin(); library != layerLibraries().cend(); ++library)
        listing.insert(library.key(), *library);
    for (auto lister = listing.cbegin(); lister != listing.cend(); ++lister)
        for (const QString& source : build.targets.value(lister.key()).sources)
            if (const QString path = projectPath(build, source); !path.isEmpty() && rank(path) == kOutside)
                lower(build.placed, path, *lister);
}

// Where a file stands when it is opened.
Stand fileStand(const Build& build, const QString& path)
{
    return build.placed.value(path, standOf(path));
}

// Why `from`, standing at `stand`, may not open `to` (both relative to the root), or empty when it
// may. Only a unit outside the layers' folders that is no part of the program (a benchmark's, a
// tool's) may open files outside the layers.
QString breach(const Build& build, const QString& from, const Stand& stand, const QString& to)
{
    if (to.startsWith(QLatin1String("tests/")) && stand.program)
        return QStringLiteral("source includes test code");
    const Stand opened = fileStand(build, to);
    if (opened.rank == kOutside)
        return rank(from) == kOutside && !stand.program ? QString() : QStringLiteral("outside the layers");
    if (opened.rank == kNoLayer)
        return {};
    return reach(stand, opened);
}

// Every target of the build `name` links, itself included.
QSet<QString> linkClosure(const Targets& targets, const QString& name)
{
    QSet<QString> reached{name};
    QStringList next{name};
    while (!next.isEmpty()) {
        const QString from = next.takeFirst();
        for (const QString& link : targets.value(from).links)
            if (targets.contains(link) && !reached.contains(link)) {
                reached << link;
                next << link;
            }
    }
    return reached;
}

// Whether a target is defined in the tests' folders: test support, or a test.
bool isTestTarget(const Build& build, const Target& target)
{
    const QString folder = build.root.relativeFilePath(target.sourceDir);
    return folder == QLatin1String("tests") || folder.startsWith(QLatin1String("tests/"));
}

// Where a target stands. A layer's library stands where its layer does, whatever it links, and so
// does a library of no layer that is part of it. An executable with sources in the layers' folders
// (the program, a test) stands where the lowest of them does, part of the program unless it holds
// test code; any other executable (a benchmark, a tool) as high as the layers' libraries it links,
// itself or through libraries of its own (of no layer, not test support: what it reaches through
// test support counts against it). Any other library (test support) as high as the layers'
// libraries it links, itself or through targets of no layer. Among windows when it links one, or
// Qt Widgets, the same way.
Stand standOfTarget(const Build& build, const QString& name)
{
    if (layerLibraries().contains(name))
        return layerLibraries().value(name);
    if (build.layered.contains(name))
        return build.layered.value(name);
    const Target target = build.targets.value(name);
    const bool executable = target.type == QLatin1String("EXECUTABLE");
    if (executable) {
        std::optional<Stand> lowest;
        bool tests = false;
        for (const QString& source : target.sources) {
            const QString path = projectPath(build, source);
            tests = tests || path.startsWith(QLatin1String("tests/"));
            if (rank(path) >= 0 && (!lowest || rank(path) < lowest->rank))
                lowest = standOf(path);
        }
        if (lowest) {
            lowest->program = lowest->program && !tests;
            return *lowest;
        }
    }
    // The target and the targets of no layer it links through, an executable's test support aside.
    QSet<QString> counted{name};
    QStringList next{name};
    while (!next.isEmpty())
        for (const QString& link : build.targets.value(next.takeFirst()).links)
            if (const auto linked = build.targets.find(link); linked != build.targets.end() && !counted.contains(link)
                && !layerLibraries().contains(link) && !(executable && isTestTarget(build, *linked))) {
                counted << link;
                next << link;
            }
    Stand stand;
    for (const QString& reached : std::as_const(counted)) {
        for (const QString& link : build.targets.value(reached).links) {
            if (const auto library = layerLibraries().find(link); library != layerLibraries().end()) {
                stand.rank = std::max(stand.rank, library->rank);
                stand.window = stand.window || library->window;
            }
            stand.window = stand.window || qtModuleOfLink(link) == QLatin1String("Widgets");
        }
    }
    return stand;
}

// The target that compiles each object of the build.
QHash<QString, QString> objectTargets(const Build& build)
{
    QHash<QString, QString> owners;
    for (auto target = build.targets.cbegin(); target != build.targets.cend(); ++target)
        for (const QString& object : target->objects)
            owners.insert(object, target.key());
    return owners;
}

// A source judged: where it stands and the files the compiler opened for it, as recorded.
struct Judged {
    QString source;  // relative to the root
    Stand stand;
    QStringList opened;
};

// What is wrong in the judged files, one line each: "source -> opened file (why)".
QStringList breaches(const Build& build, const QList<Judged>& judged)
{
    QStringList found;
    for (const Judged& unit : judged) {
        for (const QString& recorded : unit.opened) {
            const QString opened = projectPath(build, recorded);
            if (opened == unit.source)
                continue;
            if (!opened.isEmpty()) {
                if (const QString why = breach(build, unit.source, unit.stand, opened); !why.isEmpty())
                    found << QStringLiteral("%1 -> %2 (%3)").arg(unit.source, opened, why);
                continue;
            }
            const QString real = QFileInfo(build.folder.absoluteFilePath(recorded)).absoluteFilePath();
            if (!build.root.relativeFilePath(real).startsWith(QLatin1String("../"))
                || !build.folder.relativeFilePath(real).startsWith(QLatin1String("../")))
                continue;  // generated in the build folder
            if (const QString qt = qtModuleOfHeader(real); !qt.isEmpty() && isLogic(unit.stand) && !logicMayUse(qt))
                found << QStringLiteral("%1 -> Qt%2 (%3)").arg(unit.source, qt, kPastQt);
        }
    }
    found.removeDuplicates();
    found.sort();
    return found;
}

// The build's units: each stands by its layer's folder, or, outside the layers' folders, by the
// target that compiles it. Generated units are no concern. Only the objects the build still makes
// count (a record may outlive its source); where CMake did not describe the build, only the units
// of the layers' folders.
QList<Judged> unitsOf(const Build& build)
{
    const QHash<QString, QString> owners = objectTargets(build);
    QList<Judged> judged;
    for (const Unit& unit : build.units) {
        const QString source = projectPath(build, unit.files.first());
        const QString owner = owners.value(unit.object);
        if (source.isEmpty() || (owner.isEmpty() && (!build.targets.isEmpty() || rank(source) < 0)))
            continue;
        judged.append({source, rank(source) >= 0 ? standOf(source) : standOfTarget(build, owner), unit.files.mid(1)});
    }
    return judged;
}

// Each file a target lists from a layer's folder that the target may not hold, and each file of
// the tests the program lists, one line each: "file is compiled into target (why)".
QStringList placementBreaches(const Build& build)
{
    QStringList found;
    for (auto target = build.targets.cbegin(); target != build.targets.cend(); ++target) {
        const Stand stand = standOfTarget(build, target.key());
        for (const QString& source : target->sources) {
            const QString path = projectPath(build, source);
            QString why;
            if (path.startsWith(QLatin1String("tests/")) && stand.program)
                why = QStringLiteral("test code in the program");
            else if (rank(path) >= 0)
                why = reach(stand, standOf(path));
            if (!why.isEmpty())
                found << QStringLiteral("%1 is compiled into %2 (%3)").arg(path, target.key(), why);
        }
    }
    found.sort();
    return found;
}

// A unit as the build's compile commands list it.
struct Command {
    QString source;  // relative to the root
    QString object;  // relative to the build folder
    QString flags;   // the command before its output and input
};

QList<Command> readCommands(const Build& build)
{
    QFile file(build.folder.filePath(QStringLiteral("compile_commands.json")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QList<Command> commands;
    for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll()).array()) {
        const QString source = projectPath(build, entry.toObject().value(QStringLiteral("file")).toString());
        const QString command = entry.toObject().value(QStringLiteral("command")).toString();
        const qsizetype output = command.lastIndexOf(QLatin1String(" -o "));
        const qsizetype input = command.indexOf(QLatin1String(" -c "), output);
        if (source.isEmpty())
            continue;
        if (output < 0 || input < 0) {
            ADD_FAILURE() << "no output and input in " << command.toStdString();
            continue;
        }
        QString object = command.mid(output + 4, input - output - 4);
        if (object.startsWith(u'"') && object.endsWith(u'"'))
            object = object.mid(1, object.size() - 2);
        commands.append({source, object, command.left(output)});
    }
    return commands;
}

// Each unit of the repository the build compiles, "source [object]", where its dependency record or
// its target is missing: none escapes the check unread.
QStringList unrecordedUnits(const Build& build, const QList<Command>& commands)
{
    QSet<QString> recorded;
    for (const Unit& unit : build.units)
        recorded << unit.object;
    const QHash<QString, QString> owners = objectTargets(build);
    QStringList missing;
    for (const Command& command : commands) {
        if (!recorded.contains(command.object))
            missing << QStringLiteral("%1 [%2] (no dependency record)").arg(command.source, command.object);
        if (!owners.contains(command.object))
            missing << QStringLiteral("%1 [%2] (no target)").arg(command.source, command.object);
    }
    return missing;
}

QString ninjaPath(QString path)
{
    return path.replace(u'$', QLatin1String("$$")).replace(u' ', QLatin1String("$ ")).replace(u':', QLatin1String("$:"));
}

// Every header of the repository that stands somewhere (a layer's folder or library, or the test
// support target that lists it), preprocessed once on its own with the compile command of a unit
// beside it: the nearest folder up that holds a unit, that of the header's target when it has one. The
// records stay in <build>/layering/headers, so a run preprocesses only what changed.
QList<Judged> headersOf(const Build& build, const QList<Command>& commands, QStringList& failures)
{
    const auto isHeader = [](const QString& path) {
        return path.endsWith(QLatin1String(".h")) || path.endsWith(QLatin1String(".hpp"));
    };
    QHash<QString, QString> listedBy;  // header -> the target that lists it
    for (auto target = build.targets.cbegin(); target != build.targets.cend(); ++target)
        for (const QString& source : target->sources)
            if (const QString path = projectPath(build, source); isHeader(path) && !listedBy.contains(path))
                listedBy.insert(path, target.key());
    QStringList headers = listedBy.keys();
    for (const char* top : {"src", "tests"})
        for (QDirIterator files(build.root.filePath(QLatin1String(top)), {QStringLiteral("*.h"), QStringLiteral("*.hpp")},
                                QDir::Files, QDirIterator::Subdirectories);
             files.hasNext();)
            if (const QString header = projectPath(build, files.next()); !header.isEmpty() && !listedBy.contains(header))
                headers << header;
    headers.sort();
    const QHash<QString, QString> owners = objectTargets(build);

    QHash<QString, Stand> stands;  // stamp -> where its header stands
    QByteArray manifest = "builddir = layering/headers\n"
                          "rule header\n"
                          "  command = $flags -w -E -MD -MT $out -MF $out.d -x c++ $in -o /dev/null && touch $out\n"
                          "  deps = gcc\n  depfile = $out.d\n";
    for (const QString& header : headers) {
        // A layer's folder, a layer's library or (test support) the target listing it says where it stands.
        const QString target = listedBy.value(header);
        Stand stand;
        if (rank(header) >= 0 || build.placed.contains(header))
            stand = fileStand(build, header);
        else if (rank(header) == kNoLayer && !target.isEmpty())
            stand = standOfTarget(build, target);
        else
            continue;
        const Command* beside = nullptr;
        for (QString folder = QFileInfo(header).path(); !beside && folder != QLatin1String("."); folder = QFileInfo(folder).path())
            for (const Command& command : commands)
                if (QFileInfo(command.source).path() == folder
                    && (!beside || (owners.value(command.object) == target && owners.value(beside->object) != target)))
                    beside = &command;
        if (!beside) {
            failures << header + QStringLiteral(" (no unit to preprocess it with)");
            continue;
        }
        const QString stamp = QStringLiteral("layering/headers/") + header + QStringLiteral(".stamp");
        stands.insert(stamp, stand);
        manifest += "build " + ninjaPath(stamp).toUtf8() + ": header " + ninjaPath(build.root.filePath(header)).toUtf8()
            + "\n  flags = " + QString(beside->flags).replace(u'$', QLatin1String("$$")).toUtf8() + '\n';
    }
    const QString manifestPath = build.folder.filePath(QStringLiteral("layering/headers.ninja"));
    QDir().mkpath(QFileInfo(manifestPath).path());
    QFile file(manifestPath);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(manifest) == manifest.size());
    file.close();
    QProcess ninja;
    ninja.setProcessChannelMode(QProcess::MergedChannels);
    ninja.start(QStringLiteral(QV_NINJA), {QStringLiteral("-C"), build.folder.path(), QStringLiteral("-f"), manifestPath});
    if (!ninja.waitForFinished(-1) || ninja.exitCode() != 0)
        failures << QStringLiteral("headers not preprocessed:\n") + QString::fromLocal8Bit(ninja.readAll());

    QList<Judged> judged;
    for (const Unit& unit : readDependencies(build.folder.path(), manifestPath, stands.keys()))
        if (stands.contains(unit.object))
            judged.append({projectPath(build, unit.files.first()), stands.value(unit.object), unit.files.mid(1)});
    if (judged.size() != stands.size())
        failures << QStringLiteral("%1 of %2 headers recorded").arg(judged.size()).arg(stands.size());
    return judged;
}

QString demangled(const QString& symbol)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(symbol.toUtf8().constData(), nullptr, nullptr, &status), &std::free);
    return status == 0 ? QString::fromUtf8(name.get()) : symbol;
}

// What is wrong in the calls between the build's static and object libraries, one line each:
// "library (member) -> symbol in the library defining it (why)". A symbol no library of the build
// defines (Qt's, the standard library's) is no concern here.
QStringList callBreaches(const Build& build)
{
    struct Need {
        QString library;
        QString member;
        QString symbol;
    };
    QList<Need> needs;
    QHash<QString, QSet<QString>> definers;  // symbol -> the libraries defining it
    QList<std::pair<QString, std::shared_ptr<QProcess>>> runs;
    for (auto target = build.targets.cbegin(); target != build.targets.cend(); ++target) {
        // An archive's members, or an object library's objects, each line led by where it is.
        QStringList files;
        if (target->type == QLatin1String("STATIC_LIBRARY"))
            files << target->file;
        else if (target->type == QLatin1String("OBJECT_LIBRARY"))
            for (const QString& object : target->objects)
                files << build.folder.filePath(object);
        if (files.isEmpty())
            continue;
        runs.append({target.key(), std::make_shared<QProcess>()});
        runs.back().second->start(QStringLiteral(QV_NM), QStringList{QStringLiteral("-P"), QStringLiteral("-A")} + files);
    }
    for (const auto& [library, nm] : runs) {
        EXPECT_TRUE(nm->waitForFinished(-1) && nm->exitCode() == 0) << nm->readAllStandardError().toStdString();
        for (const QByteArray& line : nm->readAllStandardOutput().split('\n')) {
            const qsizetype colon = line.indexOf(": ");
            if (colon < 0)
                continue;
            const QByteArray where = line.left(colon);
            const QString member = where.endsWith(']')
                ? QString::fromLocal8Bit(where.mid(where.lastIndexOf('[') + 1).chopped(1))
                : QFileInfo(QString::fromLocal8Bit(where)).fileName();
            const QList<QByteArray> fields = line.mid(colon + 2).split(' ');
            if (fields.size() < 2 || fields[1].size() != 1)
                continue;
            const char type = fields[1][0];
            const QString symbol = QString::fromUtf8(fields[0]);
            if (type == 'U' || type == 'w' || type == 'v')
                needs.append({library, member, symbol});
            else if ((type >= 'A' && type <= 'Z') || type == 'u' || type == 'i')  // global definitions
                definers[symbol] << library;
        }
    }

    QStringList found;
    for (const Need& need : needs) {
        const QSet<QString> by = definers.value(need.symbol);
        if (by.isEmpty() || by.contains(need.library))
            continue;
        const QSet<QString> linked = linkClosure(build.targets, need.library);
        const Stand from = standOfTarget(build, need.library);
        QStringList why;
        for (const QString& library : by) {
            const QString reason = layerLibraries().contains(library)
                ? reach(from, layerLibraries().value(library))
                : (linked.contains(library) ? QString() : QStringLiteral("calls a library it does not link"));
            if (reason.isEmpty()) {
                why.clear();
                break;
            }
            why << QStringLiteral("%1 in %2 (%3)").arg(demangled(need.symbol), library, reason);
        }
        why.sort();
        if (!why.isEmpty())
            found << QStringLiteral("%1 (%2) -> %3").arg(need.library, need.member, why.first());
    }
    found.removeDuplicates();
    found.sort();
    return found;
}

// What is wrong in the links of the layers' libraries and of the executables (the program, tests,
// benchmarks, tools), one line each: "target links item [through target] (why)". What a target
// links through a target of no layer (the shared config, test support) counts as its own. A
// layer's library links no test code; an executable links no layer above where it stands, but for
// the tests `linkingApp` names, which link the app on purpose.
QStringList linkBreaches(const Build& build, const QStringList& linkingApp)
{
    QStringList found;
    for (auto target = build.targets.cbegin(); target != build.targets.cend(); ++target) {
        const bool library = layerLibraries().contains(target.key());
        if (!library && target->type != QLatin1String("EXECUTABLE"))
            continue;
        const Stand stand = linkingApp.contains(target.key()) ? layerLibraries().value(QStringLiteral("qv_app"))
                                                              : standOfTarget(build, target.key());
        QList<std::pair<QString, QString>> next{{target.key(), {}}};  // a target, and the first target of no layer on the way
        QSet<QString> seen{target.key()};
        while (!next.isEmpty()) {
            const auto [from, via] = next.takeFirst();
            for (const QString& link : build.targets.value(from).links) {
                QString why;
                if (layerLibraries().contains(link)) {
                    why = reach(stand, layerLibraries().value(link));
                } else if (const auto linked = build.targets.find(link); linked != build.targets.end()) {
                    if (library && isTestTarget(build, *linked)) {
                        why = QStringLiteral("links test code");
                    } else if (!seen.contains(link)) {
                        seen << link;
                        next.append({link, via.isEmpty() ? link : via});
                    }
                } else if (const QString qt = qtModuleOfLink(link); !qt.isEmpty() && isLogic(stand) && !logicMayUse(qt)) {
                    why = kPastQt;
                }
                if (!why.isEmpty())
                    found << (via.isEmpty() ? QStringLiteral("%1 links %2 (%3)").arg(target.key(), link, why)
                                            : QStringLiteral("%1 links %2 through %3 (%4)").arg(target.key(), link, via, why));
            }
        }
    }
    found.removeDuplicates();
    found.sort();
    return found;
}

// What the checks of the links cannot follow, one line each: a link item that is neither a target
// of the build nor an imported one (a library by its file's name, -lname, a path), and a link
// option that names a library.
QStringList rawLinks(const Build& build)
{
    static const QRegularExpression library(QStringLiteral("(^|,)-l|\\.(a|so)(\\.[0-9]+)*($|,)"));
    QStringList found;
    for (auto target = build.targets.cbegin(); target != build.targets.cend(); ++target) {
        for (const QString& link : target->links)
            if (!build.targets.contains(link) && !build.imported.contains(link))
                found << QStringLiteral("%1 links %2 (not a target)").arg(target.key(), link);
        for (const QString& option : target->options)
            if (library.match(option).hasMatch())
                found << QStringLiteral("%1 links %2 (a link option naming a library)").arg(target.key(), option);
    }
    found.removeDuplicates();
    found.sort();
    return found;
}

// The code of a C++ file with its comments and the contents of its literals blanked (the quotes
// stay), so that a pattern finds only code; lines and columns stay where they were.
QString codeOnly(const QString& text)
{
    QString code = text;
    const auto blank = [&code](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to && i < code.size(); ++i)
            if (code[i] != u'\n')
                code[i] = u' ';
    };
    // Where a raw literal may start: not inside a name, unless the name is its prefix (u8R"(…)").
    static const QRegularExpression rawStart(QStringLiteral("(^|[^A-Za-z0-9_]|[^A-Za-z0-9_](u8|u|U|L))R\"$"));
    qsizetype i = 0;
    while (i < code.size()) {
        const QChar c = code[i];
        const QChar next = i + 1 < code.size() ? code[i + 1] : QChar();
        if (c == u'/' && next == u'/') {
            const qsizetype end = code.indexOf(u'\n', i);
            blank(i, end < 0 ? code.size() : end);
            i = end < 0 ? code.size() : end;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = code.indexOf(QLatin1String("*/"), i + 2);
            blank(i, end < 0 ? code.size() : end + 2);
            i = end < 0 ? code.size() : end + 2;
        } else if (c == u'R' && next == u'"'
                   && rawStart.match(code.mid(std::max<qsizetype>(0, i - 3), std::min<qsizetype>(i, 3) + 2)).hasMatch()) {
            const qsizetype open = code.indexOf(u'(', i + 2);
            if (open < 0)
                break;
            const QString close = u')' + code.mid(i + 2, open - i - 2) + u'"';
            const qsizetype end = code.indexOf(close, open);
            blank(i + 2, end < 0 ? code.size() : end + close.size() - 1);
            i = end < 0 ? code.size() : end + close.size();
        } else if (c == u'"' || (c == u'\'' && !(i > 0 && code[i - 1].isDigit()))) {  // not a digit separator
            qsizetype end = i + 1;
            while (end < code.size() && code[end] != c && code[end] != u'\n')
                end += code[end] == u'\\' ? 2 : 1;
            blank(i + 1, end);
            i = end + 1;
        } else {
            ++i;
        }
    }
    return code;
}

// Each place in src/ where a name is passed as a string (a signal, slot or method by its name,
// which the layers' checks cannot see), one line each: "file:line what".
QStringList namesAsStrings(const QDir& root)
{
    static const QRegularExpression macro(QStringLiteral("\\b(SIGNAL|SLOT|METHOD)\\s*\\("));
    static const QRegularExpression invoke(QStringLiteral("\\binvokeMethod\\s*\\("));
    static const QRegularExpression literal(QStringLiteral(
        "^\\s*((QStringLiteral|QLatin1String|QByteArrayLiteral|QByteArray|QString)\\s*\\(\\s*)?(u8|u|U|L)?R?\""));
    QStringList found;
    const auto lineOf = [](const QString& code, qsizetype at) { return code.left(at).count(u'\n') + 1; };
    QDirIterator files(root.filePath(QStringLiteral("src")),
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.hpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString code = codeOnly(QString::fromUtf8(file.readAll()));
        const QString where = root.relativeFilePath(path);
        for (auto match = macro.globalMatch(code); match.hasNext();) {
            const auto at = match.next();
            found << QStringLiteral("%1:%2 %3(").arg(where).arg(lineOf(code, at.capturedStart())).arg(at.captured(1));
        }
        // The method is the second argument: after the first comma outside brackets.
        for (auto match = invoke.globalMatch(code); match.hasNext();) {
            const auto at = match.next();
            int depth = 0;
            qsizetype i = at.capturedEnd();
            for (; i < code.size() && depth >= 0; ++i) {
                const QChar c = code[i];
                if (c == u'(' || c == u'[' || c == u'{')
                    ++depth;
                else if (c == u')' || c == u']' || c == u'}')
                    --depth;
                else if (c == u',' && depth == 0)
                    break;
            }
            if (i < code.size() && code[i] == u',' && literal.match(code.mid(i + 1, 80)).hasMatch())
                found << QStringLiteral("%1:%2 invokeMethod(object, \"name\")").arg(where).arg(lineOf(code, at.capturedStart()));
        }
    }
    found.sort();
    return found;
}

// A repository of planted files built with the project's compiler, preprocessing only.
class PlantedBuild {
public:
    PlantedBuild() { EXPECT_TRUE(dir_.isValid()); }
    void file(const QString& path, const QByteArray& text)
    {
        const QString full = dir_.filePath(path);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(full).path()));
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        if (path.endsWith(QLatin1String(".cpp")))
            units_ << path;
    }
    // Both relative to the root.
    void link(const QString& path, const QString& target)
    {
        ASSERT_TRUE(QFile::link(dir_.filePath(target), dir_.filePath(path)));
    }
    Build build()
    {
        QByteArray ninja = "rule cc\n  command = " QV_CXX " -std=c++20 -I ../src -I ../tests -I ../tests/support -MD -MF $out.d -E $in -o $out\n"
                           "  deps = gcc\n  depfile = $out.d\n";
        for (int i = 0; i < units_.size(); ++i)
            ninja += "build " + QByteArray::number(i) + ".i: cc ../" + units_[i].toUtf8() + '\n';
        file(QStringLiteral("build/build.ninja"), ninja);
        QProcess run;
        run.start(QStringLiteral(QV_NINJA), {QStringLiteral("-C"), dir_.filePath(QStringLiteral("build"))});
        EXPECT_TRUE(run.waitForFinished(-1) && run.exitCode() == 0) << run.readAll().toStdString();
        const QDir folder(dir_.filePath(QStringLiteral("build")));
        return {QDir(dir_.path()), folder, readDependencies(folder.path())};
    }

private:
    QTemporaryDir dir_;
    QStringList units_;
};

TEST(Layering, TheRuleFindsEachKindOfBreach)
{
    PlantedBuild planted;
    for (const char* header : {"platform/os/clock.h", "shell/globals.h", "engine/model.h", "optimise/runs.h",
                               "engine/forms/progress_form.h", "shell/forms/message_box_form.h", "app/program.h",
                               "launcher/launcher.h"})
        planted.file(QStringLiteral("src/") + QLatin1String(header), "#pragma once\n");
    planted.file(QStringLiteral("tests/support/text.h"), "#pragma once\n");
    planted.file(QStringLiteral("tests/support/reaches_model.h"), "#pragma once\n#include \"engine/model.h\"\n");
    planted.file(QStringLiteral("tests/support/reaches_window.h"),
                 "#pragma once\n#include \"shell/forms/message_box_form.h\"\n");
    // Allowed: downwards, a window including a lower window, test support reaching no higher.
    planted.file(QStringLiteral("src/engine/rules.cpp"), "#include \"shell/globals.h\"\n#include \"model.h\"\n#include <vector>\n");
    planted.file(QStringLiteral("src/engine/forms/a.cpp"), "#include \"shell/forms/message_box_form.h\"\n");
    planted.file(QStringLiteral("src/main.cpp"), "#include \"app/program.h\"\n");
    planted.file(QStringLiteral("tests/engine/test_allowed.cpp"), "#include \"reaches_model.h\"\n#include \"text.h\"\n");
    planted.file(QStringLiteral("tests/shell/forms/test_allowed.cpp"), "#include \"reaches_window.h\"\n");
    planted.file(QStringLiteral("tests/launcher/test_allowed.cpp"), "#include \"../../src/launcher/launcher.h\"\n");
    // Plain breaches of every kind.
    planted.file(QStringLiteral("src/shell/up.cpp"), "#include \"../engine/model.h\"\n");
    planted.file(QStringLiteral("src/engine/window.cpp"), "#include \"engine/forms/progress_form.h\"\n");
    planted.file(QStringLiteral("src/app/launcher.cpp"), "#include \"launcher/launcher.h\"\n");
    planted.file(QStringLiteral("src/launcher/a.cpp"), "#include \"platform/os/clock.h\"\n");
    planted.file(QStringLiteral("src/engine/tests.cpp"), "#include \"../../tests/support/text.h\"\n");
    planted.file(QStringLiteral("tests/shell/test_support.cpp"), "#include \"reaches_model.h\"\n");
    planted.file(QStringLiteral("tests/shell/test_window.cpp"), "#include \"reaches_window.h\"\n");
    // The spellings and detours a pattern over the include lines would miss, each reaching optimise.
    planted.file(QStringLiteral("src/engine/macro.cpp"), "#define HEADER \"optimise/runs.h\"\n#include HEADER\n");
    planted.file(QStringLiteral("src/engine/comment.cpp"), "#include /* the runs */ \"optimise/runs.h\"\n");
    planted.file(QStringLiteral("src/engine/continued.cpp"), "#inc\\\nlude \"optimise/runs.h\"\n");
    planted.file(QStringLiteral("src/engine/digraph.cpp"), "%:include \"optimise/runs.h\"\n");
    planted.file(QStringLiteral("src/engine/import.cpp"), "#import \"optimise/runs.h\"\n");
    planted.file(QStringLiteral("tools/detour.h"), "#pragma once\n#include \"optimise/runs.h\"\n");
    planted.file(QStringLiteral("src/engine/tools.cpp"), "#include \"../../tools/detour.h\"\n");
    planted.link(QStringLiteral("src/engine/runs.h"), QStringLiteral("src/optimise/runs.h"));
    planted.file(QStringLiteral("src/engine/symlink.cpp"), "#include \"runs.h\"\n");

    const QStringList expected{
        QStringLiteral("src/app/launcher.cpp -> src/launcher/launcher.h (the launcher stands alone)"),
        QStringLiteral("src/engine/comment.cpp -> src/optimise/runs.h (runs up the layers)"),
        QStringLiteral("src/engine/continued.cpp -> src/optimise/runs.h (runs up the layers)"),
        QStringLiteral("src/engine/digraph.cpp -> src/optimise/runs.h (runs up the layers)"),
        QStringLiteral("src/engine/import.cpp -> src/optimise/runs.h (runs up the layers)"),
        QStringLiteral("src/engine/macro.cpp -> src/optimise/runs.h (runs up the layers)"),
        QStringLiteral("src/engine/symlink.cpp -> src/optimise/runs.h (runs up the layers)"),
        QStringLiteral("src/engine/tests.cpp -> tests/support/text.h (source includes test code)"),
        QStringLiteral("src/engine/tools.cpp -> src/optimise/runs.h (runs up the layers)"),
        QStringLiteral("src/engine/tools.cpp -> tools/detour.h (outside the layers)"),
        QStringLiteral("src/engine/window.cpp -> src/engine/forms/progress_form.h (logic reaches a window)"),
        QStringLiteral("src/launcher/a.cpp -> src/platform/os/clock.h (the launcher stands alone)"),
        QStringLiteral("src/shell/up.cpp -> src/engine/model.h (runs up the layers)"),
        QStringLiteral("tests/shell/test_support.cpp -> src/engine/model.h (runs up the layers)"),
        QStringLiteral("tests/shell/test_window.cpp -> src/shell/forms/message_box_form.h (logic reaches a window)"),
    };
    const Build build = planted.build();
    EXPECT_EQ(breaches(build, unitsOf(build)), expected);
}

// A small CMake project of planted files, configured and built as the project is: CMake, the
// compiler and Ninja of this build, Qt where this build found it, its targets described by the
// project's own tests/layering/targets.cmake. Only the objects and the libraries are built: what
// the checks read, and the executables' links may name what does not exist.
class PlantedProject {
public:
    PlantedProject() { EXPECT_TRUE(dir_.isValid()); }
    void file(const QString& path, const QByteArray& text)
    {
        const QString full = dir_.filePath(path);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(full).path()));
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
    }
    Build build()
    {
        const QString folder = dir_.filePath(QStringLiteral("build"));
        QProcess cmake;
        cmake.setProcessChannelMode(QProcess::MergedChannels);
        cmake.start(QStringLiteral(QV_CMAKE),
                    {QStringLiteral("-S"), dir_.path(), QStringLiteral("-B"), folder, QStringLiteral("-G"), QStringLiteral("Ninja"),
                     QStringLiteral("-DCMAKE_MAKE_PROGRAM=" QV_NINJA), QStringLiteral("-DCMAKE_CXX_COMPILER=" QV_CXX),
                     QStringLiteral("-DQt6_DIR=" QV_QT6_DIR), QStringLiteral("-DQV_LAYERING=" QV_SOURCE_DIR "/tests/layering")});
        EXPECT_TRUE(cmake.waitForFinished(-1) && cmake.exitCode() == 0) << cmake.readAll().toStdString();
        Build build{QDir(dir_.path()), QDir(folder)};
        readTargets(build);
        QStringList outputs{QStringLiteral("-C"), folder};
        for (const Target& target : std::as_const(build.targets)) {
            outputs << target.objects.values();
            if (target.type == QLatin1String("STATIC_LIBRARY"))
                outputs << build.folder.relativeFilePath(target.file);
        }
        QProcess ninja;
        ninja.setProcessChannelMode(QProcess::MergedChannels);
        ninja.start(QStringLiteral(QV_NINJA), outputs);
        EXPECT_TRUE(ninja.waitForFinished(-1) && ninja.exitCode() == 0) << ninja.readAll().toStdString();
        build.units = readDependencies(folder);
        return build;
    }

private:
    QTemporaryDir dir_;
};

// Faults each of which only one check sees, beside what is allowed, in a project built for real.
TEST(Layering, EachCheckCatchesItsPlantedFaults)
{
    PlantedProject planted;
    planted.file(QStringLiteral("CMakeLists.txt"), R"(cmake_minimum_required(VERSION 3.25)
project(planted LANGUAGES CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
find_package(Qt6 REQUIRED COMPONENTS Core Widgets)
add_library(qv_config INTERFACE)
target_include_directories(qv_config INTERFACE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(qv_config INTERFACE Qt6::Core)
add_subdirectory(src)
add_subdirectory(tests)
add_subdirectory(bench)
add_subdirectory(tools)
include(${QV_LAYERING}/targets.cmake)
)");
    planted.file(QStringLiteral("src/CMakeLists.txt"), R"(add_library(qv_text OBJECT text/convert.cpp text/convert.h)
target_link_libraries(qv_text PRIVATE qv_config)
add_library(qv_shell STATIC shell/globals.cpp shell/globals.h ${CMAKE_SOURCE_DIR}/tools/helper.cpp)
target_link_libraries(qv_shell PUBLIC qv_config PRIVATE qv_text)
add_library(qv_engine STATIC engine/rules.cpp engine/bridge.h engine/call.cpp engine/widget.cpp
            util/listed.cpp util/listed.h app/setup.cpp)
target_link_libraries(qv_engine PUBLIC qv_shell)
add_library(qv_optimise STATIC optimise/runs.cpp optimise/runs.h)
target_link_libraries(qv_optimise PUBLIC qv_engine)
add_library(qv_storage STATIC storage/csv.cpp storage/csv.h)
target_link_libraries(qv_storage PUBLIC qv_optimise)
add_library(qv_app STATIC app/program.cpp app/program.h)
target_link_libraries(qv_app PUBLIC qv_storage Qt6::Widgets)
# Links up the layers, from logic to widgets, from a layer to test support.
target_link_libraries(qv_engine PUBLIC qv_optimise)
target_link_libraries(qv_shell PRIVATE Qt6::Widgets)
target_link_libraries(qv_storage PRIVATE qv_test_model)
# Links the checks above cannot follow: a library by its file's name, Qt by its library's.
target_link_libraries(qv_storage PRIVATE -lqv_optimise)
target_link_libraries(qv_shell PRIVATE Qt6Widgets)
target_link_options(qv_optimise INTERFACE -Wl,-lqv_storage)
)");
    planted.file(QStringLiteral("tests/CMakeLists.txt"), R"(add_library(qv_test_validator STATIC validator/validator.cpp validator/validator.h)
target_link_libraries(qv_test_validator PUBLIC qv_engine)
add_library(qv_test_model STATIC support/small_model.cpp)
target_link_libraries(qv_test_model PUBLIC qv_engine)
add_library(qv_test_windows STATIC support/windows.cpp)
target_link_libraries(qv_test_windows PUBLIC qv_app)
add_executable(test_shell_forms shell/forms/test_dialog.cpp)
target_link_libraries(test_shell_forms PRIVATE qv_app qv_test_windows qv_test_validator)
add_executable(test_engine engine/test_rules.cpp)
target_link_libraries(test_engine PRIVATE qv_engine qv_app)
add_executable(test_optimise optimise/test_runs.cpp)
target_link_libraries(test_optimise PRIVATE qv_optimise qv_test_windows)
)");
    planted.file(QStringLiteral("bench/CMakeLists.txt"), R"(add_executable(engine_bench engine_bench.cpp)
target_link_libraries(engine_bench PRIVATE qv_engine qv_test_windows)
)");
    planted.file(QStringLiteral("tools/CMakeLists.txt"), R"(add_library(book_support STATIC book_support.cpp)
target_link_libraries(book_support PUBLIC qv_storage)
add_executable(make_book make_book.cpp)
target_link_libraries(make_book PRIVATE book_support)
)");
    // A tool stands as high as the storage its helper library links: it may include storage, not
    // the app.
    planted.file(QStringLiteral("tools/book_support.cpp"), "#include \"storage/csv.h\"\nint support() { return storage::csv(); }\n");
    planted.file(QStringLiteral("tools/make_book.cpp"), "#include \"storage/csv.h\"\n#include \"app/program.h\"\n");
    // Allowed: each layer including and calling the one below, the app including widgets, test
    // support driving the app, a window's test linking it (listed below), a benchmark including
    // its own folder and test support.
    planted.file(QStringLiteral("src/shell/globals.h"), "#pragma once\nnamespace shell { int globals(); }\n");
    planted.file(QStringLiteral("src/shell/globals.cpp"), "#include \"shell/globals.h\"\nint shell::globals() { return 1; }\n");
    planted.file(QStringLiteral("src/engine/rules.cpp"), "#include \"shell/globals.h\"\nint rules() { return shell::globals(); }\n");
    planted.file(QStringLiteral("src/optimise/runs.h"), "#pragma once\nnamespace optimise { int score(); }\n");
    planted.file(QStringLiteral("src/storage/csv.h"), "#pragma once\nnamespace storage { int csv(); }\n");
    planted.file(QStringLiteral("src/storage/csv.cpp"),
                 "#include \"storage/csv.h\"\n#include \"optimise/runs.h\"\nint storage::csv() { return optimise::score(); }\n");
    planted.file(QStringLiteral("src/app/program.h"), "#pragma once\nint program();\n");
    planted.file(QStringLiteral("src/app/program.cpp"), "#include \"app/program.h\"\n#include \"storage/csv.h\"\n"
                                                        "#include <QtWidgets/qtwidgetsglobal.h>\nint program() { return storage::csv(); }\n");
    planted.file(QStringLiteral("tests/validator/validator.h"), "#pragma once\n#include \"shell/globals.h\"\n");
    planted.file(QStringLiteral("tests/support/windows.cpp"), "#include \"app/program.h\"\nint drive() { return program(); }\n");
    planted.file(QStringLiteral("tests/shell/forms/test_dialog.cpp"), "#include \"shell/globals.h\"\n");
    planted.file(QStringLiteral("tests/engine/test_rules.cpp"), "#include \"shell/globals.h\"\n");
    planted.file(QStringLiteral("tests/optimise/test_runs.cpp"), "#include \"optimise/runs.h\"\n");
    planted.file(QStringLiteral("bench/engine_bench.h"), "#pragma once\n");
    // An engine header only optimise includes: judged on its own, not by its includers' layer.
    planted.file(QStringLiteral("src/engine/bridge.h"), "#pragma once\n#include \"optimise/runs.h\"\n");
    planted.file(QStringLiteral("src/optimise/runs.cpp"),
                 "#include \"optimise/runs.h\"\n#include \"engine/bridge.h\"\nint optimise::score() { return 2; }\n");
    // Test support reaching above the engine its targets link.
    planted.file(QStringLiteral("tests/validator/validator.cpp"),
                 "#include \"validator.h\"\n#include \"storage/csv.h\"\nint validate() { return 0; }\n");
    planted.file(QStringLiteral("tests/support/small_model.cpp"), "#include \"app/program.h\"\nint validate();\nint model() { return validate(); }\n");
    // Calls through a declaration of their own: no include, and no link needs the member. One runs
    // up the layers, one reaches test support its target does not link.
    planted.file(QStringLiteral("src/engine/call.cpp"), "namespace optimise { int score(); }\nint call() { return optimise::score(); }\n");
    // Logic reaching Qt Widgets.
    planted.file(QStringLiteral("src/engine/widget.cpp"), "#include <QtWidgets/qtwidgetsglobal.h>\n");
    // Units outside the layers' folders, judged by the target that compiles them: a new folder and
    // a tool's source in a layer's library, an object library the shell takes, a benchmark of the
    // engine. Each reaches higher; the new folder's header is judged on its own too.
    planted.file(QStringLiteral("src/util/listed.h"), "#pragma once\n#include \"optimise/runs.h\"\n");
    planted.file(QStringLiteral("src/util/listed.cpp"), "#include \"util/listed.h\"\n#include \"shell/globals.h\"\n");
    planted.file(QStringLiteral("tools/helper.cpp"), "#include \"shell/globals.h\"\n#include \"storage/csv.h\"\n");
    planted.file(QStringLiteral("src/text/convert.h"), "#pragma once\nint convert();\n");
    planted.file(QStringLiteral("src/text/convert.cpp"),
                 "#include \"text/convert.h\"\n#include \"shell/globals.h\"\n#include \"storage/csv.h\"\n"
                 "namespace optimise { int score(); }\nint convert() { return shell::globals() + optimise::score(); }\n");
    planted.file(QStringLiteral("bench/engine_bench.cpp"),
                 "#include \"engine_bench.h\"\n#include \"../tests/validator/validator.h\"\n#include \"optimise/runs.h\"\n");
    // An app's source in the engine's library.
    planted.file(QStringLiteral("src/app/setup.cpp"), "#include \"app/program.h\"\n");
    // Names passed as strings, beside what only looks like them.
    planted.file(QStringLiteral("src/shell/notify.cpp"), R"cpp(#include <QObject>
// A comment naming SIGNAL(destroyed()) passes nothing, nor does a text "SLOT(deleteLater())".
void notify(QObject* sender, QObject* receiver)
{
    QObject::connect(sender, SIGNAL(destroyed()), receiver, SLOT(deleteLater()));
    QMetaObject::invokeMethod(receiver, "deleteLater", Qt::QueuedConnection);
    QMetaObject::invokeMethod(receiver, [receiver] { receiver->setObjectName(QStringLiteral("a, \"b\"")); });
    QMetaObject::invokeMethod(receiver, &QObject::deleteLater, Qt::QueuedConnection);
}
)cpp");
    const Build build = planted.build();

    const QList<Command> commands = readCommands(build);
    EXPECT_EQ(unrecordedUnits(build, commands), QStringList());
    EXPECT_EQ(breaches(build, unitsOf(build)),
              QStringList({QStringLiteral("bench/engine_bench.cpp -> src/optimise/runs.h (runs up the layers)"),
                           QStringLiteral("src/engine/widget.cpp -> QtWidgets (logic reaches past Qt Core, Gui and Sql)"),
                           QStringLiteral("src/text/convert.cpp -> src/storage/csv.h (runs up the layers)"),
                           QStringLiteral("src/util/listed.cpp -> src/optimise/runs.h (runs up the layers)"),
                           QStringLiteral("tests/support/small_model.cpp -> src/app/program.h (runs up the layers)"),
                           QStringLiteral("tests/validator/validator.cpp -> src/storage/csv.h (runs up the layers)"),
                           QStringLiteral("tools/helper.cpp -> src/storage/csv.h (runs up the layers)"),
                           QStringLiteral("tools/make_book.cpp -> src/app/program.h (runs up the layers)")}));
    EXPECT_EQ(placementBreaches(build),
              QStringList({QStringLiteral("src/app/setup.cpp is compiled into qv_engine (runs up the layers)")}));
    QStringList failures;
    const QList<Judged> headers = headersOf(build, commands, failures);
    EXPECT_EQ(failures, QStringList());
    EXPECT_EQ(headers.size(), 8);
    EXPECT_EQ(breaches(build, headers),
              QStringList({QStringLiteral("src/engine/bridge.h -> src/optimise/runs.h (runs up the layers)"),
                           QStringLiteral("src/util/listed.h -> src/optimise/runs.h (runs up the layers)")}));
    EXPECT_EQ(callBreaches(build),
              QStringList({QStringLiteral("qv_engine (call.cpp.o) -> optimise::score() in qv_optimise (runs up the layers)"),
                           QStringLiteral("qv_shell (convert.cpp.o) -> optimise::score() in qv_optimise (runs up the layers)"),
                           QStringLiteral("qv_test_model (small_model.cpp.o) -> validate() in qv_test_validator "
                                          "(calls a library it does not link)"),
                           QStringLiteral("qv_text (convert.cpp.o) -> optimise::score() in qv_optimise (runs up the layers)")}));
    EXPECT_EQ(linkBreaches(build, {QStringLiteral("test_shell_forms")}),
              QStringList({QStringLiteral("engine_bench links qv_app through qv_test_windows (runs up the layers)"),
                           QStringLiteral("qv_engine links qv_optimise (runs up the layers)"),
                           QStringLiteral("qv_shell links Qt6::Widgets (logic reaches past Qt Core, Gui and Sql)"),
                           QStringLiteral("qv_storage links qv_test_model (links test code)"),
                           QStringLiteral("test_engine links qv_app (runs up the layers)"),
                           QStringLiteral("test_optimise links qv_app through qv_test_windows (runs up the layers)")}));
    EXPECT_EQ(rawLinks(build),
              QStringList({QStringLiteral("qv_optimise links -Wl,-lqv_storage (a link option naming a library)"),
                           QStringLiteral("qv_shell links Qt6Widgets (not a target)"),
                           QStringLiteral("qv_storage links -lqv_optimise (not a target)")}));
    EXPECT_EQ(namesAsStrings(build.root),
              QStringList({QStringLiteral("src/shell/notify.cpp:5 SIGNAL("), QStringLiteral("src/shell/notify.cpp:5 SLOT("),
                           QStringLiteral("src/shell/notify.cpp:6 invokeMethod(object, \"name\")")}));
}

// The tests of the subsystems' windows, which drive them in the whole program: they link the app
// on purpose.
const QStringList& testsLinkingTheApp()
{
    static const QStringList tests{QStringLiteral("test_shell_forms"), QStringLiteral("test_engine_forms"),
                                   QStringLiteral("test_optimise_forms"), QStringLiteral("test_storage_forms")};
    return tests;
}

// This test's own build, its dependency records read only where a check needs them.
Build ownBuild()
{
    const QDir folder(QStringLiteral(QV_BUILD_DIR));
    Build build{QDir(QStringLiteral(QV_SOURCE_DIR)), folder};
    readTargets(build);
    return build;
}

TEST(Layering, NoUnitOfTheBuildIncludesUpwards)
{
    Build build = ownBuild();
    build.units = readDependencies(build.folder.path());
    const QList<Command> commands = readCommands(build);
    // The records were read at all (a build without the benchmarks has fewer units).
    EXPECT_GT(commands.size(), 100);
    EXPECT_EQ(unrecordedUnits(build, commands), QStringList());
    const QStringList found = breaches(build, unitsOf(build));
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST(Layering, NoHeaderIncludesUpwardsOnItsOwn)
{
    const Build build = ownBuild();
    QStringList failures;
    const QList<Judged> headers = headersOf(build, readCommands(build), failures);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_GT(headers.size(), 150);
    const QStringList found = breaches(build, headers);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST(Layering, NoTargetHoldsAFileOfALayerAboveIt)
{
    const QStringList found = placementBreaches(ownBuild());
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST(Layering, NoTargetCallsOrLinksUpwards)
{
    const Build build = ownBuild();
    for (auto library = layerLibraries().cbegin(); library != layerLibraries().cend(); ++library) {
        const QString type = build.targets.value(library.key()).type;
        EXPECT_TRUE(type == QLatin1String("STATIC_LIBRARY") || type == QLatin1String("OBJECT_LIBRARY"))
            << library.key().toStdString() << ' ' << type.toStdString();
    }
    // The list stays true: each test it names is one and links the app itself.
    for (const QString& test : testsLinkingTheApp())
        EXPECT_TRUE(build.targets.value(test).links.contains(QStringLiteral("qv_app"))) << test.toStdString();
    const QStringList found = callBreaches(build) + linkBreaches(build, testsLinkingTheApp()) + rawLinks(build);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST(Layering, NoNameIsPassedAsAString)
{
    const QStringList found = namesAsStrings(QDir(QStringLiteral(QV_SOURCE_DIR)));
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

}  // namespace
