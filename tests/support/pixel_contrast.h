#pragma once
// How readable the text inside part of a picture is: the face is the area's most common
// colour, the text the pixel that differs most from it (a glyph's core; its anti-aliased
// edges lie between the two). 1 when the area holds one colour only.
//
// shownTextsOf() finds where a window's widgets draw their texts (labels, buttons, boxes,
// tabs, headers, the cells of lists and tables, the owner-drawn buttons' captions, the
// caption bars of child windows), so that unreadableTexts() can photograph the window and
// measure each text in the box its glyphs fill, not in the whole widget (whose frame
// would count as text). Disabled widgets are left out: their grey says they are off.
#include "widgets/contrast.h"
#include "widgets/pk_button_base.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QToolButton>

#include <vector>

namespace kvx::test {

inline QColor faceColourIn(const QImage &image, const QRect &area)
{
    return commonestColour(image, area);
}

inline double textContrastIn(const QImage &image, const QRect &area)
{
    const QColor face = faceColourIn(image, area);
    const QRect r = area.intersected(image.rect());
    double best = 1.0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            best = std::max(best, contrastRatio(face, QColor::fromRgb(image.pixel(x, y))));
    return best;
}

// One text a window shows: what it says and the box its glyphs fill, in the window's
// coordinates.
struct ShownText
{
    QString text;
    QRect rect;
};

namespace detail {

// The protected style-option set-up of Qt's widgets, reached through a member pointer.
struct OpenPushButton : QPushButton
{
    using QPushButton::initStyleOption;
};
struct OpenCheckBox : QCheckBox
{
    using QCheckBox::initStyleOption;
};
struct OpenRadioButton : QRadioButton
{
    using QRadioButton::initStyleOption;
};
struct OpenLineEdit : QLineEdit
{
    using QLineEdit::initStyleOption;
};
struct OpenComboBox : QComboBox
{
    using QComboBox::initStyleOption;
};
struct OpenGroupBox : QGroupBox
{
    using QGroupBox::initStyleOption;
};
struct OpenItemView : QAbstractItemView
{
    using QAbstractItemView::initViewItemOption;
};
struct OpenDelegate : QStyledItemDelegate
{
    using QStyledItemDelegate::initStyleOption;
};

// Where the style draws `text` inside `box`, cut to the box.
inline QRect glyphBox(const QWidget *w, const QFont &font, const QRect &box, int alignment,
                      const QString &text)
{
    const QRect r = w->style()->itemTextRect(QFontMetrics(font), box,
                                             alignment | Qt::TextShowMnemonic, true, text);
    return r.intersected(box);
}

inline void cellsOf(const QAbstractItemView *view, const QModelIndex &parent, int depth,
                    std::vector<ShownText> &out, const QWidget *window)
{
    const QAbstractItemModel *m = view->model();
    const QRect port = view->viewport()->rect();
    for (int row = 0; row < m->rowCount(parent); ++row) {
        for (int col = 0; col < m->columnCount(parent); ++col) {
            const QModelIndex index = m->index(row, col, parent);
            const QRect cell = view->visualRect(index);
            if (!cell.intersects(port) || view->indexWidget(index))
                continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty())
                continue;
            QStyleOptionViewItem opt;
            (view->*(&OpenItemView::initViewItemOption))(&opt);
            opt.rect = cell;
            if (auto *d = qobject_cast<QStyledItemDelegate *>(view->itemDelegateForIndex(index)))
                (d->*(&OpenDelegate::initStyleOption))(&opt, index);
            const QRect textArea
                = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, view);
            const QRect glyphs
                = glyphBox(view, opt.font, textArea.intersected(cell), int(opt.displayAlignment),
                           text.split(QLatin1Char('\n')).first());
            // A row scrolled half out of sight shows no whole glyph to measure.
            if (!glyphs.isEmpty() && port.contains(glyphs))
                out.push_back(
                    { text,
                      QRect(view->viewport()->mapTo(window, glyphs.topLeft()), glyphs.size()) });
        }
        if (depth < 4 && m->hasChildren(m->index(row, 0, parent)))
            cellsOf(view, m->index(row, 0, parent), depth + 1, out, window);
    }
}

