// Readable text colours: the ratio's fixed points, and a text colour chosen for a face keeps
// the window's own colour where it reads and otherwise reaches the bar, with its margin, its
// hue kept, on the faces of either theme.
#include "widgets/contrast.h"

#include "support/pixel_contrast.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace kvx {
namespace {

TEST(Contrast, RatioRunsFromOneToTwentyOne)
{
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(64, 64, 64), QColor(64, 64, 64)), 1.0, 1e-9);
    // Grey 118 on white is the classic just-readable pair.
    EXPECT_NEAR(contrastRatio(QColor(118, 118, 118), Qt::white), 4.54, 0.01);
}

TEST(Contrast, ATextColourReadsOnItsFaceAndKeepsItsHue)
{
    struct Case
    {
        QColor face;
        QColor text;
        bool kept; // the text colour already reads there
    };
    const Case cases[] = {
        { QColor(239, 239, 239), Qt::white, false }, // white labels on a light strip
        { QColor(48, 48, 48), QColor(0, 128, 0), false }, // dark-theme serial rows
        { QColor(48, 48, 48), QColor(192, 0, 192), false }, // dark-theme MIDI rows
        { QColor(64, 64, 64), Qt::black, false },
        { Qt::black, QColor(128, 255, 128), true },
        { Qt::white, Qt::black, true },
        { Qt::white, QColor(255, 0, 0), false }, // the red cue colour, a missing file
        { Qt::white, QColor(200, 200, 200), false }, // a cue jumped over
        { QColor(240, 240, 240), QColor(0, 128, 0), false }, // green at 4.8: short of the margin
    };
    for (const Case &c : cases) {
        const QColor chosen = readableTextColour(c.face, c.text);
        EXPECT_GE(contrastRatio(c.face, chosen), kChosenContrast) << c.face.name().toStdString();
        EXPECT_EQ(chosen == c.text, c.kept) << c.face.name().toStdString();
        if (!c.kept && c.text.hslSaturation() > 0) {
            EXPECT_NEAR(chosen.toHsl().hslHue(), c.text.toHsl().hslHue(), 2);
        }
    }
}

TEST(Contrast, PixelContrastFindsTheFaceAndTheTextDrawnOnIt)
{
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(QColor(64, 64, 64));
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Path"));
    p.end();
    EXPECT_EQ(test::faceColourIn(image, image.rect()), QColor(64, 64, 64));
    const double dark = test::textContrastIn(image, image.rect());
    EXPECT_GT(dark, 1.5);
    EXPECT_LT(dark, kReadableContrast);
    image.fill(QColor(64, 64, 64));
    QPainter q(&image);
    q.setPen(readableTextColour(QColor(64, 64, 64), Qt::black));
    q.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Path"));
    q.end();
    EXPECT_GE(test::textContrastIn(image, image.rect()), kReadableContrast);
}

} // namespace
} // namespace kvx
