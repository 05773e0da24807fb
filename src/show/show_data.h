#pragma once
// The open show: every array and record that the show file carries, plus the show's two
// keyed tables. One instance lives for the whole program (showData()); tests and the file
// tools may make their own. Plain data; read and written on the UI thread only.
#include "audio/control/player_entry.h"
#include "audio/mixing/default_routing.h"
#include "audio/mixing/keyword_rule.h"
#include "audio/mixing/routing_group.h"
#include "audio/overview/ds_list_view_settings.h"
#include "audio/setup/bus_mapping.h"
#include "audio/setup/media_file_event.h"
#include "audio/setup/output_device.h"
#include "comms/net_connection.h"
#include "comms/serial_event_slot.h"
#include "comms/serial_favourite.h"
#include "comms/serial_port_settings.h"
#include "cueedit/hot_button.h"
#include "cueedit/hot_button_layout.h"
#include "cuelist/cue_record.h"
#include "media/media_export_settings.h"
#include "media/show_media_settings.h"
#include "midi/events/midi_channel_option.h"
#include "midi/events/midi_device_name_table.h"
#include "midi/events/midi_event.h"
#include "midi/msc/msc_event.h"
#include "midi/ports/midi_cue_trigger.h"
#include "midi/sequences/seq_assignment.h"
#include "midi/sequences/seq_list_entry.h"
#include "midi/sequences/seq_player.h"
#include "midi/sequences/seq_slot.h"
#include "platform/containers/array_2d.h"
#include "shell/workspace_layout.h"
#include "show/player_entry_table.h"
#include "show/show_file_header.h"
#include "show/stored_player_entry.h"
#include "triggers/clock_trigger_entry.h"
#include "triggers/command_event_slot.h"
#include "triggers/trigger_list_entry.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace kvx {

// Audio players a show holds (player 0, the preview player, comes on top).
inline constexpr int kShowPlayers = 64;
// Players the previous format (1380) holds.
inline constexpr int kLegacyPlayers = 32;

// Text that marks a free slot of the serial, command and sequence arrays.
inline constexpr char kEmptySlotMarker[] = "#KVX_EMPTY#";
// File name in player 1's entry that marks a free column of playerEntries.
inline constexpr char kBlankEntryMarker[] = "**BLANK_ENTRY**";

struct ShowData
{
    // --- cues and events (element 0 of each event array is a header element) ----------
    std::vector<CueRecord> cueArray;
    std::vector<int16_t> cueFreeList;
    std::vector<MediaFileEvent> mediaEvents;
    std::vector<int16_t> mediaEventFreeList;
    std::vector<MidiEvent> midiEvents;
    std::vector<int16_t> midiEventFreeList;
    std::vector<MscEvent> mscEventArray;
    std::vector<int16_t> mscEventFreeList;

    // --- hot-cue pages: page 0..5 by button 0..20 ---------------------------------------
    Array2D<HotButton> hotButtons;
    std::vector<QString> hotButtonPageNames;
    HotButtonLayout hotButtonLayout;
    int16_t hotPage = 1;
    int16_t hotButtonIndex = 0;

    // --- sequences: seqAssignments is sequence player 0..seqPlayerCount by row ----------
    Array2D<SeqAssignment> seqAssignments;
    std::vector<SeqPlayer> seqPlayers;
    std::vector<SeqListEntry> sequenceList;
    std::vector<SeqSlot> sequenceMemory;
    std::vector<int16_t> seqAssignFreeList;

    // --- triggers and system commands ----------------------------------------------------
    std::vector<MidiCueTrigger> midiCueTriggers; // 0..129
    std::vector<ClockTriggerEntry> clockTriggerArray;
    std::vector<TriggerListEntry> triggerList1;
    std::vector<TriggerListEntry> triggerList2;
    std::vector<TriggerListEntry> triggerList3;
    std::vector<TriggerListEntry> triggerList4;
    std::vector<int16_t> triggerListMarkers; // 0..4, 1..4 used
    std::vector<CommandEventSlot> commandEventArray;
    QMap<QString, int16_t> timecodeTable; // "hhmmssff" -> cue index
    QStringList actDictionary; // act names in use, in the order added

    // --- serial and network ---------------------------------------------------------------
    std::vector<SerialEventSlot> serialEventArray;
    std::vector<SerialPortSettings> serialPortTable; // 0..3
    std::vector<NetConnection> netConnectionTable; // 0..7 telnet, 8..15 UDP
    std::vector<QString> serialRecentMessages;
    std::vector<SerialFavourite> serialFavourites;

    // --- MIDI settings that travel with the show --------------------------------------------
    std::vector<QString> midiChannelNamesA; // 0..16, 1..16 used
    std::vector<QString> midiChannelNamesB;
    MidiDeviceNameTable midiDeviceNames;
    std::vector<MidiChannelOption> midiChannelOptions; // 0..15
    int16_t midiPortASetting = 0;
    int16_t midiPortBSetting = 0;
    int16_t midiReservedA = 0; // stored after the two port settings; kept as read
    int16_t midiReservedB = 0;
    int16_t cueListenChannel = 0;
    Array2D<QString> keyZoneNamesA; // channel 0..16 by note 0..127
    Array2D<QString> keyZoneNamesB;
    std::vector<MidiEvent> midiFavourites;

    // --- audio: devices, routing, player entries ---------------------------------------------
    std::vector<OutputDevice> outputDevices;
    std::vector<BusMapping> busMap;
    std::vector<RoutingGroup> routingGroups;
    std::vector<DefaultRouting> defaultRouting; // players 0..64
    std::vector<QString> playerNames; // 0..64, 1..64 used
    std::vector<KeywordRule> keywordRules;
    PlayerEntryTable playerEntries; // player 0..64 by column 0..n
    std::vector<StoredPlayerEntry> storedPlayerEntries = std::vector<StoredPlayerEntry>(1);

    // --- views and media settings ---------------------------------------------------------
    WorkspaceLayout workspaceLayout;
    DsListViewSettings dsListViewSettings;
    ShowMediaSettings showMediaSettings;
    MediaExportSettings mediaExportSettings;
    QString mediaLocation;
    int16_t formatQuestionAsked = 0;
    int16_t rateQuestionAsked = 0;
    int16_t dropImportOpened = 0;
    int16_t importHideDialog = 0;

    // --- file identity -----------------------------------------------------------------------
    QString showSignature;
    int16_t showFormatNumber = 0;
    ShowFileHeader showFileHeader;
    float showStoredValue = 10.0f;
    int16_t playerSlots = 64;
    int16_t maxPlayers = 64;
    int16_t seqPlayerCount = 4;
    int16_t showSavedOnce = 0;

    bool operator==(const ShowData &) const = default;
};

// The show that is open in the program.
ShowData &showData();

} // namespace kvx
