// kvx-save-loop: saves a show over and over, alternating two contents, so a test can kill
// it at random moments. Usage: kvx-save-loop <folder> save|backup
// Writes <folder>/a.ref and b.ref (the two contents), prints "ready", then loops writing
// <folder>/show.kvx3 (save) or <folder>/show.kvx3bak (backup) until killed.
#include "cuelist/cue_list.h"
#include "shell/shell_state.h"
#include "shell/show_commands.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

using namespace kvx;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[2] != "save" && args[2] != "backup")) {
        std::fprintf(stderr, "usage: kvx-save-loop <folder> save|backup\n");
        return 2;
    }
    const QDir dir(args[1]);
    ShowData show;
    Startup::initNewProgramShow(show, false);
    // Enough cues that one write takes a while.
    for (int i = 1; i <= 600; ++i) {
        CueRecord cue;
        cue.cueNumber = QString::number(i) + ".00";
        cue.notes = QString(400, QLatin1Char('n'));
        cue.nextCue = i < 600 ? int16_t(i + 1) : NO_NEXT_CUE;
        show.cueArray.push_back(cue);
    }
    show.cueArray[0].nextCue = 1;
    ShellState state;
    Settings settings;
    settings.general.allowBackup = -1;
    CueList cueList;
    Workspace workspace(show.workspaceLayout, show.hotButtonLayout);
    ShowCommands commands(show, state, settings, cueList, workspace);
    state.showFilePath = dir.filePath("show.kvx3");
    state.showFileName = "show.kvx3";

    auto setContent = [&show](bool b) {
        show.cueArray[1].description
            = b ? QStringLiteral("content B, a little longer") : QStringLiteral("content A");
    };
    for (bool b : { false, true }) {
        setContent(b);
        commands.saveLayout();
        if (!saveShowFile(show, dir.filePath(b ? "b.ref" : "a.ref")))
            return 1;
    }
    setContent(false);
    if (commands.saveShow(1) != ShowCommands::SaveResult::Saved || !commands.autoSaveBackup())
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    const bool backup = args[2] == "backup";
    for (bool b = true;; b = !b) {
        setContent(b);
        if (backup)
            commands.autoSaveBackup();
        else
            commands.saveShow(1);
    }
}
