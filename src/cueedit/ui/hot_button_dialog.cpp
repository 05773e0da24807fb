/*
 * Edits one hot button on a working copy of its fields. open() loads the copy from the editor and
 * fills the boxes; the font and colour choosers change the copy directly, while the text boxes and
 * the check box are read back by fields(). okClick() offers the merged result to the editor, and
 * the dialog closes if the editor takes it. Cancel hands nothing over, and the next open() loads
 * the fields afresh.
 */
#include "cueedit/ui/hot_button_dialog.h"

#include "show/settings/settings.h"
#include "widgets/button_colors.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kvx {

namespace {

QLineEdit *readOnlyBox(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignCenter);
    return e;
}

} // namespace

HotButtonDialog::HotButtonDialog(HotButtonEditor &editor, QWidget *parent)
    : QDialog(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("HotEdit"));
    setWindowTitle(QStringLiteral("Edit Hot Scene Button"));
    // Both choosers return nullopt when the operator cancels, so the click handlers leave the
    // working copy alone. They are plain members and can be replaced once the constructor has run.
    chooseFont = [this](const QFont &start) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, start, this);
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    chooseColour = [this](const QColor &start) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(start, this);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    auto *outer = new QVBoxLayout(this);
    auto *pageFrame = new QGroupBox(QStringLiteral("Page"), this);
    auto *pageForm = new QFormLayout(pageFrame);
    auto *buttonFrame = new QGroupBox(QStringLiteral("Button"), this);
    auto *form = new QFormLayout(buttonFrame);
    outer->addWidget(pageFrame);
    outer->addWidget(buttonFrame);
    m_page = readOnlyBox(this);
    m_pageName = new QLineEdit(this);
    m_button = readOnlyBox(this);
    m_cue = readOnlyBox(this);
    m_title = new QLineEdit(this);
    m_key = new QLineEdit(this);
    m_key->setAlignment(Qt::AlignCenter);
    m_key->setMaxLength(1);
    QFont bold = m_key->font();
    bold.setBold(true);
    m_key->setFont(bold);
    // The filter sees a key press before the line edit does. Without it the one-character limit
    // would refuse a second key instead of letting it replace the first.
    m_key->installEventFilter(this);
    m_dataOnly = new QCheckBox(QStringLiteral("Data Only"), this);
    pageForm->addRow(QStringLiteral("Hot Page:"), m_page);
    pageForm->addRow(QStringLiteral("Page Description:"), m_pageName);
    form->addRow(QStringLiteral("Button:"), m_button);
    form->addRow(QStringLiteral("Cue:"), m_cue);
    form->addRow(QStringLiteral("Title:"), m_title);
    // The box holds one key: a second key typed replaces the first, which the operator
    // cannot see happen in a one-character box, so it says so beside it.
    const QString oneKey = QStringLiteral("One key: a key typed replaces the one before; "
                                          "Backspace clears it.");
    m_key->setToolTip(oneKey);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(m_key);
    auto *keyHint = new QLabel(QStringLiteral("one key (a new key replaces it)"), this);
    keyHint->setObjectName(QStringLiteral("keyHint"));
    keyHint->setToolTip(oneKey);
    keyRow->addWidget(keyHint, 1);
    form->addRow(QStringLiteral("Key Shortcut:"), keyRow);
    form->addRow(m_dataOnly);
    auto *looks = new QHBoxLayout;
    auto *row = new QHBoxLayout;
    const auto button = [this](QHBoxLayout *in, const char *text, const char *name) {
        auto *b = new QPushButton(QLatin1String(text), this);
        b->setObjectName(QLatin1String(name));
        // An auto-default button would be clicked by Enter through QDialog; with this off, Enter
        // is left to keyPressEvent().
        b->setAutoDefault(false);
        in->addWidget(b);
        return b;
    };
    connect(button(looks, "Font", "buttonfont"), &QPushButton::clicked, this,
            &HotButtonDialog::fontClick);
    connect(button(looks, "Colour", "buttoncolour"), &QPushButton::clicked, this,
            &HotButtonDialog::colourClick);
    form->addRow(looks);
    row->addStretch(1);
    connect(button(row, "OK", "OK"), &QPushButton::clicked, this, &HotButtonDialog::okClick);
    connect(button(row, "Cancel", "Cancel"), &QPushButton::clicked, this, &QDialog::reject);
    outer->addLayout(row);
}

