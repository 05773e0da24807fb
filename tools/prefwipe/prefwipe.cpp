/*
 * Removes a fixed set of keys from a settings store, the sections first and their parent last, and
 * reports the result through the caller's ask function. The store is not loaded until the first
 * question is answered with Yes. A failed load or save ends the run with an error message, and
 * save() is called only after at least one deletion succeeded.
 */
#include "prefwipe.h"

#include "platform/registry/registry_store.h"

#include <QStringList>

namespace kvx::prefwipe {

namespace {

const QString kTitle = QStringLiteral("Clear Settings");

} // namespace

const QStringList &previousVersionKeys()
{
    static const QStringList keys = [] {
        const QString version = QStringLiteral("Software\\QRN Electronics\\KVX Show Control\\3.4");
        QStringList k;
        for (const char *section : { "Audio", "Appearance", "General", "MIDI", "Network" })
            k << registry::currentUserKey(version + QLatin1Char('\\') + QLatin1String(section));
        // The parent must stay last in the list: resetPreviousSettings() handles the last entry
        // apart from the others, after its sections have been dealt with.
        k << registry::currentUserKey(version);
        return k;
    }();
    return keys;
}

void resetPreviousSettings(const QString &storePath, const AskFunction &ask)
{
    const Message confirm { MessageIcon::None, true,
                            QStringLiteral("Reset KVX Settings to Default"),
                            QStringLiteral("Are you sure you wish to clear saved KVX 3.4 settings? "
                                           "If so, ensure KVX is not running before proceeding") };
    if (!ask(confirm))
        return;

    const auto fail = [&] {
        ask({ MessageIcon::Critical, false, kTitle,
              QStringLiteral("An error has occurred trying to restore settings to default!") });
    };
    registry::RegistryStore store(storePath);
    // A store that cannot be read whole is left alone: rewriting it could lose the current
    // version's settings.
    if (!store.load() || store.hadParseErrors()) {
        fail();
        return;
    }
    const QStringList &keys = previousVersionKeys();
    bool changed = false;
    // The condition i + 1 < size() stops before the version key, so of six keys the loop takes
    // indices 0 to 4. deleteKey() stands to the left of || so that it still runs when changed is
    // already true.
    for (qsizetype i = 0; i + 1 < keys.size(); ++i) {
        if (store.keyExists(keys[i]))
            changed = store.deleteKey(keys[i]) || changed;
    }
    // The message follows the version key's presence, even when it cannot be deleted because
    // it still holds a key of its own.
    const bool found = store.keyExists(keys.last());
    if (found)
        changed = store.deleteKey(keys.last()) || changed;
    // When nothing was deleted the store is not written at all, and only the closing message
    // follows.
    if (changed && !store.save()) {
        fail();
        return;
    }
    if (found) {
        ask({ MessageIcon::Information, false, kTitle,
              QStringLiteral("KVX 3.4 Settings cleared!") });
    } else {
        ask({ MessageIcon::Exclamation, false, kTitle,
              QStringLiteral("KVX 3.4 Settings Not Found on this machine!") });
    }
}

} // namespace kvx::prefwipe
