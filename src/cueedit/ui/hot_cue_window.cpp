/*
 * Shows a hot cue page as twenty buttons, with a second set of twenty for the static page when
 * that is in use. Presses, typed keys and drops are passed to HotCuePages, which holds the page,
 * the selection and the mark; updateButtons() paints the window from that state. Button places are
 * worked out in twips by fitHotButtons() and turned into pixels here. Menu requests and dropped
 * cues leave as signals. Closing writes the window size into the shared layout.
 */
#include "cueedit/ui/hot_cue_window.h"

#include "cueedit/hotcues/hot_cue_geometry.h"
#include "cueedit/hotcues/hot_cue_look.h"
#include "cueedit/hotcues/hot_cue_pages.h"
#include "cuelist/cue_list_drag.h"
#include "show/settings/settings.h"
#include "widgets/pk_button_mod.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// Button numbers as PkButtonMod reports them in MouseDown.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

bool isCueDrag(const QMimeData *data)
{
    return data && data->hasFormat(QLatin1String(kCueDragMime));
}

} // namespace

HotCueWindow::HotCueWindow(HotCuePages &pages, HotButtonLayout &layout, QWidget *parent)
    : QWidget(parent)
    , m_pages(pages)
    , m_layout(layout)
{
    setObjectName(QStringLiteral("hotscene"));
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_grid = new QWidget(this);
    // The grid takes all the height the status bar leaves. It has no layout of its own;
    // fitButtonsToWindow() places the buttons in it.
    column->addWidget(m_grid, 1);
    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    m_pagePanel = new QLabel(status);
    m_namePanel = new QLabel(status);
    status->addWidget(m_pagePanel);
    status->addWidget(m_namePanel, 1);
    status->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(status, &QWidget::customContextMenuRequested, this,
            [this, status](const QPoint &p) { emit popupMenuRequested(status->mapToGlobal(p)); });
    column->addWidget(status);

    // The index is at once the slot in m_main or m_static and the button number given to
    // HotCuePages, so the three must stay in step.
    for (int i = 0; i < 20; ++i) {
        auto *b = new PkButtonMod(m_grid);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        b->setButtonStyle(styleStandard); // a face that paints its back colour
        b->setFocusPolicy(Qt::NoFocus); // typed keys belong to the window
        b->setOLEDropMode(1);
        connect(b, &PkButtonMod::MouseDown, this, [this, b, i](int button, int, float x, float y) {
            if (button == kLeftButton) {
                m_pages.pressMain(i);
            } else if (button == kRightButton) {
                // Selected first, so that the menu opens with this button as the selection.
                m_pages.selectAndMark(i);
                emit popupMenuRequested(b->mapToGlobal(QPoint(int(x), int(y))));
            }
        });
        // Only a cue dragged out of the cue list may land on a button.
        connect(b, &PkButtonMod::OLEDragOver, this,
                [](const QMimeData *data, int *effect, int, int, float, float, int) {
                    if (!isCueDrag(data))
                        *effect = 0;
                });
        connect(b, &PkButtonMod::OLEDragDrop, this,
                [this, i](const QMimeData *data, int *effect, int, int, float, float) {
                    if (!isCueDrag(data)) {
                        *effect = 0;
                        return;
                    }
                    bool ok = false;
                    const int cue = data->data(QLatin1String(kCueDragMime)).toInt(&ok);
                    // A payload that is not a number is dropped before the selection changes.
                    if (!ok)
                        return;
                    // cueDropped() carries the cue but not the button, so the target has to be
                    // selected before the signal goes out.
                    m_pages.selectAndMark(i);
                    emit cueDropped(cue);
                });
        m_main[size_t(i)] = b;

        auto *s = new PkButtonMod(m_grid);
        s->setObjectName(QStringLiteral("Command2_%1").arg(i));
        s->setButtonStyle(styleStandard);
        s->setFocusPolicy(Qt::NoFocus);
        // Static buttons answer the left button alone; they have no menu and no drop handlers.
        connect(s, &PkButtonMod::MouseDown, this, [this, i](int button, int, float, float) {
            if (button == kLeftButton)
                m_pages.pressStatic(i);
        });
        m_static[size_t(i)] = s;
    }
    setMinimumSize(pixels(kHotMinWindowWidth), pixels(kHotMinWindowHeight) / 2);
    // Must come last, as it shows, paints and places the buttons made above.
    applyHotCueMode();
}

// There are 1440 twips to the inch, so at 96 dpi 100 pixels are 1500 twips, and pixels() turns
// 1500 back into 100. Both directions use the horizontal dpi, for heights as well as widths.
int HotCueWindow::twips(int pixels) const
{
    return int(std::lround(pixels * 1440.0 / logicalDpiX()));
}

int HotCueWindow::pixels(int twips) const
{
    return int(std::lround(twips * logicalDpiX() / 1440.0));
}

QString HotCueWindow::statusText(int panel) const
{
    return panel == 1 ? m_pagePanel->text() : m_namePanel->text();
}

void HotCueWindow::paintButton(PkButtonMod *b, const HotButton &h, bool marked)
{
    const HotButtonColours c = hotButtonColours(h, settings().appearance.darkTheme != 0);
    const bool dark = settings().appearance.darkTheme != 0;
    // The mark replaces the back colour and leaves the caption colour as it is.
    b->setBackcolor(ColorRef(marked ? (dark ? kHotDarkHighlight : kHotLightHighlight) : c.back));
    b->setForeColor(ColorRef(c.caption));
    b->setForeColorHover(ColorRef(c.caption));
    QFont f(h.fontName);
    // The fraction is cut, so 8.25 becomes 8; the floor of 1 is there because Qt refuses a point
    // size of zero or less.
    f.setPointSize(std::max(1, int(h.fontSize)));
    f.setBold(h.fontBold != 0);
    f.setItalic(h.fontItalic != 0);
    // Set before the font is fitted, because fitCaptionFont() measures the caption the button
    // holds.
    b->setCaption(h.caption);
    fitCaptionFont(b, f);
}

