/*
 * Paints the menu and toolbar icons, the toolbar background and the splash picture with QPainter
 * instead of loading image files. Two fixed tables turn a menu key or toolbar number into a Glyph,
 * which is a shape, a colour and an optional badge. A request looks up its glyph, then a cache,
 * and on a first request drawIcon paints the glyph at two sizes through drawShape. The background
 * and the splash picture are painted afresh on each call. The caches have no lock and pixmaps
 * belong to the GUI thread, so icons should be requested there.
 */
#include "shell/ui/shell_icons.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kvx {

namespace {

// The pictures drawShape can paint. A new value needs a case in its switch, or the icon comes out
// empty apart from its badge. Some values share a case and differ in a detail or not at all: Close
// and Cross draw the same strokes, as do Wave and Sine.
enum class Shape {
    Document,
    NewDocument,
    Folder,
    Disk,
    Printer,
    Close,
    Exit,
    Plus,
    Minus,
    Cross,
    Pencil,
    Copy,
    Paste,
    Play,
    PlayFrom,
    Pause,
    Stop,
    Fade,
    Warn,
    Arrow,
    Restart,
    List,
    Check,
    Mixer,
    Wave,
    Sine,
    Timeline,
    Keys,
    Monitor,
    Grid,
    Network,
    Clock,
    Gear,
    Tile,
    Cascade,
    Help,
    Info,
    Marker,
    Cursor,
    Record,
    Notes,
    Serial,
    Trigger,
    Mute,
    Unmute,
    Badge
};

// One row of the icon tables. An empty badge draws nothing extra; for Shape::Badge the text is the
// picture itself.
struct Glyph
{
    Shape shape;
    QColor colour;
    QString badge; // a few letters drawn small in the lower right corner
};

// A small shared palette. Colour often separates entries that use one shape: STARTTIMER and
// STOPTIMER are both Clock, one green and one red.
const QColor kBlue(0x3b, 0x82, 0xd6);
const QColor kGreen(0x2e, 0xa8, 0x4a);
const QColor kRed(0xd6, 0x3b, 0x3b);
const QColor kAmber(0xe0, 0xa0, 0x20);
const QColor kGrey(0x9a, 0x9a, 0x9a);
const QColor kPurple(0x8e, 0x5c, 0xd0);
const QColor kTeal(0x25, 0xa0, 0xa8);

// Built on the first call and not changed afterwards, so iterators into it stay valid. Keys must
// match exactly, including case. Several keys may share one look: STOPALLWAV, STOPALL and STOP are
// all a red Stop.
const QHash<QString, Glyph> &menuGlyphs()
{
    static const QHash<QString, Glyph> glyphs = {
        { QStringLiteral("NEW2"), { Shape::NewDocument, kBlue, {} } },
        { QStringLiteral("NEWCUELIST"), { Shape::List, kBlue, QStringLiteral("+") } },
        { QStringLiteral("OPEN2"), { Shape::Folder, kAmber, {} } },
        { QStringLiteral("SAVE2"), { Shape::Disk, kBlue, {} } },
        { QStringLiteral("SAVEAS"), { Shape::Disk, kTeal, QStringLiteral("A") } },
        { QStringLiteral("COPYAUDIO"), { Shape::Folder, kGreen, QStringLiteral("+") } },
        { QStringLiteral("VALIDATE"), { Shape::Check, kGreen, {} } },
        { QStringLiteral("PRINT"), { Shape::Printer, kGrey, {} } },
        { QStringLiteral("CLOSE2"), { Shape::Close, kGrey, {} } },
        { QStringLiteral("EXIT"), { Shape::Exit, kRed, {} } },
        { QStringLiteral("PLUS2"), { Shape::Plus, kGreen, {} } },
        { QStringLiteral("MINUS"), { Shape::Minus, kRed, {} } },
        { QStringLiteral("EDITCUE"), { Shape::Pencil, kAmber, {} } },
        { QStringLiteral("INSERT2"), { Shape::List, kGreen, QStringLiteral(">") } },
        { QStringLiteral("DELETE2"), { Shape::Cross, kRed, {} } },
        { QStringLiteral("REARRANGE"), { Shape::List, kPurple, {} } },
        { QStringLiteral("NUMBER"), { Shape::Badge, kBlue, QStringLiteral("12") } },
        { QStringLiteral("GO2"), { Shape::Play, kGreen, {} } },
        { QStringLiteral("GOCURRENT"), { Shape::PlayFrom, kGreen, {} } },
        { QStringLiteral("WARN2"), { Shape::Warn, kAmber, {} } },
        { QStringLiteral("GOTO2"), { Shape::Arrow, kBlue, {} } },
        { QStringLiteral("RESTART2"), { Shape::Restart, kBlue, {} } },
        { QStringLiteral("SHOWMEDIA2"), { Shape::Folder, kPurple, QStringLiteral("M") } },
        { QStringLiteral("MIXER"), { Shape::Mixer, kTeal, {} } },
        { QStringLiteral("BUSSREMAP"), { Shape::Mixer, kPurple, {} } },
        { QStringLiteral("SINEWAVE"), { Shape::Sine, kTeal, {} } },
        { QStringLiteral("TIMELINE"), { Shape::Timeline, kBlue, {} } },
        { QStringLiteral("PAUSEALLWAV"), { Shape::Pause, kAmber, {} } },
        { QStringLiteral("RESUMEALLWAV"), { Shape::Play, kTeal, {} } },
        { QStringLiteral("STOPALLWAV"), { Shape::Stop, kRed, {} } },
        { QStringLiteral("COMPFADES"), { Shape::Fade, kGreen, {} } },
        { QStringLiteral("FADEALL"), { Shape::Fade, kRed, {} } },
        { QStringLiteral("WAVLEVELADJUST"), { Shape::Mixer, kAmber, {} } },
        { QStringLiteral("SEQMANAGER"), { Shape::Keys, kPurple, QStringLiteral("S") } },
        { QStringLiteral("PIANO"), { Shape::Keys, kGrey, {} } },
        { QStringLiteral("MONITOR"), { Shape::Monitor, kTeal, {} } },
        { QStringLiteral("MIDICUEMAP"), { Shape::Grid, kPurple, {} } },
        { QStringLiteral("RESET"), { Shape::Restart, kAmber, {} } },
        { QStringLiteral("NOTESOFF2"), { Shape::Keys, kRed, QStringLiteral("x") } },
        { QStringLiteral("TELNET"), { Shape::Monitor, kGrey, QStringLiteral(">") } },
        { QStringLiteral("STOPALL"), { Shape::Stop, kRed, {} } },
        { QStringLiteral("NETWORK2"), { Shape::Network, kBlue, {} } },
        { QStringLiteral("STARTTIMER"), { Shape::Clock, kGreen, {} } },
        { QStringLiteral("STOPTIMER"), { Shape::Clock, kRed, {} } },
        { QStringLiteral("OPLOG"), { Shape::Document, kGrey, QStringLiteral("L") } },
        { QStringLiteral("SETTINGS2"), { Shape::Gear, kGrey, {} } },
        { QStringLiteral("TILEVERT"), { Shape::Tile, kBlue, QStringLiteral("|") } },
        { QStringLiteral("TILEHOR"), { Shape::Tile, kBlue, QStringLiteral("-") } },
        { QStringLiteral("CASCADE"), { Shape::Cascade, kBlue, {} } },
        { QStringLiteral("CLOSEALL"), { Shape::Cascade, kRed, QStringLiteral("x") } },
        { QStringLiteral("HELP2"), { Shape::Help, kBlue, {} } },
        { QStringLiteral("ABOUT"), { Shape::Info, kBlue, {} } },
        { QStringLiteral("COPY"), { Shape::Copy, kBlue, {} } },
        { QStringLiteral("COPYALL"), { Shape::Copy, kPurple, QStringLiteral("*") } },
        { QStringLiteral("PASTE"), { Shape::Paste, kAmber, {} } },
        { QStringLiteral("PASTECUE"), { Shape::Paste, kGreen, {} } },
        { QStringLiteral("PASTEEVENT"), { Shape::Paste, kTeal, QStringLiteral("e") } },
        { QStringLiteral("REFRESH"), { Shape::Restart, kGreen, {} } },
        { QStringLiteral("HOTASSIGN"), { Shape::Pencil, kRed, {} } },
        { QStringLiteral("STOP"), { Shape::Stop, kRed, {} } },
        { QStringLiteral("PAUSE"), { Shape::Pause, kAmber, {} } },
        { QStringLiteral("WAVESTART"), { Shape::Marker, kGreen, QStringLiteral("S") } },
        { QStringLiteral("WAVEEND"), { Shape::Marker, kRed, QStringLiteral("E") } },
        { QStringLiteral("WAVELOOPIN"), { Shape::Marker, kBlue, QStringLiteral("I") } },
        { QStringLiteral("WAVELOOPOUT"), { Shape::Marker, kPurple, QStringLiteral("O") } },
        { QStringLiteral("CURSORSTART"), { Shape::Cursor, kGreen, QStringLiteral("S") } },
        { QStringLiteral("CURSOREND"), { Shape::Cursor, kRed, QStringLiteral("E") } },
        { QStringLiteral("CURSORJUMP"), { Shape::Cursor, kBlue, {} } },
        { QStringLiteral("WAVEPLAYRANGE"), { Shape::Play, kGreen, QStringLiteral("R") } },
        { QStringLiteral("WAVEPLAYLOOPIN"), { Shape::Play, kBlue, QStringLiteral("I") } },
        { QStringLiteral("WAVEPLAYBEGIN"), { Shape::PlayFrom, kBlue, {} } },
        { QStringLiteral("WAVEPLAYRANGECURSOR"), { Shape::Play, kAmber, QStringLiteral("C") } },
        { QStringLiteral("WAVEPLAYCURSOR"), { Shape::Play, kTeal, QStringLiteral("C") } },
        { QStringLiteral("MOVECURSOR"), { Shape::Cursor, kAmber, {} } },
        { QStringLiteral("MOVEORIGIN"), { Shape::Arrow, kAmber, QStringLiteral("0") } },
        { QStringLiteral("MOVEALLORIGIN"), { Shape::Arrow, kPurple, QStringLiteral("0") } },
        { QStringLiteral("REMOVEOFFSET"), { Shape::Timeline, kRed, {} } },
    };
    return glyphs;
}

// The same arrangement for the toolbar, keyed by image number. The numbering has gaps, for example
// at 6 and 8, and toolbarImage answers those with a null icon. Some numbers repeat a glyph, such
// as 35 and 52.
const QHash<int, Glyph> &toolbarGlyphs()
{
    static const QHash<int, Glyph> glyphs = {
        { 1, { Shape::NewDocument, kBlue, {} } },
        { 2, { Shape::Folder, kAmber, {} } },
        { 3, { Shape::Disk, kBlue, {} } },
        { 4, { Shape::Printer, kGrey, {} } },
        { 5, { Shape::List, kBlue, {} } },
        { 7, { Shape::Notes, kAmber, {} } },
        { 9, { Shape::Wave, kGreen, {} } },
        { 10, { Shape::Network, kBlue, {} } },
        { 13, { Shape::Gear, kGrey, {} } },
        { 14, { Shape::PlayFrom, kGreen, {} } },
        { 15, { Shape::Play, kGreen, {} } },
        { 17, { Shape::Stop, kRed, {} } },
        { 20, { Shape::Mixer, kTeal, {} } },
        { 21, { Shape::Restart, kBlue, {} } },
        { 23, { Shape::Keys, kRed, QStringLiteral("x") } },
        { 24, { Shape::Play, kTeal, {} } },
        { 27, { Shape::Pause, kAmber, {} } },
        { 28, { Shape::Stop, kRed, {} } },
        { 29, { Shape::Record, kRed, {} } },
        { 32, { Shape::Fade, kGreen, {} } },
        { 33, { Shape::Keys, kPurple, {} } },
        { 34, { Shape::Mute, kRed, {} } },
        { 35, { Shape::Trigger, kGreen, {} } },
        { 36, { Shape::Trigger, kRed, QStringLiteral("x") } },
        { 37, { Shape::Unmute, kGreen, {} } },
        { 41, { Shape::Fade, kRed, {} } },
        { 44, { Shape::Timeline, kBlue, {} } },
        { 45, { Shape::Serial, kTeal, {} } },
        { 51, { Shape::Trigger, kRed, QStringLiteral("x") } },
        { 52, { Shape::Trigger, kGreen, {} } },
        { 53, { Shape::Keys, kRed, QStringLiteral("x") } },
        { 54, { Shape::Keys, kGreen, {} } },
        { 55, { Shape::Serial, kRed, QStringLiteral("x") } },
        { 56, { Shape::Serial, kGreen, {} } },
        { 57, { Shape::Mute, kRed, {} } },
        { 58, { Shape::Unmute, kGreen, {} } },
    };
    return glyphs;
}

// Paints one glyph into a square of s by s pixels. Shapes are laid out on a grid of 16 by 16 units
// that is scaled to s, so one set of coordinates serves all sizes. The cases change pen and brush
// without restoring them, which works because drawIcon supplies a fresh painter for each picture.
void drawShape(QPainter &p, const Glyph &g, qreal s)
{
    const QColor c = g.colour;
    const QColor dark = c.darker(160);
    const QColor paper(0xf2, 0xf2, 0xf2);
    // One grid unit wide: 1 pixel at size 16, 1.5 at 24 and 3 at 48. This pen and the glyph colour
    // are what a case starts with unless it sets its own.
    QPen outline(dark, s / 16.0);
    p.setPen(outline);
    p.setBrush(c);
    // Takes position and extent in grid units, not two corners. At s = 32, r(4, 2, 8, 5) becomes a
    // rectangle at (8, 4) measuring 16 by 10 pixels.
    auto r = [s](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(x * s / 16, y * s / 16, w * s / 16, h * s / 16);
    };
    auto pt = [s](qreal x, qreal y) {
        return QPointF(x * s / 16, y * s / 16);
    };
    // Closes the outline and fills it with whatever pen and brush are set at the time of the call,
    // so the colour must be chosen first.
    auto poly = [&](std::initializer_list<QPointF> pts) {
        p.drawPolygon(QPolygonF(pts));
    };

    switch (g.shape) {
    case Shape::Document:
    case Shape::NewDocument:
    case Shape::Notes:
        p.setBrush(paper);
        poly({ pt(3, 1), pt(10, 1), pt(13, 4), pt(13, 15), pt(3, 15) });
        p.setPen(QPen(c, s / 12));
        // Three text lines, at y = 6, 9 and 12.
        for (int y = 6; y <= 12; y += 3)
            p.drawLine(pt(5, y), pt(11, y));
        // The amber dot comes last so that it covers the folded corner, and it has no pen so that
        // it gets no outline.
        if (g.shape == Shape::NewDocument) {
            p.setPen(Qt::NoPen);
            p.setBrush(kAmber);
            p.drawEllipse(r(9, 0, 6, 6));
        }
        break;
    case Shape::Folder:
        poly({ pt(1, 4), pt(6, 4), pt(7, 5), pt(15, 5), pt(15, 14), pt(1, 14) });
        // The lighter front panel is painted over the lower part of the folder, leaving the back
        // and its tab visible above y = 7.
        p.setBrush(c.lighter(130));
        poly({ pt(1, 7), pt(15, 7), pt(15, 14), pt(1, 14) });
        break;
    case Shape::Disk:
        p.drawRoundedRect(r(2, 2, 12, 12), s / 16, s / 16);
        p.setBrush(paper);
        p.drawRect(r(4, 2, 8, 5));
        p.setBrush(dark);
        p.drawRect(r(5, 10, 6, 4));
        break;
    case Shape::Printer:
        // Painted from back to front: the sheet going in, the body, then the sheet coming out,
        // which overlaps the body between y = 10 and 12. Another order would hide part of the
        // paper.
        p.setBrush(paper);
        p.drawRect(r(4, 1, 8, 5));
        p.setBrush(c);
        p.drawRoundedRect(r(1, 6, 14, 6), s / 16, s / 16);
        p.setBrush(paper);
        p.drawRect(r(4, 10, 8, 5));
        break;
    case Shape::Close:
    case Shape::Cross:
        p.setPen(QPen(c, s / 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(pt(4, 4), pt(12, 12));
        p.drawLine(pt(12, 4), pt(4, 12));
        break;
    case Shape::Exit:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, s / 8, Qt::SolidLine, Qt::RoundCap));
        // Qt measures arcs in sixteenths of a degree, anticlockwise from three o'clock. Starting
        // at 120 and spanning 300 degrees ends at 420, which is 60, so a gap of 60 degrees is left
        // at the top for the upright stroke.
        p.drawArc(r(3, 3, 10, 10), 120 * 16, 300 * 16);
        p.drawLine(pt(8, 1.5), pt(8, 7));
        break;
    case Shape::Plus:
        p.setPen(QPen(c, s / 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(pt(8, 3), pt(8, 13));
        p.drawLine(pt(3, 8), pt(13, 8));
        break;
    case Shape::Minus:
        p.setPen(QPen(c, s / 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(pt(3, 8), pt(13, 8));
        break;
    case Shape::Pencil:
        poly({ pt(2, 14), pt(3, 10), pt(11, 2), pt(14, 5), pt(6, 13) });
        break;
    case Shape::Copy:
        p.setBrush(paper);
        // The second sheet is shifted right and down and overlaps the first from (6, 5) to (10,
        // 12), so it must be drawn later to appear in front.
        p.drawRect(r(2, 2, 8, 10));
        p.setBrush(c.lighter(150));
        p.drawRect(r(6, 5, 8, 10));
        break;
    case Shape::Paste:
        p.drawRoundedRect(r(2, 3, 12, 12), s / 16, s / 16);
        p.setBrush(paper);
        p.drawRect(r(5, 1, 6, 4));
        p.drawRect(r(5, 7, 7, 7));
        break;
    case Shape::Play:
        poly({ pt(4, 2), pt(14, 8), pt(4, 14) });
        break;
    case Shape::PlayFrom:
        // The bar ends at x = 4.5 and the triangle starts at 6, which keeps a gap between them
        // even at the small size.
        p.drawRect(r(2, 2, 2.5, 12));
        poly({ pt(6, 2), pt(15, 8), pt(6, 14) });
        break;
    case Shape::Pause:
        p.drawRect(r(3, 2, 4, 12));
        p.drawRect(r(9, 2, 4, 12));
        break;
    case Shape::Stop:
        p.drawRect(r(3, 3, 10, 10));
        break;
    case Shape::Fade:
        // Full height at the left edge, sloping down to nothing at x = 15.
        poly({ pt(1, 3), pt(15, 13), pt(1, 13) });
        break;
    case Shape::Warn:
        poly({ pt(8, 1), pt(15, 14), pt(1, 14) });
        p.setPen(QPen(Qt::black, s / 8));
        p.drawLine(pt(8, 5), pt(8, 10));
        // A point is as large as the pen is wide, so the s / 8 pen makes a dot of 4 pixels at size
        // 32.
        p.drawPoint(pt(8, 12));
        break;
    case Shape::Arrow:
        poly({ pt(1, 6), pt(8, 6), pt(8, 2), pt(15, 8), pt(8, 14), pt(8, 10), pt(1, 10) });
        break;
    case Shape::Restart: {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, s / 7, Qt::SolidLine, Qt::RoundCap));
        // Starts at twelve o'clock and runs 270 degrees anticlockwise to three o'clock, leaving
        // the upper right quarter open. The arrowhead sits at the start of the arc and points into
        // that gap.
        p.drawArc(r(3, 3, 10, 10), 90 * 16, 270 * 16);
        // The arc left a thick pen and no brush; without this reset the arrowhead would be hollow
        // and heavy.
        p.setPen(outline);
        p.setBrush(c);
        poly({ pt(8, 0.5), pt(12, 3), pt(8, 5.5) });
        break;
    }
    case Shape::List:
        p.setBrush(paper);
        p.drawRect(r(1, 1, 14, 14));
        p.setPen(QPen(c, s / 8));
        for (int y = 4; y <= 12; y += 4)
            p.drawLine(pt(3, y), pt(13, y));
        break;
    case Shape::Check:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, s / 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A polyline stays open; a polygon would join the last point to the first and spoil the
        // tick.
        p.drawPolyline(QPolygonF({ pt(2, 8), pt(6, 12), pt(14, 3) }));
        break;
    case Shape::Mixer:
        // The rails stay grey for any glyph colour, so only the knobs carry it. They stand at x =
        // 3, 8 and 13, and each knob is 3 units wide and starts 1.5 to the left of its rail, which
        // centres it.
        p.setPen(QPen(kGrey.darker(130), s / 12));
        for (int x = 3; x <= 13; x += 5)
            p.drawLine(pt(x, 2), pt(x, 14));
        p.setPen(outline);
        p.drawRect(r(1.5, 9, 3, 3));
        p.drawRect(r(6.5, 4, 3, 3));
        p.drawRect(r(11.5, 7, 3, 3));
        break;
    case Shape::Wave:
    case Shape::Sine: {
        // Two curves meet at the centre (8, 8). The control points on either side, (5, 0) and (11,
        // 16), mirror each other through it, so there is no kink. A curve does not reach its
        // control points: the crest comes to y = 2 and the trough to y = 14.
        QPainterPath path(pt(1, 8));
        path.cubicTo(pt(4, 0), pt(5, 0), pt(8, 8));
        path.cubicTo(pt(11, 16), pt(12, 16), pt(15, 8));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, s / 7, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        break;
    }
    case Shape::Timeline:
        p.setBrush(c);
        p.drawRect(r(1, 2, 9, 3));
        p.drawRect(r(4, 7, 10, 3));
        p.drawRect(r(2, 12, 7, 3));
        break;
    case Shape::Keys:
        p.setBrush(paper);
        p.drawRect(r(1, 2, 14, 12));
        p.setBrush(c);
        // The coloured keys hang from the top edge and end at y = 9, so the paper below them reads
        // as the white keys.
        for (qreal x : { 3.5, 7.0, 10.5 })
            p.drawRect(r(x, 2, 2, 7));
        break;
    case Shape::Monitor:
        p.drawRoundedRect(r(1, 2, 14, 10), s / 16, s / 16);
        p.setBrush(Qt::black);
        p.drawRect(r(3, 4, 10, 6));
        p.setBrush(c);
        p.drawRect(r(5, 13, 6, 2));
        break;
    case Shape::Grid:
        p.setBrush(paper);
        p.drawRect(r(1, 1, 14, 14));
        p.setPen(QPen(c, s / 12));
        // Lines at 5, 8 and 11 in both directions divide the frame into four columns and four
        // rows.
        for (int k = 5; k <= 11; k += 3) {
            p.drawLine(pt(k, 1), pt(k, 15));
            p.drawLine(pt(1, k), pt(15, k));
        }
        break;
    case Shape::Network:
        p.setPen(QPen(c.darker(120), s / 10));
        // The connecting lines run between the centres of the circles and are drawn first, so the
        // filled circles cover their ends.
        p.drawLine(pt(8, 4), pt(3, 12));
        p.drawLine(pt(8, 4), pt(13, 12));
        p.drawLine(pt(3, 12), pt(13, 12));
        p.setPen(outline);
        p.drawEllipse(r(5, 1, 6, 6));
        p.drawEllipse(r(0.5, 9.5, 5, 5));
        p.drawEllipse(r(10.5, 9.5, 5, 5));
        break;
    case Shape::Clock:
        p.setBrush(paper);
        p.drawEllipse(r(1, 1, 14, 14));
        p.setPen(QPen(c, s / 8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(pt(8, 8), pt(8, 3.5));
        p.drawLine(pt(8, 8), pt(11.5, 10));
        break;
    case Shape::Gear:
        p.setPen(QPen(c, s / 5, Qt::SolidLine, Qt::RoundCap));
        // Four strokes through the centre, at 0, 45, 90 and 135 degrees, stick out at both ends
        // and so make eight teeth. Going on to 360 would draw each one twice.
        for (int a = 0; a < 180; a += 45) {
            QTransform t;
            // The move to the centre is set before the rotation, so points are turned about the
            // origin first and then shifted. Swapped, the strokes would swing around the picture's
            // corner.
            t.translate(8 * s / 16, 8 * s / 16);
            t.rotate(a);
            p.drawLine(t.map(QPointF(-6.5 * s / 16, 0)), t.map(QPointF(6.5 * s / 16, 0)));
        }
        p.setPen(outline);
        p.drawEllipse(r(3, 3, 10, 10));
        p.setBrush(paper);
        p.drawEllipse(r(6, 6, 4, 4));
        break;
    case Shape::Tile:
        p.setBrush(paper);
        // Both tiling commands use this same pair of windows; the badges "|" and "-" in the table
        // tell them apart.
        p.drawRect(r(1, 2, 6.5, 12));
        p.drawRect(r(8.5, 2, 6.5, 12));
        p.setBrush(c);
        p.drawRect(r(1, 2, 6.5, 2));
        p.drawRect(r(8.5, 2, 6.5, 2));
        break;
    case Shape::Cascade:
        // Three windows at offsets 1, 4 and 7, the last ending at 15. Each later one covers part
        // of the one before, title bar and body together.
        for (int k = 0; k < 3; ++k) {
            p.setBrush(paper);
            p.drawRect(r(1 + 3 * k, 1 + 3 * k, 8, 8));
            p.setBrush(c);
            p.drawRect(r(1 + 3 * k, 1 + 3 * k, 8, 2));
        }
        break;
    case Shape::Help:
    case Shape::Info: {
        p.drawEllipse(r(1, 1, 14, 14));
        QFont f;
        // Pixel sizes are whole numbers, so the fraction is cut off: 11 at size 16 and 33 at size
        // 48.
        f.setPixelSize(int(s * 0.7));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(r(0, 0, 16, 16), Qt::AlignCenter,
                   g.shape == Shape::Help ? QStringLiteral("?") : QStringLiteral("i"));
        break;
    }
    case Shape::Marker:
        p.setPen(QPen(c, s / 8));
        p.drawLine(pt(5, 1), pt(5, 15));
        p.setPen(outline);
        // The flag flies to the right of its pole, while the Cursor shape has a centred triangle
        // pointing down.
        poly({ pt(5, 1), pt(12, 4), pt(5, 7) });
        break;
    case Shape::Cursor:
        p.setPen(QPen(c, s / 7));
        p.drawLine(pt(8, 1), pt(8, 15));
        p.setPen(outline);
        poly({ pt(5, 1), pt(11, 1), pt(8, 4) });
        break;
    case Shape::Record:
        p.drawEllipse(r(2, 2, 12, 12));
        break;
    case Shape::Serial:
        p.drawRoundedRect(r(1, 4, 14, 8), s / 8, s / 8);
        p.setBrush(Qt::black);
        // The values are centres, so half the width of 1.6 is subtracted to get the left edge of
        // each hole.
        for (qreal x : { 3.5, 6.5, 9.5, 12.5 })
            p.drawEllipse(r(x - 0.8, 6.2, 1.6, 1.6));
        break;
    case Shape::Trigger:
        poly({ pt(9, 1), pt(3, 9), pt(7.5, 9), pt(6, 15), pt(13, 6), pt(8.5, 6) });
        break;
    case Shape::Mute:
    case Shape::Unmute:
        // The loudspeaker stays grey in both cases; the glyph colour goes to the cross or the
        // sound waves.
        p.setBrush(kGrey);
        poly({ pt(1, 6), pt(4, 6), pt(8, 2), pt(8, 14), pt(4, 10), pt(1, 10) });
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, s / 8, Qt::SolidLine, Qt::RoundCap));
        if (g.shape == Shape::Mute) {
            p.drawLine(pt(10, 5), pt(15, 11));
            p.drawLine(pt(15, 5), pt(10, 11));
        } else {
            // From -60 degrees through 120 the arc is symmetrical about three o'clock, so the
            // waves open to the right. The inner one reaches x = 12 and the outer one x = 15.
            p.drawArc(r(6, 4, 6, 8), -60 * 16, 120 * 16);
            p.drawArc(r(6, 2, 9, 12), -60 * 16, 120 * 16);
        }
        break;
    case Shape::Badge:
        // Draws only the empty frame. The badge step after the switch writes the text over it, so
        // this shape needs a badge that is not empty.
        p.setBrush(paper);
        p.drawRect(r(1, 1, 14, 14));
        break;
    }

    // Runs after the switch so that the letters lie on top of the shape. It sets its own font, pen
    // and brush because the cases leave them in different states.
    if (!g.badge.isEmpty()) {
        QFont f;
        // An ordinary badge at size 16 gets 7-pixel letters, since 7.2 is cut to 7, and
        // Shape::Badge gets 9. The lower limit of 6 would come into play only below size 14.
        f.setPixelSize(std::max(6, int(s * (g.shape == Shape::Badge ? 0.6 : 0.45))));
        f.setBold(true);
        p.setFont(f);
        const QRectF box = g.shape == Shape::Badge ? r(0, 0, 16, 16) : r(7, 7, 9, 9);
        // A dark translucent plate keeps white letters readable over any shape colour.
        // Shape::Badge needs none, as its darkened text stands on paper.
        if (g.shape != Shape::Badge) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 150));
            p.drawRoundedRect(box, s / 10, s / 10);
        }
        p.setPen(g.shape == Shape::Badge ? c.darker(130) : QColor(Qt::white));
        p.drawText(box, Qt::AlignCenter, g.badge);
    }
}

