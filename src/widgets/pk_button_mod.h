#pragma once
// The owner-drawn push button that most windows use: the base's properties and painting
// plus mouse, keyboard, focus and activation handling, check and option modes, access,
// default and cancel keys, tooltips and an attached pop-up menu. UI thread only.
#include "widgets/pk_button_base.h"

#include <QPointer>
#include <QTimer>
#include <optional>

class QMenu;
class QAction;
class QMimeData;

namespace kvx {

class PkButtonMod : public PkButtonBase
{
    Q_OBJECT

public:
    explicit PkButtonMod(QWidget *parent = nullptr, const QString &displayName = QString());
    ~PkButtonMod() override;

    // Opens `menu` when the button is pressed instead of raising MouseDown; `align` 0..7
    // picks the corner (see popupPlacement), `flags` are TPM_RIGHTALIGN (8) /
    // TPM_BOTTOMALIGN (0x20) style bits. A null menu does nothing.
    void SetPopupMenu(QMenu *menu, int align, quint32 flags, QAction *defaultItem = nullptr);
    void UnsetPopupMenu();

    // A click from outside the mouse (a screen reader's press action): the left button
    // pressed and released at the centre, with every event a click raises.
    void press();

    // The host's ambient "DisplayAsDefault": Enter in the window clicks the button.
    void setDisplayAsDefault(bool on);
    // Esc in the window reaches the button as a cancel button.
    void setCancelButton(bool on);

    // Where a pop-up menu opens for alignment code `align` on a w x h button: the point in
    // button coordinates and the alignment flags; empty for codes above 7.
    struct PopupPlacement
    {
        QPoint point;
        quint32 flags = 0;
    };
    static std::optional<PopupPlacement> popupPlacement(int align, quint32 flags, int w, int h);

    // The tooltip built at the last hover (rich text of the title and text), empty when
    // the last hover built none.
    QString builtToolTip() const { return m_builtTip; }

signals:
    void Click();
    void DblClick();
    void MouseEnter();
    void MouseLeave();
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y in pixels.
    void MouseDown(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void KeyDown(int keyCode, int shift);
    void KeyUp(int keyCode, int shift);
    void KeyPress(int keyAscii);
    // effect: 0 none, 1 copy, 2 move, 4 link (a handler may change it); state: 0 enter,
    // 1 leave (data is null then), 2 over.
    void OLEDragOver(const QMimeData *data, int *effect, int button, int shift, float x, float y,
                     int state);
    void OLEDragDrop(const QMimeData *data, int *effect, int button, int shift, float x, float y);

protected:
    bool event(QEvent *e) override;
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dragLeaveEvent(QDragLeaveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void releaseOptionGroup();
    void accessKeyPressed(int key);
    void mouseDownSteps(int button, int shift, float x, float y);
    void mouseUpSteps(int button, int shift, QPointF p);
    void mouseOver(bool over);
    void createToolTip();
    void showToolTipNow();
    void showPopupMenu();
    void grabDefaultKeys();

    bool m_mouseIsDown = false;
    bool m_spaceIsDown = false;
    bool m_isCancel = false;
    int m_lastButton = 0;
    int m_lastShift = 0;
    float m_lastX = 0;
    float m_lastY = 0;

    int m_returnShortcut = 0;
    int m_enterShortcut = 0;
    int m_escapeShortcut = 0;

    QString m_builtTip;
    QTimer m_tipTimer;

    QPointer<QMenu> m_popupMenu;
    QPointer<QAction> m_popupDefault;
    int m_popupAlign = 0;
    quint32 m_popupFlags = 0;
    bool m_popupSet = false;
    bool m_popupShown = false;
    bool m_popupPending = false;
};

// The name the windows use for the control.
using pkbuttonMod = PkButtonMod;

} // namespace kvx
