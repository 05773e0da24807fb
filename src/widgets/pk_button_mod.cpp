/*
 * Turns Qt mouse, keyboard, focus, window and drag events into the control's own signals and into
 * the visual state in m_look, which redrawButton puts on screen. Mouse and Space presses are
 * tracked separately in m_mouseIsDown and m_spaceIsDown, so that one input's handler can see
 * whether the other still holds the button. Where input changes the value of a check or option
 * button, it does so before Click, so handlers read the new value. An attached menu takes the
 * place of MouseDown, Click and MouseUp for the left mouse button. Hovering builds the tooltip
 * text at once, and a timer shows it later.
 */
#include "widgets/pk_button_mod.h"

#include "widgets/pk_button_accessible.h"
#include "widgets/platform_key_code.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QToolTip>

namespace kvx {

namespace {

// Passed on as the button argument of the mouse and drag signals, so handlers depend on these
// values.
constexpr int kButtonLeft = 1;
constexpr int kButtonRight = 2;
constexpr int kButtonMiddle = 4;

constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;
constexpr int kShiftAlt = 4;

// Bits combined by popupPlacement and tested in showPopupMenu, which shifts the menu itself.
constexpr quint32 kTpmRightAlign = 0x8;
constexpr quint32 kTpmCenterAlign = 0x4;
constexpr quint32 kTpmVCenterAlign = 0x10;
constexpr quint32 kTpmBottomAlign = 0x20;

// Maps a single button. Left and right held together match no case and give 0, which can happen in
// the drag events, where the set of held buttons is cast to one button.
int buttonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return kButtonLeft;
    case Qt::RightButton:
        return kButtonRight;
    case Qt::MiddleButton:
        return kButtonMiddle;
    default:
        return 0;
    }
}

// The results are bits to be combined: Ctrl with Alt gives 2 | 4 = 6.
int shiftCode(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0)
        | (m & Qt::AltModifier ? kShiftAlt : 0);
}

// The platform key code of a Qt key; other keys below 128 keep their value.
int keyCode(int key)
{
    // A key of 128 or more without a platform code becomes 0. In keyPressEvent it then takes the
    // default case, which calls off a held Space, and KeyDown is still raised.
    const int code = platformKeyCode(key);
    return code ? code : (key < 128 ? key : 0);
}

} // namespace

PkButtonMod::PkButtonMod(QWidget *parent, const QString &displayName)
    : PkButtonBase(parent, displayName)
{
    m_tipTimer.setSingleShot(true);
    m_tipTimer.setInterval(500); // the platform's usual initial tooltip delay
    connect(&m_tipTimer, &QTimer::timeout, this, &PkButtonMod::showToolTipNow);
    PkButtonAccessible::install();
}

PkButtonMod::~PkButtonMod()
{
    // Only detaches the menu; the button holds it through a QPointer and does not delete it.
    UnsetPopupMenu();
}

// --- activation, focus, enabled, theme ----------------------------------------------

void PkButtonMod::changeEvent(QEvent *e)
{
    // Disabling cancels a tooltip still waiting for the timer and drops its text, so builtToolTip
    // no longer returns it.
    if (e->type() == QEvent::EnabledChange && !isEnabled()) {
        m_tipTimer.stop();
        m_builtTip.clear();
    }
    PkButtonBase::changeEvent(e);
}

void PkButtonMod::showEvent(QShowEvent *e)
{
    // A button added to a window that is already active would otherwise wait for the
    // next activation to know it.
    m_look.parentActive = isActiveWindow();
    PkButtonBase::showEvent(e);
}

void PkButtonMod::focusInEvent(QFocusEvent *e)
{
    m_look.hasFocus = true; // shows from the next repaint on
    PkButtonBase::focusInEvent(e);
}

// Losing the focus calls off a held Space: with m_spaceIsDown cleared, its later release raises no
// Click. The hot look remains only while the window is active and the pointer is over the button.
void PkButtonMod::focusOutEvent(QFocusEvent *e)
{
    m_look.hasFocus = false;
    m_mouseIsDown = false;
    m_spaceIsDown = false;
    m_look.buttonState = m_look.parentActive && m_look.mouseIsOver ? stateHot : stateNormal;
    redrawButton();
    PkButtonBase::focusOutEvent(e);
}

// --- mouse ----------------------------------------------------------------------------