inline void sectionsOf(const QHeaderView *header, std::vector<ShownText> &out,
                       const QWidget *window)
{
    const QAbstractItemModel *m = header->model();
    if (!m)
        return;
    const int count = header->count();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int logical = 0; logical < count; ++logical) {
        if (header->isSectionHidden(logical) || header->sectionSize(logical) <= 2 * margin)
            continue;
        const QString text = m->headerData(logical, header->orientation()).toString();
        if (text.trimmed().isEmpty())
            continue;
        const int at = header->sectionViewportPosition(logical);
        const QRect section = header->orientation() == Qt::Horizontal
            ? QRect(at, 0, header->sectionSize(logical), header->viewport()->height())
            : QRect(0, at, header->viewport()->width(), header->sectionSize(logical));
        const QVariant align = m->headerData(logical, header->orientation(), Qt::TextAlignmentRole);
        const int alignment = align.isValid() ? align.toInt() : int(header->defaultAlignment());
        const QRect glyphs = glyphBox(
            header, header->font(),
            section.adjusted(margin, 0, -margin, 0).intersected(header->viewport()->rect()),
            alignment, text);
        if (!glyphs.isEmpty())
            out.push_back(
                { text,
                  QRect(header->viewport()->mapTo(window, glyphs.topLeft()), glyphs.size()) });
    }
}

// The texts of one widget, in its own coordinates (cells and sections are added directly).
inline std::vector<ShownText> textsOfWidget(const QWidget *w, std::vector<ShownText> &out,
                                            const QWidget *window)
{
    std::vector<ShownText> own;
    const QStyle *style = w->style();
    auto add = [&](const QString &text, const QRect &r) {
        if (!text.trimmed().isEmpty() && !r.isEmpty())
            own.push_back({ text, r });
    };
    if (auto *b = qobject_cast<const PkButtonBase *>(w)) {
        const WinRect c = b->captionRect();
        add(b->Caption(),
            glyphBox(w, w->font(), QRect(c.left, c.top, c.width(), c.height()),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, b->Caption()));
    } else if (auto *header = qobject_cast<const QHeaderView *>(w)) {
        sectionsOf(header, out, window);
    } else if (auto *view = qobject_cast<const QAbstractItemView *>(w)) {
        if (view->model())
            cellsOf(view, view->rootIndex(), 0, out, window);
    } else if (auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->pixmap().isNull() && label->textFormat() != Qt::RichText) {
            const int indent = std::max(label->indent(), 0) + label->margin();
            const QRect box = label->contentsRect().adjusted(indent, label->margin(), -indent,
                                                             -label->margin());
            add(label->text(),
                glyphBox(w, w->font(), box,
                         int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0),
                         label->text()));
        }
    } else if (auto *push = qobject_cast<const QPushButton *>(w)) {
        QStyleOptionButton opt;
        (push->*(&OpenPushButton::initStyleOption))(&opt);
        const QRect box = style->subElementRect(QStyle::SE_PushButtonContents, &opt, w);
        add(push->text(), glyphBox(w, w->font(), box, Qt::AlignCenter, push->text()));
    } else if (auto *check = qobject_cast<const QCheckBox *>(w)) {
        QStyleOptionButton opt;
        (check->*(&OpenCheckBox::initStyleOption))(&opt);
        const QRect box = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, w);
        add(check->text(),
            glyphBox(w, w->font(), box, Qt::AlignLeft | Qt::AlignVCenter, check->text()));
    } else if (auto *radio = qobject_cast<const QRadioButton *>(w)) {
        QStyleOptionButton opt;
        (radio->*(&OpenRadioButton::initStyleOption))(&opt);
        const QRect box = style->subElementRect(QStyle::SE_RadioButtonContents, &opt, w);
        add(radio->text(),
            glyphBox(w, w->font(), box, Qt::AlignLeft | Qt::AlignVCenter, radio->text()));
    } else if (auto *tool = qobject_cast<const QToolButton *>(w)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonTextOnly || tool->icon().isNull())
            add(tool->text(),
                glyphBox(w, w->font(), w->rect().adjusted(3, 3, -3, -3), Qt::AlignCenter,
                         tool->text()));
    } else if (auto *edit = qobject_cast<const QLineEdit *>(w)) {
        if (edit->echoMode() == QLineEdit::Normal) {
            QStyleOptionFrame opt;
            (edit->*(&OpenLineEdit::initStyleOption))(&opt);
            const QRect box = style->subElementRect(QStyle::SE_LineEditContents, &opt, w)
                                  .adjusted(2, 1, -2, -1);
            add(edit->text(),
                glyphBox(w, w->font(), box, int(edit->alignment()) | Qt::AlignVCenter,
                         edit->text()));
        }
    } else if (auto *combo = qobject_cast<const QComboBox *>(w)) {
        if (!combo->isEditable()) {
            QStyleOptionComboBox opt;
            (combo->*(&OpenComboBox::initStyleOption))(&opt);
            const QRect box
                = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, w);
            add(combo->currentText(),
                glyphBox(w, w->font(), box, Qt::AlignLeft | Qt::AlignVCenter,
                         combo->currentText()));
        }
    } else if (auto *group = qobject_cast<const QGroupBox *>(w)) {
        QStyleOptionGroupBox opt;
        (group->*(&OpenGroupBox::initStyleOption))(&opt);
        add(group->title(),
            style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, w));
    } else if (auto *tabs = qobject_cast<const QTabBar *>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i) && tabs->isTabEnabled(i))
                add(tabs->tabText(i),
                    glyphBox(w, w->font(), tabs->tabRect(i).adjusted(4, 2, -4, -2), Qt::AlignCenter,
                             tabs->tabText(i)));
    } else if (auto *frame = qobject_cast<const QMdiSubWindow *>(w)) {
        // The caption bar, drawn in the bold face the style gives it.
        QStyleOptionTitleBar opt;
        opt.initFrom(frame);
        opt.text = frame->windowTitle();
        opt.titleBarFlags = frame->windowFlags();
        opt.subControls = QStyle::SC_All;
        opt.rect
            = QRect(0, 0, frame->width(), style->pixelMetric(QStyle::PM_TitleBarHeight, &opt, w));
        QFont bold = w->font();
        bold.setBold(true);
        add(frame->windowTitle(),
            glyphBox(w, bold,
                     style->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarLabel, w),
                     Qt::AlignCenter, frame->windowTitle()));
    }
    return own;
}

} // namespace detail