void HotCueWindow::fitCaptionFont(PkButtonMod *b, QFont font)
{
    // The button's own font where the caption fits its face; on a grid too narrow for it
    // (the static page halves every button) smaller, down to 6 pt, so the caption is never
    // cut at both ends. A button not placed yet keeps its font until it is.
    constexpr int kSmallest = 6;
    // Leaves a margin of 3 pixels at each side and 2 above and below.
    const double width = b->width() - 6;
    const double height = b->height() - 4;
    const auto fits = [&](const QFont &f) {
        const QFontMetricsF metrics(f);
        return metrics.horizontalAdvance(b->Caption()) <= width && metrics.height() <= height;
    };
    if (width < 8 || height < 6 || font.pointSize() <= kSmallest || fits(font)) {
        b->setFont(font);
        return;
    }
    const QFontMetricsF metrics(font);
    // The tighter direction decides. A 12 pt caption 120 wide and 18 high, in a space of 90 by 26,
    // scales by 0.75 and starts at 9 pt. The lower limit of 1.0 avoids dividing by zero.
    const double scale = std::min(width / std::max(1.0, metrics.horizontalAdvance(b->Caption())),
                                  height / std::max(1.0, metrics.height()));
    int size = std::max(kSmallest, int(std::floor(font.pointSize() * scale)));
    font.setPointSize(size);
    // Text does not scale quite in step with its size: a few points more at most.
    for (int step = 0; step < 4 && size > kSmallest && !fits(font); ++step)
        font.setPointSize(--size);
    b->setFont(font);
}

// Repaints from the present state of HotCuePages and can be called at any time after the buttons
// exist. Static buttons are painted while they are shown, and never as marked.
void HotCueWindow::updateButtons()
{
    const int page = m_pages.page();
    for (int i = 0; i < 20; ++i)
        paintButton(m_main[size_t(i)], m_pages.button(page, i), m_pages.markedButton() == i);
    if (HotCuePages::staticShown()) {
        const int sp = HotCuePages::staticPage();
        for (int i = 0; i < 20; ++i)
            paintButton(m_static[size_t(i)], m_pages.button(sp, i), false);
    }
    m_pagePanel->setText(QStringLiteral("Page: %1").arg(page));
    m_namePanel->setText(m_pages.pageName(page));
    setWindowTitle(m_pages.windowCaption());
}

void HotCueWindow::applyHotCueMode()
{
    const bool shown = HotCuePages::staticShown();
    for (PkButtonMod *s : m_static)
        s->setVisible(shown);
    m_pages.clearMark();
    // fitButtonsToWindow() repaints too, but returns early while the window is minimized, so the
    // new state is painted here first.
    updateButtons();
    fitButtonsToWindow();
}

void HotCueWindow::fitButtonsToWindow()
{
    // A minimized window has no useful size, so the buttons keep their last places.
    if (isMinimized())
        return;
    const HotGridPlaces g
        = fitHotButtons(m_layout, twips(m_grid->width()), twips(m_grid->height()),
                        HotCuePages::staticShown(), settings().appearance.hotCueVertical != 0);
    const auto place = [this, &g](PkButtonMod *b, const HotButtonPlace &p) {
        b->setGeometry(pixels(p.left), pixels(p.top), pixels(g.buttonWidth),
                       pixels(g.buttonHeight));
    };
    for (int i = 0; i < 20; ++i) {
        place(m_main[size_t(i)], g.main[size_t(i)]);
        // Hidden static buttons are placed as well.
        place(m_static[size_t(i)], g.statics[size_t(i)]);
    }
    // The captions' fonts follow the buttons' new size.
    updateButtons();
}

void HotCueWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Menu) {
        // The menu key: the popup menu over the selected button, the selection kept.
        const PkButtonMod *b = m_main[size_t(std::clamp(m_pages.selectedButton(), 0, 19))];
        emit popupMenuRequested(b->mapToGlobal(b->rect().center()));
        e->accept();
        return;
    }
    int key = 0;
    // Escape is set to 27 without relying on the event's text; other keys use their first
    // character, so "a" gives 97.
    if (e->key() == Qt::Key_Escape)
        key = 27;
    else if (!e->text().isEmpty())
        key = e->text().at(0).unicode();
    // Keys without text, such as Shift, go to the base class.
    if (key == 0) {
        QWidget::keyPressEvent(e);
        return;
    }
    m_pages.formKeyPress(key);
    e->accept();
}

void HotCueWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    fitButtonsToWindow();
}

void HotCueWindow::closeEvent(QCloseEvent *e)
{
    // The size travels with the show; the record's 16 bits stop at their limit.
    const QWidget *outer = parentWidget() ? parentWidget() : this;
    // Stored before closed() is emitted, so a listener already finds the new size in the layout.
    // With a parent, it is the parent's size that counts.
    m_layout.windowHeight = layoutField(twips(outer->height()));
    m_layout.windowWidth = layoutField(twips(outer->width()));
    emit closed();
    QWidget::closeEvent(e);
}

} // namespace kvx