void PkButtonMod::enterEvent(QEnterEvent *e)
{
    mouseOver(rect().contains(e->position().toPoint()));
    PkButtonBase::enterEvent(e);
}

void PkButtonMod::mouseMoveEvent(QMouseEvent *e)
{
    mouseOver(rect().contains(e->position().toPoint()));
}

// Shared by entering and moving. It chooses the look from the pointer position and the pressed
// flags, and builds the tooltip when the button turns hot.
void PkButtonMod::mouseOver(bool over)
{
    applyCursor();
    m_look.mouseIsOver = over;
    if (over)
        emit MouseEnter();
    // While Space holds the button down, pointer movement must not change the pressed look; the
    // release of Space settles it.
    if (m_spaceIsDown)
        return;
    if (over && !m_mouseIsDown) {
        if (m_look.buttonState != stateHot) {
            m_look.buttonState = stateHot;
            redrawButton();
            // The state was set to hot just above, so finding it pressed here means that the
            // repaint changed it.
            if (m_look.buttonState != stateDown) {
                createToolTip();
            } else {
                // A button drawn pressed shows no tooltip, not even the last one.
                m_tipTimer.stop();
                m_builtTip.clear();
            }
        }
    } else if (over) {
        // The mouse button is still held. Dragging out shows the normal look but leaves
        // m_mouseIsDown set, so dragging back in shows the button pressed again.
        setState(stateDown);
    } else {
        setState(stateNormal);
    }
}

void PkButtonMod::leaveEvent(QEvent *e)
{
    m_look.mouseIsOver = false;
    m_tipTimer.stop();
    // showPopupMenu sets m_popupPending before it opens the menu. The first leave after that is
    // taken as the menu's doing: it keeps the pressed look and raises no MouseLeave. A later leave
    // clears m_popupShown, so the next left press opens the menu again.
    if (m_popupSet) {
        if (m_popupPending) {
            m_popupPending = false;
            m_popupShown = true;
            return;
        }
        m_popupShown = false;
    }
    if (!m_spaceIsDown) {
        setState(stateNormal);
        emit MouseLeave();
    }
    PkButtonBase::leaveEvent(e);
}

// The press itself, shared by real presses, double clicks and press(). The arguments are kept
// because mouseDoubleClickEvent replays them for the second press.
void PkButtonMod::mouseDownSteps(int button, int shift, float x, float y)
{
    m_lastButton = button;
    m_lastShift = shift;
    m_lastX = x;
    m_lastY = y;
    applyCursor();
    if (button == kButtonLeft || m_popupShown) {
        m_look.hasFocus = true;
        m_mouseIsDown = true;
        if (!m_spaceIsDown)
            setState(stateDown);
        // With a menu attached, MouseDown is not raised for the left button. If m_popupShown is
        // still set, this press is taken as the one that closed the menu, and it does not open it
        // again.
        if (!m_popupSet)
            emit MouseDown(button, shift, x, y);
        else if (!m_popupShown)
            showPopupMenu();
    }
    if (button == kButtonRight)
        emit MouseDown(button, shift, x, y);
}

void PkButtonMod::mousePressEvent(QMouseEvent *e)
{
    m_tipTimer.stop();
    QToolTip::hideText();
    const QPointF p = e->position();
    mouseDownSteps(buttonCode(e->button()), shiftCode(e->modifiers()), float(p.x()), float(p.y()));
}

void PkButtonMod::mouseReleaseEvent(QMouseEvent *e)
{
    mouseUpSteps(buttonCode(e->button()), shiftCode(e->modifiers()), e->position());
}

void PkButtonMod::mouseUpSteps(int button, int shift, QPointF p)
{
    applyCursor();
    // With a menu attached, the release only resets the button and raises neither Click nor
    // MouseUp. Clearing m_popupShown lets the next press open the menu.
    if (m_popupSet) {
        m_mouseIsDown = false;
        m_popupShown = false;
        m_look.buttonState = stateNormal;
        redrawButton();
        return;
    }
    if (button == kButtonLeft) {
        m_mouseIsDown = false;
        // A release outside calls the click off but still raises MouseUp. On a 100 x 30 button, a
        // release at (120, 10) gives MouseUp alone. The comparisons are strict, so a release at
        // exactly x = 0 or y = 0 counts as outside.
        if (p.x() > 0 && p.y() > 0 && p.x() < width() && p.y() < height()) {
            if (m_look.mode == modeCheck) {
                setValue(!m_look.value);
            } else if (m_look.mode == modeOption) {
                releaseOptionGroup();
                setValue(true);
            }
            // The look goes back to normal even with the pointer over the button; the next mouse
            // move finds it not hot and makes it hot again.
            m_look.buttonState = stateNormal;
            redrawButton();
            emit Click();
        }
    }
    emit MouseUp(button, shift, float(p.x()), float(p.y()));
}