// Paints the glyph separately at each size rather than scaling one picture, which keeps edges
// crisp. QIcon then picks the closest match when it is shown.
QIcon drawIcon(const Glyph &g, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (int size : sizes) {
        QPixmap pm(size, size);
        // A new pixmap has undefined contents, and the shapes leave much of the square bare, so it
        // has to be cleared first.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        drawShape(p, g, size);
        // Painting must be finished before the pixmap is handed to the icon, which is why the
        // painter is ended here and not left to its destructor.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

// An unknown key returns a null icon before the cache is touched, so wrong keys do not pile up
// there. A known key is painted once; later calls return a cheap copy, because QIcon shares its
// data.
QIcon ShellIcons::menuIcon(const QString &key)
{
    static QHash<QString, QIcon> cache;
    const auto it = menuGlyphs().constFind(key);
    if (it == menuGlyphs().constEnd())
        return {};
    auto cached = cache.find(key);
    // 32 is double the menu size of 16, so a display at twice the scale gets a picture of its own
    // instead of a stretched one.
    if (cached == cache.end())
        cached = cache.insert(key, drawIcon(*it, { 16, 32 }));
    return *cached;
}

// The order is that of a hash and may differ between runs. A caller that needs a stable order must
// sort the result.
QStringList ShellIcons::menuIconKeys()
{
    return menuGlyphs().keys();
}

// Works as menuIcon does, with a cache of its own keyed by number and larger pictures of 24 and 48
// pixels.
QIcon ShellIcons::toolbarImage(int number)
{
    static QHash<int, QIcon> cache;
    const auto it = toolbarGlyphs().constFind(number);
    if (it == toolbarGlyphs().constEnd())
        return {};
    auto cached = cache.find(number);
    if (cached == cache.end())
        cached = cache.insert(number, drawIcon(*it, { 24, 48 }));
    return *cached;
}

QPixmap ShellIcons::toolbarPattern()
{
    // Lighter in the middle row, equal at top and bottom, so stacked tiles show no seam.
    QPixmap pm(212, 25);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, 25);
    g.setColorAt(0.0, QColor(0x2c, 0x2c, 0x2c));
    g.setColorAt(0.5, QColor(0x3c, 0x3c, 0x3c));
    g.setColorAt(1.0, QColor(0x2c, 0x2c, 0x2c));
    // The fill covers the whole pixmap with opaque colour, so it needs no clearing beforehand.
    p.fillRect(pm.rect(), g);
    // Fine vertical grain so the repeated tile does not show a seam either way.
    for (int x = 0; x < 212; x += 4) {
        // The grain alternates between two faint whites: alpha 11 where x is a multiple of 8 (0,
        // 8, 16) and 6 in between (4, 12, 20). The width of 212 is a multiple of 4, so the spacing
        // carries on into the next tile: the last line is at 208 and the next one falls at 212.
        p.setPen(QColor(255, 255, 255, (x % 8) ? 6 : 11));
        p.drawLine(x, 0, x, 24);
    }
    return pm;
}

// Layout and font sizes are worked out from the requested size with whole-number division. The
// height should be at least 12, because the smaller font is a twelfth of it and QFont does not
// accept a pixel size of zero.
QImage ShellIcons::splashPicture(const QSize &size)
{
    // The opaque format a pixmap of the screen has: taking it into one converts nothing.
    QImage pm(size, QImage::Format_RGB32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0.0, QColor(0x20, 0x24, 0x2c));
    g.setColorAt(1.0, QColor(0x08, 0x0a, 0x0e));
    p.fillRect(pm.rect(), g);
    // A stage wash: three soft beams from the top.
    const QColor beams[] = { QColor(0x3b, 0x82, 0xd6, 70), QColor(0xe0, 0xa0, 0x20, 60),
                             QColor(0x2e, 0xa8, 0x4a, 60) };
    for (int k = 0; k < 3; ++k) {
        // Beam centres lie at a quarter, a half and three quarters of the width: 100, 200 and 300
        // for a width of 400.
        const qreal x = size.width() * (0.25 + 0.25 * k);
        QLinearGradient beam(0, 0, 0, size.height());
        beam.setColorAt(0, beams[k]);
        // Each beam fades to nothing at the bottom edge, so it melts into the background. The
        // alphas of 60 and 70 out of 255 keep it to about a quarter strength even at the top.
        beam.setColorAt(1, Qt::transparent);
        p.setPen(Qt::NoPen);
        p.setBrush(beam);
        // A beam is 16 pixels wide at the top and 180 at the bottom whatever the picture size, so
        // on a narrow picture the beams overlap and are clipped at the sides.
        p.drawPolygon(
            QPolygonF({ QPointF(x - 8, 0), QPointF(x + 8, 0), QPointF(x + 90, size.height()),
                        QPointF(x - 90, size.height()) }));
    }
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(size.height() / 5);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0xe0, 0xe0, 0xe0));
    // At a height of 300 the title is 60 pixels tall, centred in a band from y = 60 to 135.
    p.drawText(QRect(0, size.height() / 5, size.width(), size.height() / 4), Qt::AlignCenter,
               QStringLiteral("KVX"));
    QFont sub(QStringLiteral("Arial"));
    sub.setPixelSize(size.height() / 12);
    p.setFont(sub);
    // The second band starts where the title's ends, since a fifth plus a quarter is nine
    // twentieths: 135 at a height of 300. The multiplication has to come before the division,
    // because 9 / 20 alone is 0 in whole numbers.
    p.drawText(QRect(0, size.height() * 9 / 20, size.width(), size.height() / 8), Qt::AlignCenter,
               QStringLiteral("Show Control"));
    return pm;
}

} // namespace kvx