// The part of `w` that shows inside `window`, in `window`'s coordinates: clipped by every
// parent up to the window (other windows over it do not count, as the window is measured
// on its own picture).
inline QRect shownPartOf(const QWidget *w, const QWidget *window)
{
    if (w == window)
        return window->rect();
    QRect seen(w->mapTo(window, QPoint()), w->size());
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        seen &= QRect(p->mapTo(window, QPoint()), p->size());
    return seen & window->rect();
}

// Every text that `window` and the widgets inside it show (each where it can be seen).
inline std::vector<ShownText> shownTextsOf(const QWidget *window)
{
    std::vector<ShownText> out;
    QList<const QWidget *> all { window };
    for (const QWidget *w : window->findChildren<QWidget *>())
        all << w;
    for (const QWidget *w : std::as_const(all)) {
        // A widget of another window (a drop-down list's popup, say) is not on this picture.
        if ((w != window && (w->window() != window->window() || !w->isVisibleTo(window)))
            || !w->isEnabled())
            continue;
        const QRect seen = shownPartOf(w, window);
        for (const ShownText &t : detail::textsOfWidget(w, out, window)) {
            const QRect at = QRect(w->mapTo(window, t.rect.topLeft()), t.rect.size()) & seen;
            if (!at.isEmpty())
                out.push_back({ t.text, at });
        }
    }
    return out;
}

// The texts of `window` that read below `minimum` on its picture, each as
// "text: ratio"; `extra` adds texts a widget paints itself (the window's coordinates).
inline QStringList unreadableTexts(QWidget *window, const std::vector<ShownText> &extra = {},
                                   double minimum = kReadableContrast)
{
    const QImage shot = window->grab().toImage();
    std::vector<ShownText> texts = shownTextsOf(window);
    texts.insert(texts.end(), extra.begin(), extra.end());
    QStringList out;
    for (const ShownText &t : texts) {
        const double ratio = textContrastIn(shot, t.rect);
        if (ratio < minimum)
            out << QStringLiteral("%1: %2").arg(t.text.left(40)).arg(ratio, 0, 'f', 2);
    }
    return out;
}

} // namespace kvx::test