// Qt delivers the second press of a double click here and not to mousePressEvent, so the press
// steps are run from this handler, with the position and modifiers of the first press.
void PkButtonMod::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (m_lastButton != kButtonLeft || e->button() != Qt::LeftButton)
        return;
    applyCursor();
    m_look.buttonState = stateDown;
    redrawButton();
    mouseDownSteps(m_lastButton, m_lastShift, m_lastX, m_lastY);
    if (!m_popupSet)
        emit DblClick();
    else if (!m_popupShown)
        showPopupMenu();
}

// --- keyboard -------------------------------------------------------------------------

bool PkButtonMod::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::ShortcutOverride: {
        // Enter on the focused button is its own key, not the default button's.
        auto *k = static_cast<QKeyEvent *>(e);
        // Accepting the override makes Qt deliver Enter as an ordinary key press, which raises
        // Click in keyPressEvent. The keypad modifier is masked out so that the keypad Enter
        // counts too, while Ctrl+Enter does not.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && !(k->modifiers() & ~Qt::KeypadModifier)) {
            e->accept();
            return true;
        }
        break;
    }
    case QEvent::Shortcut: {
        auto *s = static_cast<QShortcutEvent *>(e);
        const int id = s->shortcutId();
        // An id of 0 means that no shortcut is grabbed, so it must not match.
        if (id == m_accessShortcut && id != 0)
            accessKeyPressed(m_accessKey.unicode());
        else if (id != 0 && (id == m_returnShortcut || id == m_enterShortcut))
            accessKeyPressed(kKeyEnter);
        else if (id != 0 && id == m_escapeShortcut)
            accessKeyPressed(kKeyEscape);
        return true;
    }
    case QEvent::ToolTip:
        return true; // the button shows its own tooltip (createToolTip)
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // The host window was activated or deactivated.
        if (e->type() == QEvent::WindowActivate) {
            m_look.parentActive = true;
        } else {
            // The key release may go to another window, so a held Space is forgotten here; a
            // release that does arrive later raises no Click.
            m_mouseIsDown = false;
            m_spaceIsDown = false;
            m_look.hasFocus = false;
            m_look.parentActive = false;
        }
        m_look.buttonState = stateNormal;
        redrawButton();
        break;
    default:
        break;
    }
    return PkButtonBase::event(e);
}

void PkButtonMod::keyPressEvent(QKeyEvent *e)
{
    const int code = keyCode(e->key());
    const int shift = shiftCode(e->modifiers());
    if (code == kKeySpace && (shift & kShiftAlt))
        return; // Alt+Space belongs to the window menu
    if (code == kKeySpace && e->isAutoRepeat()) {
        emit KeyDown(code, shift);
        return; // a held Space presses the button once
    }
    switch (code) {
    case kKeyEnter:
        // Enter raises Click directly, without the pressed look and without changing the value of
        // a check or option button.
        emit Click();
        break;
    case kKeySpace:
        // If the mouse already holds the button, Space only refreshes the look. Otherwise the
        // value changes on the press, while Click waits for the release in keyReleaseEvent.
        if (m_mouseIsDown) {
            setState(m_look.mouseIsOver ? stateDown : stateNormal);
        } else {
            m_spaceIsDown = true;
            if (m_look.mode == modeCheck) {
                setValue(!m_look.value);
            } else if (m_look.mode == modeOption) {
                releaseOptionGroup();
                setValue(true);
            }
            setState(stateDown);
        }
        break;
    case 37:
    case 38:
        focusNextPrevChild(false);
        break;
    case 39:
    case 40:
        focusNextPrevChild(true);
        break;
    default:
        // Another key calls off a held Space: Space down, a letter, Space up raises no Click. A
        // value already changed by the Space press stays changed.
        if (m_spaceIsDown) {
            m_spaceIsDown = false;
            m_look.buttonState = stateNormal;
            redrawButton();
        }
        break;
    }
    emit KeyDown(code, shift);
    // KeyPress carries the first character of the text if its code is below 256 and Alt is not
    // held. Enter and Esc are reported by their key code when the event has no text or Alt is
    // down.
    if (!e->text().isEmpty() && e->text().at(0).unicode() < 256 && !(shift & kShiftAlt))
        emit KeyPress(e->text().at(0).unicode());
    else if (code == kKeyEnter || code == kKeyEscape)
        emit KeyPress(code);
}

