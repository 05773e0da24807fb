#pragma once
// The hot-button editor "Edit Hot Scene Button": shows HotButtonEditor's fields for the
// selected button, filters the key box, picks font and colour and hands OK to the editor.
// Not modal; UI thread only.
#include "cueedit/hotcues/hot_button_editor.h"

#include <QColor>
#include <QDialog>
#include <QFont>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;

namespace kvx {

class HotButtonDialog : public QDialog
{
    Q_OBJECT
public:
    explicit HotButtonDialog(HotButtonEditor &editor, QWidget *parent = nullptr);

    // The system dialogs, replaceable so tests answer them.
    std::function<std::optional<QFont>(const QFont &)> chooseFont;
    std::function<std::optional<QColor>(const QColor &)> chooseColour;

    void open(); // loads the fields and shows the dialog
    void okClick();
    void fontClick();
    void colourClick();
    HotButtonFields fields() const;
    QLineEdit *titleBox() const { return m_title; }
    QLineEdit *keyBox() const { return m_key; }
    QCheckBox *dataOnlyBox() const { return m_dataOnly; }
    QLineEdit *pageBox() const { return m_pageName; }

signals:
    void stored();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    // Centred across the screen, above its middle.
    void place();

    HotButtonEditor &m_editor;
    HotButtonFields m_fields;
    QLineEdit *m_page = nullptr;
    QLineEdit *m_pageName = nullptr;
    QLineEdit *m_button = nullptr;
    QLineEdit *m_cue = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_key = nullptr;
    QCheckBox *m_dataOnly = nullptr;
};

} // namespace kvx
