/*
 * Reports errors, tests the cursor against a rectangle, collects stream handles for a later
 * release and hands imported files to their players. Freeing and adding go through functions the
 * caller supplies; with none set, nothing is freed or added but the result is the same.
 */
#include "show/declarations.h"

#include "platform/ui/prompter.h"

namespace kvx::declarations {

void showErrorBox(const QString &module, const QString &error, const QString &title)
{
    const QString text = QStringLiteral("An error has occurred!\r\nModule: ") + module
        + QStringLiteral("\r\nError: ") + error;
    beforeMessageBox();
    showMessage(PromptIcon::Critical, title.isEmpty() ? kDefaultErrorTitle : title, text,
                PromptButtons::Ok);
    afterMessageBox();
}

bool cursorInRect(const QPoint &cursor, const QRect &windowRect)
{
    const int left = windowRect.x();
    const int top = windowRect.y();
    // QRect::right() would be one less: left 10 and width 5 accept x = 15.
    const int right = left + windowRect.width();
    const int bottom = top + windowRect.height();
    return cursor.x() >= left && cursor.x() <= right && cursor.y() >= top && cursor.y() <= bottom;
}

DeferredStreamList::DeferredStreamList(FreeStream freeStream)
    : m_freeStream(std::move(freeStream))
{
    m_handles.reserve(64);
}

void DeferredStreamList::deferStreamFree(uint32_t handle)
{
    m_handles.push_back(handle);
}

int DeferredStreamList::freeDeferredStreams()
{
    // Taken out first: freeing a stream may lead back here.
    std::vector<uint32_t> handles;
    handles.swap(m_handles);
    // The swap left the list without its reserved room.
    m_handles.reserve(64);
    if (m_freeStream) {
        for (uint32_t h : handles)
            m_freeStream(h);
    }
    // A handle deferred during the loop is not counted; it waits for the next call.
    return int(handles.size());
}

bool importPendingFiles(const std::vector<ImportSlot> &importPlayerTable, int playerCount,
                        int dropTargetCue, const AddFileToCue &addFileToCue)
{
    // A short table would stop half-way; refuse it before anything is placed.
    if (playerCount < 0 || int(importPlayerTable.size()) <= playerCount)
        return false;
    // Player n reads slot n and slot 0 is never read, so 8 players need at least 9 slots.
    for (int n = 1; n <= playerCount; ++n) {
        const ImportSlot &slot = importPlayerTable[size_t(n)];
        if (slot.fullPath.isEmpty() || slot.excluded)
            continue;
        if (addFileToCue)
            addFileToCue(n, dropTargetCue, slot.displayName, slot.fullPath, 0, true,
                         slot.routingType, slot.patch);
    }
    return true;
}

} // namespace kvx::declarations
