// Shows one owner-drawn button of each style, plus check, option, picture and drop-down
// buttons. With --screenshot FILE it saves the window to FILE and quits.
#include "app/display_check.h"
#include "widgets/pk_button_mod.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>

using namespace kvx;

namespace {

// Indexed by style number, so the order must follow the constants and there must be at least
// kButtonStyleCount entries, or the loop in main() reads past the end.
const char *const kStyleNames[]
    = { "styleStandard",      "styleFlatEdged",       "styleBevelGradient", "styleFramedGradient",
        "styleToolbar",       "styleOrangeHighlight", "styleSoftRounded",   "styleBlueFrameHover",
        "styleGlossyBar",     "styleWhiteTop",        "styleRoundedGlass",  "styleFlatRaisedHover",
        "styleFlatThinHover", "styleThemed",          "styleThreeBand" };

// A small "play" picture with a mask-coloured background.
ButtonPicture playPicture()
{
    QImage img(16, 16, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it has to be filled before drawing.
    img.fill(QColor(224, 224, 224));
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 128, 0));
    const QPoint tri[] = { QPoint(4, 2), QPoint(13, 8), QPoint(4, 14) };
    p.drawPolygon(tri, 3);
    return ButtonPicture(img);
}

} // namespace

// Checks the display before QApplication is created, because Qt aborts the process when it cannot
// open one. After that it builds the window and runs the event loop, which ends on closing or
// after the screenshot.
int main(int argc, char **argv)
{
    QStringList args;
    // Collected by hand from index 1, without the program name, since
    // QCoreApplication::arguments() needs an application object.
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (!kvx::asksForHelp(args)) {
        if (const QString problem = kvx::displayProblem(QStringLiteral("kvx-buttondemo"));
            !problem.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(problem));
            return 1;
        }
    } else {
        // The help needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Reads QT_QPA_PLATFORM while it is being built, so the variable has to be set before this
    // line.
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption shot(QStringLiteral("screenshot"),
                            QStringLiteral("Save the window to <file> and quit."),
                            QStringLiteral("file"));
    parser.addOption(shot);
    // Prints the help or an error for an unknown option and ends the program itself, so the code
    // below sees only valid arguments.
    parser.process(app);

    QWidget window;
    window.setWindowTitle(QStringLiteral("KVX button styles"));
    auto *grid = new QGridLayout(&window);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);

    auto place = [&](PkButtonMod *b, int row, int col) {
        b->setFixedSize(120, 28);
        grid->addWidget(b, row, col);
    };
    for (int style = 0; style < kButtonStyleCount; ++style) {
        // Eight rows per column pair: style 9 goes to row 1, with its label in column 2 and its
        // button in column 3.
        const int row = style % 8, col = (style / 8) * 2;
        grid->addWidget(new QLabel(QStringLiteral("%1 %2").arg(style).arg(kStyleNames[style])), row,
                        col);
        auto *b = new PkButtonMod(&window);
        b->setButtonStyle(style);
        if (style == styleThreeBand)
            b->setBackcolor(rgbColor(200, 220, 240));
        b->setCaption(style == styleStandard ? QStringLiteral("&GO")
                                             : QStringLiteral("Style %1").arg(style));
        b->setToolTip(QStringLiteral("ButtonStyle %1").arg(style));
        place(b, row, col + 1);
        if (style == styleStandard)
            b->setFocus();
    }

    // Fifteen styles leave row 7 free in the right-hand pair, which is where the check and option
    // buttons go.
    int row = 7;
    grid->addWidget(new QLabel(QStringLiteral("check / option")), row, 2);
    auto *checks = new QWidget(&window);
    auto *checkRow = new QHBoxLayout(checks);
    checkRow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        auto *b = new PkButtonMod(checks);
        b->setButtonStyle(i == 0 ? styleToolbar : styleGlossyBar);
        b->setMode(i == 0 ? modeCheck : modeOption);
        b->setCaption(i == 0 ? QStringLiteral("Loop") : QStringLiteral("Opt %1").arg(i));
        // Loop and Opt 1 start switched on and Opt 2 off, so both states are visible at once.
        b->setValue(i != 2);
        b->setFixedSize(56, 28);
        checkRow->addWidget(b);
    }
    grid->addWidget(checks, row, 3);

    ++row;
    grid->addWidget(new QLabel(QStringLiteral("picture / drop-down")), row, 0);
    auto *play = new PkButtonMod(&window);
    play->setButtonStyle(styleFramedGradient);
    play->setPictureNormal(playPicture());
    play->setPictureShadow(true);
    play->setCaption(QStringLiteral("Play"));
    place(play, row, 1);
    auto *menuButton = new PkButtonMod(&window);
    menuButton->setButtonStyle(styleBevelGradient);
    menuButton->setCaption(QStringLiteral("Options"));
    menuButton->setDropDownSymbol(6);
    menuButton->setDropDownSeparator(true);
    menuButton->setDisplayAsDefault(true);
    place(menuButton, row, 3);

    window.show();

    if (parser.isSet(shot)) {
        const QString file = parser.value(shot);
        // The delay lets the window appear and paint first. The file name is captured by copy
        // because it goes out of scope before the timer fires; the window lives until main()
        // returns, so a reference is enough.
        QTimer::singleShot(500, &app, [&window, file] {
            QPixmap pix;
            if (QScreen *screen = window.screen())
                pix = screen->grabWindow(window.winId());
            // Some platforms do not allow grabbing the screen and return a null pixmap; the widget
            // then renders itself instead.
            if (pix.isNull())
                pix = window.grab();
            const bool ok = pix.save(file);
            if (!ok)
                std::fprintf(stderr, "kvx-buttondemo: cannot write the picture to %s\n",
                             qPrintable(file));
            // Ends app.exec() with this code, so a script can tell from the exit status whether
            // the picture was written.
            QCoreApplication::exit(ok ? 0 : 1);
        });
    }
    return app.exec();
}
