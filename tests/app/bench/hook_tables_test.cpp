// After the whole program's start-up every hook the modules publish is wired: each member
// of every *Hooks, *Services and *Views table, every menu item and tool-bar button, and
// every window the layout knows. A hook may stay empty only where its header says why, in
// its own comment: "optional: <why>". The members are found by walking each table (so a
// new hook is checked without touching this test) and named from its header; a new table
// in src/ that the list below does not name fails the test too.
#include "support/aggregate_fields.h"
#include "support/program_bench.h"

#include "app/wiring/application_startup.h"
#include "app/wiring/audio_setup_wiring.h"
#include "app/wiring/control_wiring.h"
#include "app/wiring/level_adjust_wiring.h"
#include "app/wiring/live_mixer_wiring.h"
#include "app/wiring/media_wiring.h"
#include "app/wiring/player_editor_wiring.h"
#include "app/wiring/player_overview_wiring.h"
#include "app/wiring/routing_mixer_wiring.h"
#include "app/wiring/shell_wiring.h"
#include "app/wiring/snapshot_wiring.h"
#include "app/wiring/timeline_wiring.h"
#include "app/wiring/wave_editor_wiring.h"
#include "audio/control/audio_control.h"
#include "audio/editor/player_editor.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/engine_players.h"
#include "audio/level_adjust/level_adjust.h"
#include "audio/live_mixer/live_mixer.h"
#include "audio/overview/player_overview.h"
#include "audio/overview/snapshot_recall.h"
#include "audio/routing_mixer/routing_mixer.h"
#include "audio/setup/audio_setup.h"
#include "audio/timeline/timeline_editing.h"
#include "audio/timeline/timeline_model.h"
#include "audio/wave_editor/ui/wave_editor_window.h"
#include "comms/comms_service.h"
#include "comms/serial_events.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_control.h"
#include "media/media_actions.h"
#include "media/media_list.h"
#include "media/media_scan.h"
#include "midi/events/midi_control.h"
#include "midi/ports/midi_in.h"
#include "network/link/machine_link.h"
#include "network/network_service.h"
#include "network/osc/control_surface_bridge.h"
#include "network/osc/osc_dispatch.h"
#include "network/osc/osc_link.h"
#include "network/remote/remote_server.h"
#include "platform/containers/hook_registry.h"
#include "shell/menu_table.h"
#include "shell/settings_services.h"
#include "shell/show_commands.h"
#include "shell/shut_down.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "shell/window_commands.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"
#include "triggers/joystick_control.h"
#include "triggers/system_command_hooks.h"
#include "triggers/system_commands.h"
#include "triggers/timecode_services.h"
#include "triggers/trigger_lists.h"
#include "triggers/triggers_service.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <functional>

