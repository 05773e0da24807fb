/*
 * Connects menu clicks and settings-dialog changes to the main window, and keeps hold of at most
 * one current lock window. The wiring runs once the main window can be reached through KVX(); the
 * handlers it leaves behind build their dialogs at the moment of the click.
 */
#include "app/wiring/settings_dialog_wiring.h"

#include "app/wiring/output_switches_wiring.h"
#include "shell/settings_services.h"
#include "shell/system_lock.h"
#include "shell/ui/lock_window.h"
#include "shell/ui/main_window.h"
#include "shell/ui/set_lock_window.h"
#include "shell/ui/settings_dialog.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>

namespace kvx {

namespace {

QPointer<LockWindow> &openLockWindow()
{
    // QPointer turns null by itself when the closed window is deleted, so no stale pointer is
    // handed out.
    static QPointer<LockWindow> window;
    return window;
}

} // namespace

LockWindow *showSystemLock()
{
    QPointer<LockWindow> &window = openLockWindow();
    // A window left by the passcode may still await deletion; a new lock gets a new one.
    if (window && systemLock().isLocked())
        return window;
    // Only the tracking pointer is replaced here; the earlier window, if one remains, is not
    // deleted by this assignment.
    window = new LockWindow(systemLock(), &KVX());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
    window->passcodeBox()->setFocus();
    return window;
}

void wireSettingsAndLock()
{
    MainWindow &main = KVX();

    wireOutputSwitches();

    SettingsServices &svc = settingsServices();
    svc.updateColours = [] {
        KVX().updateColours();
    };
    svc.setMessagingEnabled = [](bool enabled) {
        if (QAction *item = KVX().menuAction(QStringLiteral("mnuMessaging"))) {
            item->setEnabled(enabled);
            // Disabling also clears the tick; enabling again does not bring it back.
            if (!enabled)
                KVX().setTicked(QStringLiteral("mnuMessaging"), false);
        }
    };

    main.setClickHandler(QStringLiteral("mnuSettings"), [] {
        // The dialog lives on the stack and exec() blocks in its own event loop, so it is gone
        // when the handler returns.
        SettingsDialog dialog(&KVX());
        dialog.exec();
    });
    main.setClickHandler(QStringLiteral("mnuLockSystem"), [] { showSystemLock(); });
    main.setClickHandler(QStringLiteral("mnuSetLockPass"), [] {
        SetLockWindow window(systemLock(), &KVX());
        window.exec();
    });
}

} // namespace kvx
