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

} // namespace kvx::declarations