namespace kvx::test {
namespace {

// --- What a header declares --------------------------------------------------------------

struct Declared
{
    // The bare identifier, without type, array bound or initializer; unwired() prints it when the
    // hook is empty.
    QString name;
    bool optional = false; // its comment says "optional: <why>"
};

QString sourceFile(const QString &header)
{
    // An empty `header` gives the src/ folder itself, which is how definedTables() gets its root.
    return QStringLiteral(KVX_TEST_FIXTURES "/../../src/") + header;
}

// Drops template arguments, so "std::function<void(int)> f" reads as "std::function f".
QString withoutTemplateArguments(const QString &text)
{
    QString out;
    // Counts the open angle brackets. In "std::map<int, std::vector<int>> m" it goes 1, 2, 1, 0
    // and "std::map m" is left, so the commas and parentheses inside template arguments don't
    // reach the tests that declaredMembers() makes on a statement. A '>' with no bracket open is
    // dropped and the count stays at 0.
    int depth = 0;
    for (const QChar c : text) {
        if (c == u'<')
            ++depth;
        else if (c == u'>')
            depth = std::max(0, depth - 1);
        else if (depth == 0)
            out += c;
    }
    return out;
}

// The data members of `structName` as declared in `header` (under src/), in order.
std::vector<Declared> declaredMembers(const QString &header, const QString &structName,
                                      QString &error)
{
    // A small line scanner, not a C++ parser. It finds the struct's opening brace, gathers the
    // text at the struct's own level up to each semicolon, and returns at the closing brace. A
    // failure sets `error` and returns an empty list; a struct without members returns an empty
    // list too but leaves `error` alone, so callers must look at `error` and not at the size.
    QFile file(sourceFile(header));
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read ") + header;
        return {};
    }
    const QString text = QString::fromUtf8(file.readAll());
    // The brace belongs to the pattern, so a forward declaration such as "struct MidiInHooks;" is
    // not taken for the definition.
    const QRegularExpression start(QStringLiteral("\\bstruct\\s+%1\\s*\\{").arg(structName));
    QRegularExpressionMatchIterator found = start.globalMatch(text);
    if (!found.hasNext()) {
        error = QStringLiteral("no struct %1 in %2").arg(structName, header);
        return {};
    }
    // Scanning starts just past the opening brace, so depth 0 below means the struct's own level.
    const qsizetype bodyStart = found.next().capturedEnd();
    // Nested tables are looked up by their plain name, such as "Hooks". Two of one name in a
    // header could not be told apart, so that is an error and not a guess.
    if (found.hasNext()) {
        error = QStringLiteral("more than one struct %1 in %2").arg(structName, header);
        return {};
    }

