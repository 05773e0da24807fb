// Cancel during a real conversion, the import folder questions, and the show's settings
// driving importAudioFile.
#include "audio/setup/audio_converter_import.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include "convert_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

namespace kvx::test {
namespace {

class Import : public ConvertFixture
{
public:
    void SetUp() override
    {
        converter.makeWindow = [this](AudioConverter &) -> std::unique_ptr<AudioConverterView> {
            auto v = std::make_unique<RecordingView>();
            view = v.get();
            lockedAtLoad = workspace().layout().modalOpen;
            return v;
        };
    }
    void TearDown() override { settings() = Settings {}; }

    ShowData show;
    RecordingView *view = nullptr;
    int16_t lockedAtLoad = 0;
};

TEST_F(Import, CancelOrTheProgramsEndDuringThePullStopsItAndLeavesNoFile)
{
    // Five minutes of FLAC take long enough that the 100 ms timer ticks during the pull.
    const QString longFile
        = sox("long.flac", { "-r", "44100", "-c", "2" }, { "300", "sine", "1000", "vol", "0.5" });
    for (const bool programEnds : { false, true }) {
        prompter.messages.clear();
        converter.initAudioConverter();
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->shown); // loaded hidden
        int ticks = 0;
        int64_t valueAtTick = -1;
        converter.onProgressTick = [&] {
            if (++ticks == 1) {
                valueAtTick = view->value;
                if (programEnds)
                    QCoreApplication::exit(0); // ends every running event loop
                else
                    converter.butCancelClick();
            }
        };
        EXPECT_EQ(converter.importConvertFile(longFile, media(), 48000, 0, false, true), QString());
        EXPECT_EQ(ticks, 1) << programEnds; // stopped at once, not after the whole file
        EXPECT_TRUE(view->shown);
        EXPECT_GE(view->focused, 1); // kept in front while it runs
        EXPECT_EQ(view->line1, QStringLiteral("Converting: ") + longFile);
        EXPECT_EQ(view->line2, QStringLiteral("Please Wait..."));
        EXPECT_EQ(view->maximum, int64_t(300) * 44100 * 2 * 4); // float source bytes
        EXPECT_GT(valueAtTick, 0);
        EXPECT_LT(valueAtTick, view->maximum);
        EXPECT_EQ(view->value, 0);
        EXPECT_FALSE(converter.isRunning());
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text,
                  QStringLiteral("Import and conversion of audio file failed. Verify this is a "
                                 "valid media file and that the destination directory is not "
                                 "write protected."));
        EXPECT_TRUE(mediaEntries().isEmpty()) << mediaEntries().join(u' ').toStdString();
        converter.uninitAudioConverter();
        EXPECT_EQ(converter.window(), nullptr);
    }
    // The exit holds every later event loop off until the main loop runs once more.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST_F(Import, TheImportFolderIsKeptOrAskedFor)
{
    const QString folder = dir.filePath(QStringLiteral("shows"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString invalid = QStringLiteral("Selected Media Location not valid. You must select an "
                                           "import folder to continue");
    struct Case
    {
        QString stored;
        std::vector<QString> picks; // the folder picker's answers
        std::vector<PromptAnswer> answers; // the invalid-folder message's answers
        bool result;
        int pickers, messages;
    };
    const std::vector<Case> cases = {
        { folder, {}, {}, true, 0, 0 }, // kept without a word
        { QString(), { folder }, {}, true, 1, 0 }, // none: the picker at once
        { QString(), { QString() }, { PromptAnswer::Cancel }, false, 1, 1 },
        { QString(), { QString(), folder }, { PromptAnswer::Ok }, true, 2, 1 },
        { folder + QStringLiteral("/gone"), { folder }, { PromptAnswer::Ok }, true, 1, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString() + " pickers " + std::to_string(c.pickers));
        prompter.fileDialogs.clear();
        prompter.messages.clear();
        prompter.paths = c.picks;
        prompter.answers = c.answers;
        show.mediaLocation = c.stored;
        EXPECT_EQ(chooseImportFolder(show, QString()), c.result);
        EXPECT_EQ(show.mediaLocation, c.result ? folder : QString());
        ASSERT_EQ(int(prompter.fileDialogs.size()), c.pickers);
        for (const FileDialogRequest &r : prompter.fileDialogs) {
            EXPECT_EQ(r.kind, FileDialogKind::Folder);
            EXPECT_EQ(r.title, QStringLiteral("Choose Import Location..."));
        }
        ASSERT_EQ(int(prompter.messages.size()), c.messages);
        for (const MessageRequest &m : prompter.messages) {
            EXPECT_EQ(m.title, QStringLiteral("Import Folder"));
            EXPECT_EQ(m.text, invalid);
            EXPECT_EQ(m.icon, PromptIcon::Critical);
            EXPECT_EQ(m.buttons, PromptButtons::OkCancel);
        }
    }
}

// The picker opens where the show's files are, never in the working directory the
// program was started from: the saved show's folder, or Documents for a new show.
TEST_F(Import, TheImportFoldersPickerOpensInTheShowsFolder)
{
    const QString shows = dir.filePath(QStringLiteral("shows"));
    ASSERT_TRUE(QDir().mkpath(shows));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents));
    const std::pair<QString, QString> cases[] = {
        { shows + QStringLiteral("/gala.kvx3"), shows },
        { dir.filePath(QStringLiteral("gone/newshow.kvx3")), documents },
        { QString(), documents },
    };
    for (const auto &[showFile, opensIn] : cases) {
        SCOPED_TRACE(showFile.toStdString());
        prompter.fileDialogs.clear();
        prompter.paths = { shows };
        show.mediaLocation.clear();
        EXPECT_TRUE(chooseImportFolder(show, showFile));
        ASSERT_EQ(prompter.fileDialogs.size(), 1u);
        EXPECT_EQ(prompter.fileDialogs[0].directory, opensIn);
    }
}

TEST_F(Import, ImportAudioFileUsesTheShowsSettingsAndUnlocksTheMainWindow)
{
    const QString source = sox("Intro.flac", { "-r", "44100", "-c", "1" }, { "1", "sine", "1000" });
    // No folder: the picker is cancelled, then the message's Cancel.
    prompter.answers = { PromptAnswer::Cancel };
    EXPECT_EQ(importAudioFile(show, converter, source), QString());
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, QStringLiteral("Import Audio File"));
    EXPECT_EQ(prompter.messages[1].text,
              QStringLiteral("Unable to import audio file without valid import directory"));

    prompter.messages.clear();
    ASSERT_TRUE(QDir().mkpath(media()));
    show.mediaLocation = media();
    show.showMediaSettings.importConvertType = 1;
    settings().audio.sampleRate = 47999.6f; // rounded to a whole rate
    const QString made = importAudioFile(show, converter, source);
    EXPECT_EQ(made, media() + QStringLiteral("/Intro.wav"));
    EXPECT_EQ(lockedAtLoad, -1); // the main window is locked while the converter works
    EXPECT_EQ(workspace().layout().modalOpen, 0);
    EXPECT_EQ(converter.window(), nullptr); // unloaded again
    audio::DecoderInfo info;
    readAll(made, &info);
    EXPECT_EQ(info.sampleRate, 48000);
    EXPECT_EQ(info.bits, 24);
    EXPECT_EQ(info.channels, 1);
    EXPECT_TRUE(prompter.messages.empty());
}

} // namespace
} // namespace kvx::test
