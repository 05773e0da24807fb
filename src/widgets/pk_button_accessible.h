#pragma once
// What a screen reader finds of an owner-drawn button: a push button (a check box in check
// mode, a radio button in option mode) named by its caption, or by its tooltip when it shows
// a picture only, with a press action that acts as its access key does. UI thread only.
#include <QAccessibleWidget>

namespace kvx {

class PkButtonMod;

class PkButtonAccessible : public QAccessibleWidget
{
public:
    explicit PkButtonAccessible(PkButtonMod *button);

    // Makes Qt's accessibility build this interface for every PkButtonMod (once a run).
    static void install();

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    PkButtonMod *button() const;
};

} // namespace kvx