void PkButtonMod::keyReleaseEvent(QKeyEvent *e)
{
    // Qt also sends releases for a repeating key; acting on them would end the press while Space
    // is still held.
    if (keyCode(e->key()) != kKeySpace || e->isAutoRepeat())
        return;
    const bool over = m_look.mouseIsOver;
    // Click needs m_spaceIsDown and no held mouse button, whether or not the pointer is over the
    // button. The flags are cleared last because these branches read them.
    if (over && m_mouseIsDown) {
        setState(stateDown);
    } else if (over) {
        setState(stateHot);
        if (m_spaceIsDown)
            emit Click();
    } else {
        setState(stateNormal);
        if (m_spaceIsDown && !m_mouseIsDown)
            emit Click();
    }
    emit KeyUp(kKeySpace, shiftCode(e->modifiers()));
    m_spaceIsDown = false;
    m_mouseIsDown = false;
}

// Handles the access key and the default and cancel keys. Enter and Esc do nothing on check and
// option buttons, while the access key changes their value and then raises Click. The value is
// written directly, so the repaint and the change report are done here.
void PkButtonMod::accessKeyPressed(int key)
{
    if (!isEnabled())
        return;
    if (m_spaceIsDown) {
        m_spaceIsDown = false;
        m_mouseIsDown = false;
    }
    const bool enterOrEsc = key == kKeyEnter || key == kKeyEscape;
    if (m_look.mode == modeCheck) {
        if (enterOrEsc)
            return;
        m_look.value = !m_look.value;
        if (!m_look.value)
            m_look.buttonState = stateNormal;
        redrawButton();
        report(QStringLiteral("Value"));
    } else if (m_look.mode == modeOption) {
        if (enterOrEsc)
            return;
        releaseOptionGroup();
        m_look.value = true;
        redrawButton();
        report(QStringLiteral("Value"));
    }
    QApplication::processEvents(); // let the new look show before the host reacts
    emit Click();
}

void PkButtonMod::press()
{
    if (!isEnabled())
        return;
    // As the platform's click message: the left button pressed and released at the centre.
    const QPointF centre(width() / 2.0, height() / 2.0);
    mouseDownSteps(kButtonLeft, 0, float(centre.x()), float(centre.y()));
    mouseUpSteps(kButtonLeft, 0, centre);
}

void PkButtonMod::setDisplayAsDefault(bool on)
{
    // The flag must be set before grabDefaultKeys, which reads it to decide what to grab.
    m_look.isDefault = on;
    grabDefaultKeys();
    redrawButton();
}

void PkButtonMod::setCancelButton(bool on)
{
    m_isCancel = on;
    grabDefaultKeys();
}

void PkButtonMod::grabDefaultKeys()
{
    // All three shortcuts are released first and then grabbed again from the two flags, so
    // repeated calls leave no stale grab behind. Qt treats Return and the keypad Enter as
    // different keys, so the default button needs two.
    for (int *id : { &m_returnShortcut, &m_enterShortcut, &m_escapeShortcut }) {
        if (*id)
            releaseShortcut(*id);
        *id = 0;
    }
    if (m_look.isDefault) {
        m_returnShortcut = grabShortcut(QKeySequence(Qt::Key_Return));
        m_enterShortcut = grabShortcut(QKeySequence(Qt::KeypadModifier | Qt::Key_Enter));
    }
    if (m_isCancel)
        m_escapeShortcut = grabShortcut(QKeySequence(Qt::Key_Escape));
}

// An option group is made up of the option buttons that are direct children of the same parent;
// two independent groups need two parents. Callers clear the siblings before they set their own
// value. Without a parent there is no group.
void PkButtonMod::releaseOptionGroup()
{
    QWidget *container = parentWidget();
    if (!container)
        return;
    const auto siblings = container->findChildren<PkButtonMod *>(Qt::FindDirectChildrenOnly);
    for (PkButtonMod *b : siblings) {
        if (b != this && b->mode() == modeOption)
            b->setValue(false);
    }
}