    static const QRegularExpression access(QStringLiteral("^\\s*(public|private|protected)\\s*:"));
    // Statements that open with one of these words are passed over as types, aliases, friends or
    // static members, none of which is a field of the object. The pattern is anchored, so the word
    // must come first in the statement.
    static const QRegularExpression skipped(
        QStringLiteral("^\\s*(using|static|friend|enum|struct|class|typedef|template)\\b"));
    // The identifier that ends a declarator, with an array bound allowed after it: "int levels[4]"
    // gives "levels".
    static const QRegularExpression lastName(
        QStringLiteral("([A-Za-z_]\\w*)\\s*(\\[[^\\]]*\\])?\\s*$"));
    std::vector<Declared> members;
    QString statement;
    QStringList comments; // of the statement: the block just above it and its own lines
    // Text inside nested braces is left out of `statement`, so "int a { 0 };" is read as "int a".
    int depth = 0;
    // Turns the gathered statement into members and starts the next one. A hook's own signature
    // went with its template arguments, so a parenthesis still standing before any '=' marks a
    // member function, which is not recorded. "int a, b;" splits at the comma and gives two
    // members, in order.
    const auto finish = [&] {
        const QString plain = withoutTemplateArguments(statement).trimmed();
        const QString declarator = plain.section(u'=', 0, 0);
        // The note belongs to the whole statement, so it covers each name declared in it.
        const bool optional = comments.join(u' ').contains(QStringLiteral("optional:"));
        if (!plain.isEmpty() && !skipped.match(plain).hasMatch() && !declarator.contains(u'(')) {
            for (const QString &part : declarator.split(u',')) {
                const QRegularExpressionMatch m = lastName.match(part);
                if (m.hasMatch())
                    members.push_back({ m.captured(1), optional });
            }
        }
        // Cleared also when nothing was recorded, or the "optional:" of a skipped function would
        // excuse the member after it.
        statement.clear();
        comments.clear();
    };
    const QStringList lines = text.mid(bodyStart).split(u'\n');
    for (const QString &line : lines) {
        const qsizetype slash = line.indexOf(QStringLiteral("//"));
        const QString code = slash < 0 ? line : line.left(slash);
        const QString comment = slash < 0 ? QString() : line.mid(slash + 2).trimmed();
        // A line without code either adds to the notes for the declaration to come or, when blank
        // and outside a statement, drops them. Within an unfinished statement the notes are kept,
        // so a hook declared over several lines may carry its note between them.
        if (depth == 0 && code.trimmed().isEmpty()) {
            if (comment.isEmpty() && statement.trimmed().isEmpty())
                comments.clear(); // a blank line parts a comment from what follows
            else
                comments << comment;
            continue;
        }
        // A label ends in a colon, not a semicolon. Left in, it would stand at the front of the
        // next statement and hide a "using" or "static" from the anchored pattern.
        if (depth == 0 && access.match(code).hasMatch())
            continue;
        // Added before the characters of the line are read: the semicolon in "f; // optional: ..."
        // calls finish(), which must already find the note that stands behind it.
        if (!comment.isEmpty())
            comments << comment;
        for (const QChar c : code) {
            if (c == u'{') {
                ++depth;
            } else if (c == u'}') {
                if (depth == 0)
                    return members; // the end of the struct
                // A function body has no semicolon after it, so the statement is closed here;
                // otherwise "void reset() { ... }" would run into the next member and take it
                // along as part of a function. A brace initializer or a nested type goes on to its
                // own semicolon. Template arguments are removed first, so the parentheses in
                // "std::function<void()> f {}" don't make it look like a function.
                if (--depth == 0
                    && withoutTemplateArguments(statement).section(u'=', 0, 0).contains(u'('))
                    finish(); // a member function's body
            } else if (depth == 0) {
                if (c == u';')
                    finish();
                else
                    statement += c;
            }
        }
        // Stands for the line break, so that a type and a name on two lines don't grow into one
        // word.
        if (depth == 0)
            statement += u' ';
    }
    // Reached when the text runs out before the closing brace; the members found so far are
    // dropped.
    error = QStringLiteral("struct %1 in %2 does not end").arg(structName, header);
    return {};
}

// --- What the running program holds ----------------------------------------------------------

// One data member of a table: a hook (a callable or a registry) and whether it is empty.
struct Held
{
    // False for plain data. Such members are still listed, because unwired() matches the two lists
    // by position.
    bool hook = false;
    // Has a meaning only where `hook` is true.
    bool empty = false;
};

// The general case: any type that is neither a std::function nor a HookRegistry is counted but not
// judged. A new kind of hook needs a specialization of its own beside the two below, or it passes
// as plain data.
template<typename T> struct HookOf
{
    static Held held(const T &) { return {}; }
};
template<typename S> struct HookOf<std::function<S>>
{
    static Held held(const std::function<S> &f) { return { true, !f }; }
};
template<typename S> struct HookOf<HookRegistry<S>>
{
    static Held held(const HookRegistry<S> &r) { return { true, r.empty() }; }
};

template<typename T> std::vector<Held> heldMembers(const T &table)
{
    std::vector<Held> out;
    // The decay removes the const and the reference that the lambda's parameter adds. Without it
    // neither specialization would match and each hook would count as plain data.
    fields::forEachField(table, [&out](const auto &member) {
        out.push_back(HookOf<std::decay_t<decltype(member)>>::held(member));
    });
    return out;
}

struct Table
{
    // Spelled as it stands after "struct" in the header, without an outer class: several tables
    // are just "Hooks", and the header tells them apart.
    const char *structName;
    const char *header; // under src/
    // Called when the table is checked, not when the list is made, so it shows the state at that
    // moment.
    std::function<std::vector<Held>()> held;
};

template<typename T> Table table(const char *name, const char *header, std::function<T &()> get)
{
    // T can't be deduced from a lambda passed as a std::function, so each row names it. `get` is
    // copied into the closure because the parameter is gone by the time the row is checked.
    return { name, header, [get] {
                return heldMembers(get());
            } };
}

// The empty hooks of `t` that its header does not call optional; "" when all is well.
QStringList unwired(const Table &t)
{
    // A running struct has no member names to ask for, so the header supplies the names and notes,
    // the object supplies the state, and the two are paired by index. Trouble in reading the
    // header comes back as an entry of the same list, so callers report it like an empty hook.
    QString error;
    const std::vector<Declared> declared
        = declaredMembers(QLatin1String(t.header), QLatin1String(t.structName), error);
    if (!error.isEmpty())
        return { error };
    const std::vector<Held> held = t.held();
    // The pairing holds only for equal counts. If the header read as 5 members and the struct had
    // 6, a name could land on the wrong hook, so the mismatch is reported and no hook is judged.
    if (held.size() != declared.size())
        return { QStringLiteral("%1 (%2): the header reads as %3 members, the struct has %4")
                     .arg(QLatin1String(t.structName), QLatin1String(t.header))
                     .arg(declared.size())
                     .arg(held.size()) };
    QStringList out;
    for (size_t i = 0; i < held.size(); ++i)
        if (held[i].hook && held[i].empty && !declared[i].optional)
            out << QStringLiteral("%1::%2 (%3)")
                       .arg(QLatin1String(t.structName), declared[i].name, QLatin1String(t.header));
    return out;
}

template<typename T> T &keep(T value)
{
    // Gives a table passed by value a place that outlives the call, so that a row can return a
    // reference to it. There is one such place for each type T, and a later call with the same T
    // overwrites what an earlier reference shows.
    static T kept;
    kept = std::move(value);
    return kept;
}

std::vector<Table> tables()
{
    // Each row gives its type twice, once for the compiler and once as text to look up in the
    // header, and the two must agree. The lambdas spell out their reference return type because
    // they would otherwise return a copy, which can't bind to T &. A new table goes here or, with
    // a reason, into kNotWalked.
    return {
        table<StartupServices>(
            "StartupServices", "shell/startup_services.h",
            []() -> StartupServices & { return ProgramBench::startup().services(); }),
        table<ShowCommandHooks>("ShowCommandHooks", "shell/show_commands.h",
                                []() -> ShowCommandHooks & { return showCommands().hooks(); }),
        table<ShutDownHooks>("ShutDownHooks", "shell/shut_down.h",
                             []() -> ShutDownHooks & { return shutDown().hooks(); }),
        table<SettingsServices>("SettingsServices", "shell/settings_services.h",
                                []() -> SettingsServices & { return settingsServices(); }),
        table<CueListHooks>("CueListHooks", "cuelist/cue_list_hooks.h",
                            []() -> CueListHooks & { return clist().hooks(); }),
        table<CueListControl::AudioHooks>(
            "AudioHooks", "cuelist/cue_list_control.h",
            []() -> CueListControl::AudioHooks & {
                // A cast to a reference throws std::bad_cast when the object is of another class,
                // so a wrong control can't be walked as if it were this one.
                return dynamic_cast<CueListControl &>(programControl()).audio();
            }),
        table<AudioCueListHooks>("AudioCueListHooks", "audio/control/audio_control.h",
                                 []() -> AudioCueListHooks & { return audioControl().cueList; }),
        table<AudioViewHooks>("AudioViewHooks", "audio/control/audio_view_hooks.h",
                              []() -> AudioViewHooks & { return audioControl().views; }),
        table<PlayerHooks>("PlayerHooks", "audio/engine/engine_players.h",
                           []() -> PlayerHooks & { return audioEngine().players().hooks; }),
        table<PlayerEditorHooks>("PlayerEditorHooks", "audio/editor/player_editor.h",
                                 []() -> PlayerEditorHooks & { return playerEditor().hooks; }),
        table<LevelAdjustHooks>(
            "LevelAdjustHooks", "audio/level_adjust/level_adjust.h",
            []() -> LevelAdjustHooks & { return keep(programLevelAdjustHooks()); }),
        table<LiveMixerHooks>("LiveMixerHooks", "audio/live_mixer/live_mixer_hooks.h",
                              []() -> LiveMixerHooks & { return liveMixer().hooks; }),
        table<OverviewServices>("OverviewServices", "audio/overview/player_overview.h",
                                []() -> OverviewServices & { return playerOverview().services; }),
        table<SnapshotCueServices>("SnapshotCueServices", "audio/overview/snapshot_recall.h",
                                   []() -> SnapshotCueServices & { return snapshotRecall().cues; }),
        table<RoutingMixerHooks>("RoutingMixerHooks", "audio/routing_mixer/routing_mixer_hooks.h",
                                 []() -> RoutingMixerHooks & { return routingMixer().hooks; }),
        table<AudioSetupServices>(
            "AudioSetupServices", "audio/setup/audio_setup.h",
            []() -> AudioSetupServices & { return keep(programAudioSetupServices()); }),
        table<TimelineServices>("TimelineServices", "audio/timeline/timeline_model.h",
                                []() -> TimelineServices & { return timelineModel().services; }),
        table<TrackCommandServices>(
            "TrackCommandServices", "audio/timeline/track_commands.h",
            []() -> TrackCommandServices & { return timelineEditing().commands.services; }),
        table<TrackDropServices>(
            "TrackDropServices", "audio/timeline/track_drop_handler.h",
            []() -> TrackDropServices & { return timelineEditing().drops.services; }),
        table<WaveEditorWindowHooks>(
            "WaveEditorWindowHooks", "audio/wave_editor/ui/wave_editor_window.h",
            []() -> WaveEditorWindowHooks & { return waveEditorWindow().hooks; }),
        table<SerialEvents::Hooks>(
            "Hooks", "comms/serial_events.h",
            []() -> SerialEvents::Hooks & { return comms().events().hooks(); }),
        table<MediaCopyServices>("MediaCopyServices", "media/media_copy.h",
                                 []() -> MediaCopyServices & {
                                     // The cast only fits the const reference to the row's T &;
                                     // heldMembers() takes the table as const again and writes
                                     // nothing to it. The same goes for the casts in the rows
                                     // below.
                                     return const_cast<MediaCopyServices &>(
                                         mediaActions().services());
                                 }),
        table<MediaList::Services>("Services", "media/media_list.h",
                                   []() -> MediaList::Services & {
                                       return const_cast<MediaList::Services &>(
                                           mediaList().services());
                                   }),
        table<MediaScanServices>("MediaScanServices", "media/media_scan_services.h",
                                 []() -> MediaScanServices & {
                                     return const_cast<MediaScanServices &>(mediaScan().services());
                                 }),
        table<MidiControl::CueListViews>("CueListViews", "midi/events/midi_control.h",
                                         []() -> MidiControl::CueListViews & {
                                             return const_cast<MidiControl::CueListViews &>(
                                                 MIDIControl().cueListViews());
                                         }),
        table<MidiInHooks>("MidiInHooks", "midi/ports/midi_in_hooks.h",
                           []() -> MidiInHooks & { return midiin().hooks(); }),
        table<MachineLink::Hooks>("Hooks", "network/link/machine_link.h",
                                  []() -> MachineLink::Hooks & { return machineLink().hooks(); }),
        table<ControlSurfaceBridge::Hooks>(
            "Hooks", "network/osc/control_surface_bridge.h",
            []() -> ControlSurfaceBridge::Hooks & { return remoteControl().hooks(); }),
        table<OscDispatch::Hooks>(
            "Hooks", "network/osc/osc_dispatch.h",
            []() -> OscDispatch::Hooks & { return oscLink().dispatch().hooks(); }),
        table<RemoteServer::Hooks>(
            "Hooks", "network/remote/remote_server.h",
            []() -> RemoteServer::Hooks & { return remoteServer().hooks(); }),
        table<JoystickHooks>("JoystickHooks", "triggers/joystick_control.h",
                             []() -> JoystickHooks & { return joystickControl().hooks(); }),
        table<SystemCommandHooks>(
            "SystemCommandHooks", "triggers/system_command_hooks.h",
            []() -> SystemCommandHooks & { return systemCommands().hooks(); }),
        table<TriggerLists::Hooks>(
            "Hooks", "triggers/trigger_lists.h",
            []() -> TriggerLists::Hooks & { return triggerLists().hooks(); }),
    };
}

// Tables that are not walked above, each with why.
const std::map<QString, const char *> kNotWalked = {
    // Filled for each CUE of the live mixer from the live mixer's own hooks
    // (LiveMixerHooks::addExpanded, refreshPlayerDisplays), which are walked.
    { QStringLiteral("audio/editor/mixer_fade_cue.h MixerFadeCueHooks"), "filled per call" },
};

// Every hook table defined under src/: "header StructName".
QStringList definedTables()
{
    // Goes by the end of the name. The part before it may be empty, so a nested "struct Hooks {"
    // is found as well, under its plain name.
    static const QRegularExpression definition(
        QStringLiteral("\\bstruct\\s+(\\w*(Hooks|Services|Views))\\s*\\{"));
    const QString root = sourceFile(QString());
    QStringList out;
    QDirIterator it(root, { QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        // Gives entries like "comms/serial_events.h Hooks", the same form as the keys of
        // kNotWalked and the names the first test builds, since they are compared as whole
        // strings.
        for (QRegularExpressionMatchIterator m = definition.globalMatch(text); m.hasNext();)
            out << QDir(root).relativeFilePath(path) + u' ' + m.next().captured(1);
    }
    // A folder is walked in no fixed order; sorting keeps the failures in the same order from run
    // to run.
    out.sort();
    return out;
}

struct HookTables : ProgramBench
{
    static void SetUpTestSuite()
    {
        // This function hides the base's of the same name, so the base's has to be called here,
        // and before the workspace is used.
        ProgramBench::SetUpTestSuite();
        // Windows made on first use wire their hooks then: every registered window is opened
        // once and closed again, as an operator would over a show's life.
        for (const QString &name : workspace().registeredWindows()) {
            workspace().openWindow(name);
            // A name without an entry, or an entry without an `unload`, is passed over here. The
            // test of the registered windows is the one that reports an empty hook in an entry.
            if (const ModuleWindow *w = workspace().window(name); w && w->unload)
                w->unload();
        }
    }
};

TEST_F(HookTables, EveryHookOfEveryTableIsWiredOrSaysWhyNot)
{
    // Collects each table that is accounted for, walked or excused, to be held against what the
    // headers define.
    QStringList named;
    for (const Table &t : tables()) {
        named << QLatin1String(t.header) + u' ' + QLatin1String(t.structName);
        // Expectations that don't stop the test, so one run lists the empty hooks of all the
        // tables.
        const QStringList empty = unwired(t);
        EXPECT_TRUE(empty.isEmpty()) << empty.join(u'\n').toStdString();
    }
    // An excused table counts as named; a table in neither list is what fails below.
    for (const auto &[table, why] : kNotWalked)
        named << table;
    // A table added to the program is walked here too.
    for (const QString &defined : definedTables())
        EXPECT_TRUE(named.contains(defined)) << "not walked: " << defined.toStdString();
}

TEST_F(HookTables, EveryMenuItemAndToolBarButtonActs)
{
    // Items the operator is never shown: the help file's "Contents" stays hidden and
    // disabled (no help file is shipped).
    const QStringList neverShown = { QStringLiteral("mnuHelp") };
    // Both must be off: an item that is hidden but enabled, or greyed but visible, fails.
    for (const QString &id : neverShown) {
        const QAction *item = KVX().menuAction(id);
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->isVisible() || item->isEnabled()) << id.toStdString();
    }
    // The items hidden on purpose are taken out first, so whatever is left is a command the
    // operator can see but not use.
    QStringList unavailable = startup().unavailableCommands();
    for (const QString &id : neverShown)
        unavailable.removeAll(id);
    EXPECT_TRUE(unavailable.isEmpty()) << "not available: " << unavailable.join(u' ').toStdString();
    EXPECT_TRUE(misspeltCommandIds(KVX()).isEmpty())
        << misspeltCommandIds(KVX()).join(u' ').toStdString();

    for (const ToolbarButtonEntry &b : toolbarTable()) {
        const QString key = QLatin1String(b.key);
        if (key.isEmpty())
            continue;
        const QString item = toolbarMenuCommand(key);
        // A button tied to a menu command acts through that item, which then needs a click handler
        // and must not be among the unavailable commands. A button without one needs a tool-bar
        // handler of its own.
        const bool acts = item.isEmpty()
            ? KVX().hasToolbarHandler(key)
            : KVX().hasClickHandler(item) && !startup().unavailableCommands().contains(item);
        EXPECT_TRUE(acts) << "tool-bar button " << key.toStdString() << " does nothing";
    }
}

TEST_F(HookTables, UpdateRemoteListSendsTheListsAgainToTheRemoteApp)
{
    NetworkSettings &n = settings().network;
    // A copy, while `n` refers to the live settings; the last line of the test puts it back.
    const NetworkSettings before = n;
    // The setting holds a 16-bit port.
    quint16 port = quint16(26000 + QCoreApplication::applicationPid() % 2000);
    // Starting from the process id keeps test programs that run side by side apart: id 4321 starts
    // at 26321. A port in use moves on to the next. The probe is gone when the loop ends, which
    // frees the port for the server.
    for (QTcpServer probe; !probe.listen(QHostAddress::LocalHost, port);)
        ++port;
    // The starting ports end at 27999, under the 32767 that the signed type can hold.
    n.remotePort = qint16(port);
    n.remotePassword = QStringLiteral("desk");
    ASSERT_TRUE(remoteServer().enableRemoteNet());
    QTcpSocket app;
    app.connectToHost(QHostAddress::LocalHost, port);
    QByteArray heard;
    const auto hear = [&](const char *text) {
        return QTest::qWaitFor(
            [&] {
                // Added to what came before, since a message may arrive in pieces. The wait
                // handles events meanwhile, which the socket needs to receive anything; after 5
                // seconds without the text, hear() returns false.
                heard += app.readAll();
                return heard.contains(text);
            },
            5000);
    };
    ASSERT_TRUE(hear("KVX10:0:?")) << heard.toStdString(); // the greeting
    app.write("KVX11:0:desk");
    // The command has to wait until the server counts the app as connected; the write above only
    // queues the login.
    ASSERT_TRUE(QTest::qWaitFor([] { return remoteServer().appConnected(); }, 5000));
    // Text gathered up to here must not satisfy the check that follows the command.
    heard.clear();

    ASSERT_TRUE(command(QStringLiteral("mnuUpdateRemote")));
    EXPECT_TRUE(hear("KVX32:0:?")) << heard.toStdString();
    EXPECT_TRUE(prompter().boxes().empty()) << prompter().titles().join(u' ').toStdString();
    // The tests of this suite share one running program, so the server is closed and the settings
    // are restored.
    remoteServer().disableRemoteNet();
    n = before;
}

TEST_F(HookTables, EveryRegisteredWindowIsRegisteredWhole)
{
    const QStringList names = workspace().registeredWindows();
    // With no names the loop would check nothing and the test would pass.
    EXPECT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        const ModuleWindow *w = workspace().window(name);
        // A row made by hand, because each window has an entry of its own and it comes as a
        // pointer to const. It puts the entry through the same check as the hook tables: an empty
        // hook needs an "optional:" note in the header.
        const Table t = { "ModuleWindow", "shell/workspace.h", [w] {
                             return heldMembers(*w);
                         } };
        const QStringList empty = unwired(t);
        EXPECT_TRUE(empty.isEmpty())
            << name.toStdString() << ": " << empty.join(u' ').toStdString();
    }
}

} // namespace
} // namespace kvx::test
