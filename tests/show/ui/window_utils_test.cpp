/*
 * Tests the window helpers and the header guard against real, shown widgets. Each window is
 * exposed first, since positions, paint events and header geometry are only dependable after that.
 * Expected positions are worked out from the measured client area instead of fixed screen numbers,
 * so window frames do not disturb them. The header tests send mouse events straight to the
 * viewport and run the same drag with and without the guard.
 */
#include "show/ui/no_column_resize.h"
#include "show/ui/window_utils.h"

#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using namespace kvx::declarations;

class PaintCounter : public QWidget
{
public:
    using QWidget::QWidget;
    // Counts paint events. The tests ask for at least one, not an exact number, because Qt may
    // merge or repeat paints.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

TEST(WindowUtils, SetRedrawSuspendsAndRepaintsChildren)
{
    PaintCounter window;
    auto *child = new PaintCounter(&window);
    child->setGeometry(10, 10, 50, 50);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Delivers the paints caused by showing the window, so they are not counted after the reset to
    // 0.
    QApplication::processEvents();

    // Resuming a window that was never suspended still repaints it and its children.
    window.paints = child->paints = 0;
    // The flag reads the other way round from the function's name: false resumes drawing and true
    // suspends it.
    setRedraw(&window, false);
    QApplication::processEvents();
    EXPECT_GE(window.paints, 1);
    EXPECT_GE(child->paints, 1);

    setRedraw(&window, true);
    EXPECT_FALSE(window.updatesEnabled());
    window.paints = child->paints = 0;
    // Qt passes a parent's disabled updates on to its children, so this request is dropped. The
    // paint seen after resuming comes from setRedraw() itself.
    child->update();
    QApplication::processEvents();
    EXPECT_EQ(child->paints, 0);

    setRedraw(&window, false);
    EXPECT_TRUE(window.updatesEnabled());
    QApplication::processEvents();
    EXPECT_GE(child->paints, 1);
}

TEST(WindowUtils, CentreFormOverTheClientAreaWithoutClamping)
{
    QMainWindow main;
    auto *central = new QWidget;
    main.setCentralWidget(central);
    main.setGeometry(100, 80, 800, 600);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // Measured after the window is shown, when the frame and layout have settled.
    const QPoint clientOrigin = central->mapToGlobal(QPoint(0, 0));
    const QSize client = central->size();

    struct Case
    {
        QSize form;
    };
    // The odd size pins down the rounding, as each half is cut separately. With a client width of
    // 800, a form of 301 goes to 400 - 150 = 250, whereas (800 - 301) / 2 would give 249.
    for (const QSize form : { QSize(300, 200), QSize(301, 201), QSize(1000, 900) }) {
        QWidget dialog(nullptr, Qt::Dialog);
        dialog.resize(form);
        centreForm(&dialog, &main);
        const QPoint expected = clientOrigin
            + QPoint(client.width() / 2 - form.width() / 2,
                     client.height() / 2 - form.height() / 2);
        EXPECT_EQ(dialog.pos(), expected) << form.width();
    }
    // Wider than the client area: a negative offset, not clamped to the area.
    QWidget wide(nullptr, Qt::Dialog);
    // 200 wider than the area means 100 over on each side, hence the offset of -100.
    wide.resize(client.width() + 200, 100);
    centreForm(&wide, &main);
    EXPECT_EQ(wide.pos().x(), clientOrigin.x() - 100);

    // A child form (a window inside the client area) is placed in the area's coordinates.
    auto *inner = new QWidget(central);
    // The parent is the central widget, so pos() is relative to it and clientOrigin is not added.
    // The extra 40 gives x = -20.
    inner->resize(client.width() + 40, 100);
    centreForm(inner, &main);
    EXPECT_EQ(inner->pos(), QPoint(-20, client.height() / 2 - 50));

    // Without an explicit main window the registered one is used.
    setMainWindowForDialogs(&main);
    QWidget dialog(nullptr, Qt::Dialog);
    dialog.resize(100, 100);
    centreForm(&dialog);
    EXPECT_EQ(dialog.pos(),
              clientOrigin + QPoint(client.width() / 2 - 50, client.height() / 2 - 50));
    // The registration outlives this test but main does not, so it is cleared before later tests
    // could reach a destroyed window.
    setMainWindowForDialogs(nullptr);
}

TEST(WindowUtils, CursorInWindowEdgesInclusive)
{
    QWidget window;
    window.setGeometry(50, 60, 200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The outer frame counts as part of the window. Both far edges are inclusive: with x = 50 and
    // a width of 200, x = 250 is still inside and 251 is not, one further than QRect itself would
    // allow.
    const QRect r = window.frameGeometry();
    EXPECT_TRUE(cursorInWindow(&window, r.topLeft()));
    EXPECT_TRUE(cursorInWindow(&window, QPoint(r.x() + r.width(), r.y() + r.height())));
    EXPECT_FALSE(cursorInWindow(&window, QPoint(r.x() + r.width() + 1, r.y())));
    EXPECT_FALSE(cursorInWindow(&window, QPoint(r.x() - 1, r.y())));
    EXPECT_FALSE(cursorInWindow(nullptr, r.topLeft()));

    auto *child = new QWidget(&window);
    child->setGeometry(10, 10, 20, 20);
    const QPoint origin = child->mapToGlobal(QPoint(0, 0));
    // A child is tested in global coordinates too, with the same rule: 20 is inside for a width of
    // 20, 21 is outside.
    EXPECT_TRUE(cursorInWindow(child, origin + QPoint(20, 20)));
    EXPECT_FALSE(cursorInWindow(child, origin + QPoint(21, 5)));
}

// Presses at x on the header's viewport, drags by dx and releases, as the operator would.
void dragHeader(QHeaderView *header, int x, int dx)
{
    QWidget *vp = header->viewport();
    const int y = header->height() / 2;
    // A move event names no button of its own and reports the held one through buttons; without
    // that the header would see no drag.
    auto send = [vp](QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
        QMouseEvent e(type, pos, vp->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    };
    send(QEvent::MouseButtonPress, QPoint(x, y), Qt::LeftButton);
    // Multiplying before dividing makes the last step land exactly on x + dx. For dx = 40 the
    // moves go to 10, 20, 30 and 40 past x.
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, QPoint(x + dx * step / 4, y), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(x + dx, y), Qt::NoButton);
}

TEST(NoColumnResize, ZeroWidthColumnsStayShutOthersResize)
{
    // The plain header is the control run: it proves that the drag does open a zero-width column,
    // so the guarded result means something.
    for (const bool guarded : { false, true }) {
        SCOPED_TRACE(guarded ? "guarded" : "plain header");
        QTableWidget table(3, 3);
        QHeaderView *header = table.horizontalHeader();
        header->setMinimumSectionSize(0);
        header->setStretchLastSection(false);
        table.setColumnWidth(0, 100);
        table.setColumnWidth(1, 0);
        table.setColumnWidth(2, 100);
        table.resize(400, 200);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        if (guarded)
            kvx::NoColumnResize::install(header);

        // The divider at the start of column 2 is the handle of the zero-width column 1.
        dragHeader(header, header->sectionViewportPosition(2) + 1, 40);
        if (guarded)
            EXPECT_EQ(header->sectionSize(1), 0);
        else
            EXPECT_GT(header->sectionSize(1), 0); // shows the drag reaches the column

        // A visible column still resizes by dragging its right edge.
        dragHeader(header, header->sectionViewportPosition(0) + 98, 30);
        EXPECT_GT(header->sectionSize(0), 110);
    }
}

TEST(NoColumnResize, CodeMayStillShowAndHideColumns)
{
    QTableWidget table(2, 3);
    QHeaderView *header = table.horizontalHeader();
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(2, QHeaderView::Interactive);
    table.setColumnWidth(1, 0);
    // Installed after column 1 was set to 0, so the guard must also pick up columns that are
    // already shut.
    kvx::NoColumnResize::install(header);
    EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Fixed);
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Interactive);

    // Code can reopen a shut column, and a width above 0 makes it draggable again.
    table.setColumnWidth(1, 80);
    EXPECT_EQ(header->sectionSize(1), 80);
    EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Interactive);

    table.setColumnWidth(0, 0);
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Fixed);
    // Columns added after the installation are guarded as well.
    table.setColumnCount(5);
    table.setColumnWidth(4, 0);
    EXPECT_EQ(header->sectionResizeMode(4), QHeaderView::Fixed);
    // A second install on the same header returns the guard that is already its child instead of
    // adding another.
    EXPECT_EQ(kvx::NoColumnResize::install(header), header->findChild<kvx::NoColumnResize *>());
}

} // namespace