// --- tooltip --------------------------------------------------------------------------

void PkButtonMod::createToolTip()
{
    // The old text is dropped first, so each early return below leaves builtToolTip empty.
    m_tipTimer.stop();
    m_builtTip.clear();
    if (!isEnabled() || m_popupShown || m_look.buttonState == stateDown)
        return;
    if (m_tooltip.isEmpty() && m_tooltipTitle.isEmpty())
        return;
    // Rich text only so that the title can be bold; the texts themselves stay literal.
    QString body = m_tooltip.toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    QString html;
    if (!m_tooltipTitle.isEmpty())
        html += QLatin1String("<b>") + m_tooltipTitle.toHtmlEscaped() + QLatin1String("</b><br>");
    html += body;
    // Long texts wrap at 240 pixels.
    const QFontMetrics fm(QToolTip::font());
    const QString dir = m_tooltipRightToLeft ? QStringLiteral(" dir=\"rtl\"") : QString();
    // Passing both strings in one arg call fills them in a single pass, so a "%1" inside the
    // user's text is not taken for a placeholder.
    if (fm.horizontalAdvance(m_tooltip) > 240 || fm.horizontalAdvance(m_tooltipTitle) > 240)
        html = QStringLiteral("<table width=\"240\"%1><tr><td>%2</td></tr></table>").arg(dir, html);
    else if (!dir.isEmpty())
        html = QStringLiteral("<div%1>%2</div>").arg(dir, html);
    // The outer tag makes Qt treat the text as rich text even when it holds no other tag;
    // otherwise escaped characters would appear as entities.
    m_builtTip = QLatin1String("<qt>") + html + QLatin1String("</qt>");
    m_tipTimer.start();
}

void PkButtonMod::showToolTipNow()
{
    // Checked again because the pointer may have left or the button been disabled during the
    // delay.
    if (m_builtTip.isEmpty() || !m_look.mouseIsOver || !isEnabled())
        return;
    // The tooltip palette is shared by the whole process. It is saved before this class first
    // changes it and put back after each showing, so other tooltips keep their colour. A back
    // colour of 0 leaves the system colour.
    static const QPalette systemPalette = QToolTip::palette();
    QPalette pal = systemPalette;
    if (m_tooltipBackColor != 0)
        pal.setColor(QPalette::ToolTipBase, QColor(toQRgb(translateColor(m_tooltipBackColor))));
    QToolTip::setPalette(pal);
    QToolTip::showText(QCursor::pos(), m_builtTip, this, rect(), 5000);
    QToolTip::setPalette(systemPalette);
}

// --- pop-up menu ----------------------------------------------------------------------

void PkButtonMod::SetPopupMenu(QMenu *menu, int align, quint32 flags, QAction *defaultItem)
{
    // A null menu leaves an earlier one attached; UnsetPopupMenu is the way to remove it.
    if (!menu)
        return;
    m_popupMenu = menu;
    m_popupAlign = align;
    m_popupFlags = flags;
    m_popupDefault = defaultItem;
    m_popupSet = true;
}

void PkButtonMod::UnsetPopupMenu()
{
    m_popupMenu = nullptr;
    m_popupDefault = nullptr;
    m_popupSet = false;
    m_popupShown = false;
}

std::optional<PkButtonMod::PopupPlacement> PkButtonMod::popupPlacement(int align, quint32 flags,
                                                                       int w, int h)
{
    // On a 100 x 30 button, code 0 gives (0, 30), so the menu hangs below the left edge. Codes 1,
    // 4 and 6 replace the caller's flags, while the others keep them and may add right alignment.
    switch (align) {
    case 0:
        return PopupPlacement { { 0, h }, flags };
    case 1:
        return PopupPlacement { { 0, 0 }, kTpmBottomAlign };
    case 2:
        return PopupPlacement { { 0, 0 }, flags | kTpmRightAlign };
    case 3:
        return PopupPlacement { { w, 0 }, flags };
    case 4:
        return PopupPlacement { { 0, 0 }, kTpmBottomAlign | kTpmRightAlign };
    case 5:
        return PopupPlacement { { 0, h }, flags | kTpmRightAlign };
    case 6:
        return PopupPlacement { { w, 0 }, kTpmBottomAlign };
    case 7:
        return PopupPlacement { { w, h }, flags };
    default:
        return std::nullopt;
    }
}

