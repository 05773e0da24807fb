/*
 * Presents the owner-drawn button to Qt's accessibility layer. Once install() has registered the
 * factory, Qt calls it with an object and gets an interface for a PkButtonMod. The interface keeps
 * no copy of the button's state: role, texts, state and actions are worked out from the live
 * button on each query. The press and toggle actions go back to the button through press().
 */
#include "widgets/pk_button_accessible.h"

#include "widgets/pk_button_mod.h"

#include <QKeySequence>

namespace kvx {

namespace {

// Any mode other than check or option counts as a push button.
QAccessible::Role roleOf(const PkButtonMod *b)
{
    switch (b->mode()) {
    case modeCheck:
        return QAccessible::CheckBox;
    case modeOption:
        return QAccessible::RadioButton;
    default:
        return QAccessible::Button;
    }
}

// A caption as read aloud: "&&" is an ampersand, a single "&" only marks the access key.
QString spokenCaption(const QString &caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            // The increment steps over the second "&", which would otherwise be taken for a
            // marker: "Save && &Exit" gives "Save & Exit". A lone "&" at the end is dropped.
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                out += caption.at(++i);
            continue;
        }
        out += caption.at(i);
    }
    return out.trimmed();
}

QAccessibleInterface *factory(const QString &, QObject *object)
{
    // A null result tells Qt that this factory does not serve the object.
    auto *b = qobject_cast<PkButtonMod *>(object);
    return b ? new PkButtonAccessible(b) : nullptr;
}

} // namespace

PkButtonAccessible::PkButtonAccessible(PkButtonMod *button)
    : QAccessibleWidget(button, roleOf(button))
{
}

void PkButtonAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

PkButtonMod *PkButtonAccessible::button() const
{
    // The cast holds because the constructor accepts nothing but a PkButtonMod.
    return static_cast<PkButtonMod *>(widget());
}

QAccessible::Role PkButtonAccessible::role() const
{
    return roleOf(button()); // the mode may change after the reader first asked
}

QString PkButtonAccessible::text(QAccessible::Text t) const
{
    const PkButtonMod *b = button();
    switch (t) {
    case QAccessible::Name: {
        const QString caption = spokenCaption(b->Caption());
        return caption.isEmpty() ? b->ToolTip() : caption;
    }
    case QAccessible::Description:
        // With no caption the tooltip is already the name, so it is not given a second time as the
        // description.
        return spokenCaption(b->Caption()).isEmpty() ? QString() : b->ToolTip();
    case QAccessible::Accelerator:
        // Qt's key codes for letters are the capitals, hence toUpper(): an access key 's' becomes
        // Alt+S.
        return b->accessKey().isNull() ? QString()
                                       : QKeySequence(Qt::ALT | b->accessKey().toUpper().unicode())
                                             .toString(QKeySequence::NativeText);
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State PkButtonAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    const PkButtonMod *b = button();
    s.pressed = b->buttonState() == stateDown;
    // A command button has no value, so it is not offered as checkable.
    if (b->mode() != modeCommand) {
        s.checkable = true;
        s.checked = b->value();
    }
    s.defaultButton = b->displayAsDefault();
    return s;
}

QStringList PkButtonAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (button()->isEnabled())
        names.prepend(pressAction());
    return names;
}

void PkButtonAccessible::doAction(const QString &actionName)
{
    // Toggling is the same as pressing.
    if (actionName == pressAction() || actionName == toggleAction())
        button()->press();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList PkButtonAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName == pressAction() && !button()->accessKey().isNull())
        return { text(QAccessible::Accelerator) };
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

} // namespace kvx
