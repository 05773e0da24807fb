#pragma once
// A show session without windows: its own show data, shell state, cue list and layout,
// the program's settings object (restored afterwards, its file in a temporary folder),
// the show commands over them and a recording prompter.
#include "cuelist/cue_list.h"
#include "platform/ui/prompter.h"
#include "shell/shell_state.h"
#include "shell/show_commands.h"
#include "shell/workspace.h"
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_file_reader.h"
#include "show/startup.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace kvx::test {

struct ShowSession
{
    ShowSession()
        : savedSettings(settings())
        , savedSettingsFile(qgetenv("KVX_SETTINGS_FILE"))
    {
        qputenv("KVX_SETTINGS_FILE", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
        settings() = Settings {};
        Startup::initNewProgramShow(show, false);
        cueList.setCueArray(&show.cueArray);
        state.appTitle = QStringLiteral("QRN Electronics - KVX Show Control");
        state.showFilePath = newShowFilePath();
        state.showFileName = newShowFileName();
        ShowCommandHooks &h = commands.hooks();
        h.updateCaption = [this] {
            caption = state.showFileName.isEmpty()
                ? closedCaption(state.appTitle)
                : mainCaption(state.appTitle, state.showFilePath);
        };
        h.enableShowMenus = [this] {
            menusShown = true;
        };
        h.disableShowMenus = [this] {
            menusShown = false;
        };
        h.saveGeneralSettings = [] {
            registrycontrols::saveGeneralSettings();
        };
    }
    virtual ~ShowSession()
    {
        settings() = savedSettings;
        qputenv("KVX_SETTINGS_FILE", savedSettingsFile);
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Saves the open show under `name` in the temporary folder through Save As.
    ShowCommands::SaveResult saveAs(const QString &name)
    {
        prompter.paths.push_back(path(name));
        return commands.mnuSaveas_Click();
    }

    QTemporaryDir dir;
    Settings savedSettings;
    QByteArray savedSettingsFile;
    RecordingPrompter prompter;
    ShowData show;
    ShellState state;
    CueList cueList;
    Workspace workspace { show.workspaceLayout, show.hotButtonLayout };
    ShowCommands commands { show, state, settings(), cueList, workspace };
    QString caption;
    bool menusShown = true;
};

inline QString readFileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Runs the independent Python reader on a show file; true when it accepts the file.
inline bool independentReaderAccepts(const QString &file)
{
    QProcess p;
    p.start(
        QStringLiteral("python3"),
        { qEnvironmentVariable("KVX_TEST_SOURCE_DIR") + "/tests/show/show_file_check.py", file });
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace kvx::test
