#pragma once
// A label that wraps its text: the set-up windows' explanations.
#include <QLabel>

namespace kvx {

inline QLabel *wrappedLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace kvx