void PkButtonMod::showPopupMenu()
{
    m_popupPending = true;
    const auto placement = popupPlacement(m_popupAlign, m_popupFlags, width(), height());
    if (!placement || !m_popupMenu) {
        m_popupPending = false;
        return;
    }
    // Applying the placement to its own result changes nothing: for code 2, flags 0 become 8, and
    // 8 | 8 is still 8.
    m_popupFlags = placement->flags; // a replaced flag set stays for later openings
    QMenu *menu = m_popupMenu;
    if (m_popupDefault)
        menu->setDefaultAction(m_popupDefault);
    const QSize size = menu->sizeHint();
    QPoint at = mapToGlobal(placement->point);
    // QMenu::exec takes only a point, so the alignment is worked out from the menu's size. With
    // code 4, a button at (500, 400) and a 120 x 200 menu, the menu opens at (380, 200). Right and
    // bottom win over the centred variants if both bits are set.
    if (placement->flags & kTpmRightAlign)
        at.rx() -= size.width();
    else if (placement->flags & kTpmCenterAlign)
        at.rx() -= size.width() / 2;
    if (placement->flags & kTpmBottomAlign)
        at.ry() -= size.height();
    else if (placement->flags & kTpmVCenterAlign)
        at.ry() -= size.height() / 2;
    // exec runs its own event loop until the menu closes, and a chosen action may delete this
    // button in the meantime; no member may be touched before this check.
    QPointer<PkButtonMod> self(this);
    menu->exec(at);
    if (!self)
        return;
    // With the pointer over the button, m_popupShown stops a press that closed the menu from
    // opening it again. Anywhere else the press is over, so all its state is reset here without
    // waiting for a release.
    if (rect().contains(mapFromGlobal(QCursor::pos()))) {
        m_popupShown = true;
    } else {
        m_mouseIsDown = false;
        m_look.mouseIsOver = false;
        m_spaceIsDown = false;
        m_popupShown = false;
        m_popupPending = false;
        m_look.buttonState = stateNormal;
        redrawButton();
    }
}

// --- drag and drop --------------------------------------------------------------------

void PkButtonMod::dragEnterEvent(QDragEnterEvent *e)
{
    // Qt's copy, move and link actions have the values 1, 2 and 4, the same as the effect codes,
    // so a cast is enough. Handlers change the effect through a pointer to this local, so they
    // must run directly and not over a queued connection.
    int effect = int(e->proposedAction());
    const QPointF p = e->position();
    emit OLEDragOver(e->mimeData(), &effect, buttonCode(Qt::MouseButton(int(e->buttons()))),
                     shiftCode(e->modifiers()), float(p.x()), float(p.y()), 0);
    if (effect) {
        // The handler's choice is limited to the actions that the drag source offers.
        e->setDropAction(Qt::DropAction(effect & (e->possibleActions())));
        e->accept();
    } else {
        e->ignore();
    }
}

void PkButtonMod::dragMoveEvent(QDragMoveEvent *e)
{
    int effect = int(e->proposedAction());
    const QPointF p = e->position();
    emit OLEDragOver(e->mimeData(), &effect, buttonCode(Qt::MouseButton(int(e->buttons()))),
                     shiftCode(e->modifiers()), float(p.x()), float(p.y()), 2);
    if (effect)
        e->accept();
    else
        e->ignore();
}

void PkButtonMod::dragLeaveEvent(QDragLeaveEvent *)
{
    // Only fills the argument; a leave has nothing to accept, so what a handler writes here is
    // discarded.
    int effect = 0;
    emit OLEDragOver(nullptr, &effect, 0, 0, 0.f, 0.f, 1);
}

void PkButtonMod::dropEvent(QDropEvent *e)
{
    int effect = int(e->proposedAction());
    const QPointF p = e->position();
    emit OLEDragDrop(e->mimeData(), &effect, buttonCode(Qt::MouseButton(int(e->buttons()))),
                     shiftCode(e->modifiers()), float(p.x()), float(p.y()));
    // Setting the action tells the drag source what was done with the data, for example that it
    // was moved and not copied.
    if (effect) {
        e->setDropAction(Qt::DropAction(effect));
        e->accept();
    }
}

} // namespace kvx
