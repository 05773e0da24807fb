#pragma once
// A row of small transport-style buttons drawn with the style's standard icons.
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include <functional>
#include <initializer_list>

namespace kvx {

struct IconButtonSpec
{
    const char *name; // the object name the window finds the button by
    const char *tip;
    QStyle::StandardPixmap icon;
};

// The buttons of `specs` in order on a new row owned by `owner`. They take no focus, so
// a click leaves the keyboard where the operator had it; `each` sees every button made.
inline QHBoxLayout *iconButtonRow(QWidget *owner, std::initializer_list<IconButtonSpec> specs,
                                  const std::function<void(QToolButton *)> &each = {})
{
    auto *row = new QHBoxLayout;
    for (const IconButtonSpec &s : specs) {
        auto *b = new QToolButton(owner);
        b->setObjectName(QLatin1String(s.name));
        b->setToolTip(QLatin1String(s.tip));
        b->setIcon(owner->style()->standardIcon(s.icon));
        b->setIconSize(QSize(24, 24));
        b->setFocusPolicy(Qt::NoFocus);
        if (each)
            each(b);
        row->addWidget(b);
    }
    return row;
}

} // namespace kvx
