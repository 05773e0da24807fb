// A new show's media options in the whole program: the copy's "Convert files ..." and
// "Update WavPlayer cue entries ..." start ticked in the Media Manager, and the show that
// Ctrl+S saves carries them switched on, with the export's convert, overwrite and show copy.
#include "support/program_bench.h"

#include "show/show_data.h"
#include "show/show_file_reader.h"
#include "show/startup.h"

#include <QCheckBox>
#include <QGroupBox>

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

struct NewShowMedia : ProgramBench
{
};

TEST_F(NewShowMedia, TheCopyOptionsStartSwitchedOnAndAreSaved)
{
    ASSERT_TRUE(command(QStringLiteral("mnuMediaFiles")));
    QWidget *manager = window(QStringLiteral("mediafiles"));
    ASSERT_TRUE(manager);
    // The copy's boxes, in "File Management" of the " Media Management" tab.
    QStringList ticked;
    for (QGroupBox *group : manager->findChildren<QGroupBox *>())
        if (group->title() == QLatin1String("File Management"))
            for (QCheckBox *box : group->findChildren<QCheckBox *>())
                if (box->isChecked())
                    ticked << box->text();
    EXPECT_EQ(
        ticked,
        QStringList({ QStringLiteral("Convert files which do not match current system "
                                     "sample rate and import format"),
                      QStringLiteral("Update WavPlayer cue entries with new file location") }));
    manager->close();

    const QString file = path(QStringLiteral("fresh.kvx3"));
    prompter().choosePath(QString(), file);
    ASSERT_TRUE(press(QStringLiteral("clist"), "Ctrl+S"));
    ShowData saved;
    Startup::initNewProgramShow(saved, false);
    ASSERT_EQ(loadShowFile(saved, file), -1);
    const ShowMediaSettings &m = saved.showMediaSettings;
    EXPECT_EQ(m.convertFilesOnCopy, -1);
    EXPECT_EQ(m.updateCuesOnCopy, -1);
    EXPECT_EQ(m.overwriteOnCopy, 0);
    EXPECT_EQ(m.convertCompressedFiles, 0);
    const MediaExportSettings &e = saved.mediaExportSettings;
    EXPECT_EQ(e.convertFilesOnExport, -1);
    EXPECT_EQ(e.overwriteOnExport, -1);
    EXPECT_EQ(e.saveShowOnExport, -1);
    EXPECT_EQ(e.updateCuesOnExport, 0);
}

} // namespace
} // namespace kvx::test
