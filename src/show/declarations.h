#pragma once
// The common error report, the message-box hooks, the cursor hit test and the list of
// audio streams whose release waits until the engine is idle. UI thread.
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace kvx::declarations {

// The title of the error report when the caller gives none.
inline const QString kDefaultErrorTitle = QStringLiteral("KVX Show Control");

// The program's one error report: a critical box with an OK button and the lines
// "An error has occurred!", "Module: " + module and "Error: " + error, joined by CR LF.
// Returns when the operator has closed it.
void showErrorBox(const QString &module, const QString &error, const QString &title = {});

// Called around every message box; they do nothing and remain as hooks.
inline void beforeMessageBox() { }
inline void afterMessageBox() { }

// True when `cursor` lies inside `windowRect` (both in screen coordinates), all four
// edges included, the right and bottom edges taken as x + width and y + height.
bool cursorInRect(const QPoint &cursor, const QRect &windowRect);

// Stream handles whose release is put off (the JACK output frees players' streams only
// once no player is active). Not for the render thread: remembering a handle allocates.
class DeferredStreamList
{
public:
    using FreeStream = std::function<void(uint32_t handle)>;
    explicit DeferredStreamList(FreeStream freeStream);

    // Remembers `handle` for the next freeDeferredStreams().
    void deferStreamFree(uint32_t handle);
    // Frees every remembered handle, oldest first, and empties the list. Returns how many.
    int freeDeferredStreams();
    // Forgets the remembered handles without freeing them (the engine restarted).
    void clear() { m_handles.clear(); }
    int count() const { return int(m_handles.size()); }

private:
    FreeStream m_freeStream;
    std::vector<uint32_t> m_handles;
};

// One player's slot of a file import (importPlayerTable): what goes onto that player.
struct ImportSlot
{
    QString displayName; // the file-name part of the path
    QString fullPath; // empty: no file for this player
    int16_t excluded = 0; // non-zero leaves the player out
    int16_t routingType = 0; // 0 bus, 1 mono output, 2 multi
    int16_t patch = 0; // bus or output number
};

// audioSystem.addFileToCue: player, cue, display name, path, the value 0, a flag that is
// true on every call, routing type, patch. Its own errors stay inside it.
using AddFileToCue
    = std::function<void(int player, int cue, const QString &displayName, const QString &fullPath,
                         int value, bool flag, int16_t routingType, int16_t patch)>;

// Places every pending imported file on its player in the drop target cue: slots
// 1..playerCount in order, leaving out empty and excluded ones. False, with nothing
// placed, when the table has no slot for some player.
bool importPendingFiles(const std::vector<ImportSlot> &importPlayerTable, int playerCount,
                        int dropTargetCue, const AddFileToCue &addFileToCue);

} // namespace kvx::declarations
