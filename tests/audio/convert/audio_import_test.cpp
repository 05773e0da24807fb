// Importing through the progress window: progress and Cancel during a real conversion,
// the import folder questions, and the show's settings driving importAudioFile.
#include "audio/setup/audio_converter_import.h"
#include "audio/setup/ui/audio_converter_window.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include "convert_fixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace kvx::test {
namespace {

void saveShot(QWidget &w, const QString &name)
{
    const QString dir = QStringLiteral(KVX_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(w.grab().save(dir + u'/' + name));
}

class Import : public ConvertFixture
{
public:
    void SetUp() override
    {
        converter.makeWindow = [](AudioConverter &c) -> std::unique_ptr<AudioConverterView> {
            return std::make_unique<AudioConverterWindow>(c);
        };
    }
    void TearDown() override { settings() = Settings {}; }

    AudioConverterWindow *window() const
    {
        return static_cast<AudioConverterWindow *>(converter.window());
    }
    ShowData show;
};

TEST_F(Import, TheWindowShowsProgressAndCancelLeavesNoFile)
{
    const QString shortFile = sox("short.wav", { "-r", "44100" }, { "0.5", "sine", "1000" });
    converter.initAudioConverter();
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(window()->isVisible()); // loaded hidden
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Import/Convert Audio File..."));

    EXPECT_EQ(converter.importConvertFile(shortFile, media(), 48000, 0, false, true),
              media() + QStringLiteral("/short.wav"));
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->label1()->text(), QStringLiteral("Converting: ") + shortFile);
    EXPECT_EQ(window()->label2()->text(), QStringLiteral("Please Wait..."));
    QProgressBar *bar = window()->progressBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    // Five minutes of FLAC take long enough that the 100 ms timer ticks during the pull.
    const QString longFile
        = sox("long.flac", { "-r", "44100", "-c", "2" }, { "300", "sine", "1000", "vol", "0.5" });
    int ticks = 0;
    int valueAtTick = -1;
    converter.onProgressTick = [&] {
        if (++ticks > 1)
            return;
        valueAtTick = bar->value();
        saveShot(*window(), QStringLiteral("audio_converter.png"));
        QTest::mouseClick(window()->cancelButton(), Qt::LeftButton);
    };
    EXPECT_EQ(converter.importConvertFile(longFile, media(), 48000, 3, false, true), QString());
    EXPECT_GE(ticks, 1);
    EXPECT_GT(valueAtTick, 0);
    EXPECT_LT(valueAtTick, bar->maximum());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(converter.isRunning());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("Import and conversion of audio file failed. Verify this is a valid "
                             "media file and that the destination directory is not write "
                             "protected."));
    EXPECT_EQ(mediaEntries(), QStringList({ "short.wav" })); // no partial long.wav

    converter.uninitAudioConverter();
    EXPECT_EQ(converter.window(), nullptr);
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
        EXPECT_EQ(chooseImportFolder(show), c.result);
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
    int16_t lockedDuring = 0;
    converter.onProgressTick = [&] {
        lockedDuring = workspace().layout().modalOpen;
    };
    converter.makeWindow = [&](AudioConverter &c) -> std::unique_ptr<AudioConverterView> {
        auto w = std::make_unique<AudioConverterWindow>(c);
        lockedDuring = workspace().layout().modalOpen;
        return w;
    };
    const QString made = importAudioFile(show, converter, source);
    EXPECT_EQ(made, media() + QStringLiteral("/Intro.wav"));
    EXPECT_EQ(lockedDuring, -1);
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