// Takes the place of QDialog::open(), which would make the dialog window modal; show() leaves it
// as it is. A call while the dialog is visible loads the selected button over whatever is in the
// boxes and keeps the dialog where it stands.
void HotButtonDialog::open()
{
    m_fields = m_editor.loadButtonFields();
    m_page->setText(QString::number(m_fields.page));
    m_pageName->setText(m_fields.pageDescription);
    m_button->setText(QString::number(m_fields.buttonNumber));
    m_cue->setText(m_fields.cueNumber);
    m_title->setText(m_fields.title);
    m_key->setText(m_fields.key);
    m_dataOnly->setChecked(m_fields.dataOnly);
    // Must be read before show(), which makes isVisible() true.
    const bool opening = !isVisible();
    if (opening) {
        adjustSize();
        place();
    }
    show();
    if (opening)
        place(); // again with the frame the window system has given it
    raise();
}

void HotButtonDialog::place()
{
    // Uses the parent's screen, so the dialog opens on the same monitor as the window it belongs
    // to.
    if (const QScreen *screen = (parentWidget() ? parentWidget() : this)->screen())
        move(HotButtonEditor::placeOnScreen(screen->geometry(), frameGeometry().size()));
}

HotButtonFields HotButtonDialog::fields() const
{
    // Starts from the working copy, because the font, the colour and the page and button numbers
    // are not read back from any box.
    HotButtonFields f = m_fields;
    f.pageDescription = m_pageName->text();
    f.cueNumber = m_cue->text();
    f.title = m_title->text();
    f.key = m_key->text();
    f.dataOnly = m_dataOnly->isChecked();
    return f;
}

void HotButtonDialog::okClick()
{
    // The editor gets a separate copy, so a refusal leaves m_fields and the boxes as they were and
    // the dialog open for another try.
    HotButtonFields f = fields();
    if (!m_editor.ok(f))
        return;
    m_fields = f;
    // Emitted before accept(), while the dialog is still showing, and with m_fields already up to
    // date.
    emit stored();
    accept();
}

void HotButtonDialog::fontClick()
{
    QFont start(m_fields.fontName);
    // A font size must be above zero, so a stored size of 0 starts the chooser at 8 points.
    start.setPointSizeF(m_fields.fontSize > 0 ? m_fields.fontSize : 8);
    start.setBold(m_fields.fontBold);
    start.setItalic(m_fields.fontItalic);
    if (const auto f = chooseFont(start)) {
        m_fields.fontName = f->family();
        m_fields.fontSize = f->pointSizeF();
        m_fields.fontBold = f->bold();
        m_fields.fontItalic = f->italic();
    }
}

void HotButtonDialog::colourClick()
{
    // The colour is kept as a ColorRef in a signed 32-bit field and is converted to Qt's order for
    // the chooser and back again for the copy.
    if (const auto c = chooseColour(QColor(toQRgb(ColorRef(m_fields.colour)))))
        m_fields.colour = int32_t(fromQRgb(c->rgb()));
}

bool HotButtonDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_key && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Enter is not taken as a shortcut; it travels on to keyPressEvent(), which runs OK.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            return QDialog::eventFilter(watched, event);
        // Backspace is set to 8 here and does not depend on the event's text. A typed "b" gives
        // 98, and an arrow key, having no text, gives 0.
        const int code = k->key() == Qt::Key_Backspace ? 8
            : k->text().isEmpty()                      ? 0
                                                       : k->text().at(0).unicode();
        if (code != 0)
            m_key->setText(HotButtonEditor::keyBoxAfter(m_key->text(), code,
                                                        settings().general.hotsceneCaseSense != 0));
        // True keeps the key from the line edit, which would otherwise apply it a second time. A
        // code of 0 lets the box handle the key itself.
        return code != 0;
    }
    return QDialog::eventFilter(watched, event);
}

void HotButtonDialog::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        okClick(); // Enter in any field is OK
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace kvx
