// The about box (texts, gradient, modality) and the splash window's labels and picture.
#include "shell/ui/about_box.h"
#include "shell/ui/shell_icons.h"
#include "shell/ui/splash_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace kvx;

// Builds each window directly, reads its child widgets and compares what it draws pixel by pixel.
// The about box's painted rows are held against its own gradientLevel(), so the formula is pinned
// by fixed cases first and the painting then checked against it. The splash tests also exercise
// state shared by all splash windows: the busy pointer and a picture prepared ahead of the next
// window.
TEST(AboutBox, FixedTexts)
{
    AboutBox box;
    EXPECT_EQ(box.windowTitle(), "About KVX");
    const std::pair<const char *, const char *> labels[] = {
        { "Label1", "KVX Show Control" },
        { "lblVersion", "Version 3.5" },
        { "Label2", "Build: v3.5.0 (260126)  File Ver: 1440" },
        { "lblDescription",
          "MIDI, Serial, Network and Multitrack Audio Playback Live Performance Control Software" },
    };
    for (const auto &[name, text] : labels) {
        const auto *label = box.findChild<QLabel *>(QString::fromLatin1(name));
        ASSERT_TRUE(label) << name;
        EXPECT_EQ(label->text(), QString::fromLatin1(text));
    }
    EXPECT_EQ(box.okButton()->text(), "OK");
    EXPECT_TRUE(box.isModal());
}

TEST(AboutBox, GradientRowsAndRepaint)
{
    struct Case
    {
        int y, h, level;
    };
    // The cases fit 50 + 64 * y / h, with halves rounded to the even number: y 50 of 100 gives 82,
    // while 1 of 128 gives 50.5 and so 50, and 3 of 128 gives 51.5 and so 52.
    for (const Case &c :
         { Case { 0, 100, 50 }, Case { 100, 100, 114 }, Case { 50, 100, 82 },
           Case { 1, 128, 50 } /* 50.5 to even */, Case { 3, 128, 52 } /* 51.5 */ }) {
        EXPECT_EQ(AboutBox::gradientLevel(c.y, c.h), c.level) << c.y << "/" << c.h;
    }

    AboutBox box;
    box.setFixedSize(300, 200);
    const QImage img = box.grab().toImage();
    ASSERT_EQ(img.height(), 200);
    for (int y : { 0, 100, 199 })
        EXPECT_EQ(qRed(img.pixel(2, y)), AboutBox::gradientLevel(y, 200)) << y;
    EXPECT_EQ(qGreen(img.pixel(2, 199)), qBlue(img.pixel(2, 199))); // grey
}

TEST(AboutBox, OkCloses)
{
    AboutBox box;
    // show() rather than exec(), which would block here until the box closed.
    box.show();
    ASSERT_TRUE(box.isVisible());
    QTest::mouseClick(box.okButton(), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(SplashWindow, LabelsAndBusyPointer)
{
    SplashWindow splash;
    EXPECT_EQ(splash.version(), "v3.5");
    splash.loadAndShow();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.status(), "Status: Starting Audio Engine....");
    SplashWindow::setBusyCursor(true);
    EXPECT_TRUE(SplashWindow::busyCursor());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    splash.unload();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(SplashWindow::busyCursor());
    splash.unload(); // unloading twice is harmless
    EXPECT_FALSE(SplashWindow::busyCursor());
}

TEST(SplashWindow, PictureDrawnAheadLooksTheSame)
{
    // Grabbed before anything is prepared, so this is the reference for a splash that draws its
    // own picture.
    const QImage inPlace = SplashWindow().grab().toImage();
    SplashWindow::preparePicture();
    const QImage ahead = SplashWindow().grab().toImage();
    EXPECT_EQ(ahead, inPlace);
    // The labels lie above the picture.
    const QRect version(410, 272, 60, 18);
    // Images of different formats never compare equal, so without the conversion this would pass
    // even with the labels hidden.
    EXPECT_NE(
        inPlace.copy(version),
        ShellIcons::splashPicture(inPlace.size()).convertToFormat(inPlace.format()).copy(version));
    // A picture no splash takes is waited for; the next splash draws its own.
    SplashWindow::preparePicture();
    SplashWindow::discardPreparedPicture();
    EXPECT_EQ(SplashWindow().grab().toImage(), inPlace);
}
