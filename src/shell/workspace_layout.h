/*
 * Keeps one WindowLayout for each window under a member name and gives the same records a second
 * address, an index from 0 to 37. entry() takes a member pointer from the table in memberAt() and
 * applies it to this object, so a change made by index is seen by name and the reverse. The order
 * is stated by the declarations, their trailing numbers and the table rows, and these have to stay
 * in step.
 */
#pragma once
// The layout of every child and tool window, in the fixed window order that the show file
// keeps, plus the modal flag. Plain data; UI thread.
#include "shell/window_layout.h"

#include <array>
#include <cstdint>

namespace kvx {

// The entries are held by value, so assigning another record replaces their contents while
// references to them stay valid.
struct WorkspaceLayout
{
    WindowLayout clist; // 0
    WindowLayout mediaPlayer; // 1
    WindowLayout MIDIControl; // 2
    WindowLayout Comments; // 3
    WindowLayout Edit; // 4
    WindowLayout wavPlayer; // 5
    WindowLayout dslist; // 6
    WindowLayout MSC; // 7
    WindowLayout hotscene; // 8
    WindowLayout network; // 9
    WindowLayout timecode; // 10
    WindowLayout transport; // 11
    WindowLayout CDplayer; // 12
    WindowLayout clock; // 13
    WindowLayout midiSeq; // 14
    WindowLayout playerMixer; // 15
    WindowLayout toneGenerator; // 16
    WindowLayout seqManager; // 17
    WindowLayout seqDiag; // 18
    WindowLayout sysCommand; // 19
    WindowLayout midiMonitor; // 20
    WindowLayout cueTriggerMap; // 21
    WindowLayout telnetResponse; // 22
    WindowLayout extTrig; // 23
    WindowLayout serial; // 24
    WindowLayout machineControl; // 25
    WindowLayout goButton; // 26
    WindowLayout routingMixer; // 27
    WindowLayout timeline; // 28
    WindowLayout clockTrigger; // 29
    WindowLayout timecodeCapture; // 30
    WindowLayout mediafiles; // 31
    WindowLayout validatemedia; // 32
    WindowLayout zoneExplorer; // 33
    WindowLayout waveDisplay; // 34
    // The reserved pair fills 35 and 36 so that Settings keeps index 37.
    WindowLayout reserved35; // 35
    WindowLayout reserved36; // 36
    WindowLayout Settings; // 37
    // Outside the index range: a walk over entry() does not reach it.
    int16_t modalOpen = 0; // -1 while a modal editor holds the main window

    // Must equal the size of the table in memberAt().
    static constexpr int entryCount() { return 38; }
    // Entry 0..37 in window order.
    WindowLayout &entry(int index) { return this->*memberAt(index); }
    const WindowLayout &entry(int index) const { return this->*memberAt(index); }

    // Takes in modalOpen too, so records with equal windows but flags 0 and -1 differ.
    bool operator==(const WorkspaceLayout &) const = default;

private:
    // The index is not checked; the caller keeps it within 0..37, as reading outside the array is
    // undefined.
    static WindowLayout WorkspaceLayout::*memberAt(int index)
    {
        // Row n must point at the member numbered n: entry(6) reads row 6 and yields dslist. The
        // rows share one type, so two exchanged rows would still compile and swap the entries of
        // two windows.
        static constexpr std::array<WindowLayout WorkspaceLayout::*, 38> members {
            &WorkspaceLayout::clist,
            &WorkspaceLayout::mediaPlayer,
            &WorkspaceLayout::MIDIControl,
            &WorkspaceLayout::Comments,
            &WorkspaceLayout::Edit,
            &WorkspaceLayout::wavPlayer,
            &WorkspaceLayout::dslist,
            &WorkspaceLayout::MSC,
            &WorkspaceLayout::hotscene,
            &WorkspaceLayout::network,
            &WorkspaceLayout::timecode,
            &WorkspaceLayout::transport,
            &WorkspaceLayout::CDplayer,
            &WorkspaceLayout::clock,
            &WorkspaceLayout::midiSeq,
            &WorkspaceLayout::playerMixer,
            &WorkspaceLayout::toneGenerator,
            &WorkspaceLayout::seqManager,
            &WorkspaceLayout::seqDiag,
            &WorkspaceLayout::sysCommand,
            &WorkspaceLayout::midiMonitor,
            &WorkspaceLayout::cueTriggerMap,
            &WorkspaceLayout::telnetResponse,
            &WorkspaceLayout::extTrig,
            &WorkspaceLayout::serial,
            &WorkspaceLayout::machineControl,
            &WorkspaceLayout::goButton,
            &WorkspaceLayout::routingMixer,
            &WorkspaceLayout::timeline,
            &WorkspaceLayout::clockTrigger,
            &WorkspaceLayout::timecodeCapture,
            &WorkspaceLayout::mediafiles,
            &WorkspaceLayout::validatemedia,
            &WorkspaceLayout::zoneExplorer,
            &WorkspaceLayout::waveDisplay,
            &WorkspaceLayout::reserved35,
            &WorkspaceLayout::reserved36,
            &WorkspaceLayout::Settings
        };
        return members[std::size_t(index)];
    }
};

} // namespace kvx
