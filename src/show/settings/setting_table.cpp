/*
 * Describes, row by row, how the values of the five settings sections are named in the store,
 * typed, defaulted and saved. A row ties a stored name to an accessor that returns a pointer into
 * the Settings object it is given, so reading, filling in defaults and saving can walk the same
 * table without code per setting. The tables are built together on the first call of
 * settingTable() and then stay unchanged for the run. sectionKeyPath() says where a section lives
 * in the store, and findSettingRow() finds a row again by its spelling.
 */
#include "show/settings/setting_table.h"

#include "platform/registry/registry_store.h"

namespace kvx::registrycontrols {

namespace {

using K = SettingKind;
using S = SettingSave;

// The number is in stored form, not in the variable's units: 45 on a Tenths row becomes 4.5 in
// memory. It must fit the row's kind, because putDefault() ignores a refusal by putNumber() and
// the variable would then keep its old value.
SettingDefault num(qint64 n)
{
    return { SettingDefault::Kind::Number, n, {} };
}
// Takes Latin-1 bytes, so a literal with characters outside that set would come out as different
// characters.
SettingDefault text(const char *t)
{
    return { SettingDefault::Kind::Text, 0, QString::fromLatin1(t) };
}
const SettingDefault none {};
// Holds no date itself: the current day is formatted in the system's short format when the section
// is created, and written as text.
const SettingDefault today { SettingDefault::Kind::Today, 0, {} };

// Makes an accessor for a fixed member, such as general.goDebounce. The member's type decides
// which pointer the SettingField holds, and readers and savers pick the pointer type by the row's
// kind. A mismatch, such as K::Int32 on a qint16 member, still compiles but makes std::get throw
// when the row is used. The lambda captures nothing, so array elements chosen by a loop index need
// a lambda of their own.
#define KVX_FIELD(expr)                                                                            \
    [](Settings &s) -> SettingField {                                                              \
        return &s.expr;                                                                            \
    }

// A row may have an empty accessor; reading and filling in defaults then skip it. Such a row must
// not keep the default S::Yes, because putSection() calls the accessor for those rows.
SettingRow row(const char *name, K kind, SettingDefault def, SettingAccess field, S save = S::Yes)
{
    SettingRow r;
    r.name = QString::fromLatin1(name);
    r.kind = kind;
    r.def = std::move(def);
    r.save = save;
    r.field = std::move(field);
    return r;
}

// Gives a row other spellings for saving and for creating defaults, while reading keeps using the
// row's own name. Passing nullptr leaves that spelling empty, which findSettingRow() takes as not
// set.
SettingRow spelled(SettingRow r, const char *writeName, const char *defaultName = nullptr)
{
    if (writeName)
        r.writeName = QString::fromLatin1(writeName);
    if (defaultName)
        r.defaultName = QString::fromLatin1(defaultName);
    return r;
}

// Row order is the order in which values are written to the store, so the numbered rows are added
// between the fixed groups rather than at the end.
std::vector<SettingRow> generalTable()
{
    // Neither of these rows has a variable behind it. The version is written again as this
    // constant at every save of the section, whereas the date is written just once, when the
    // section is created, and later saves leave it alone.
    std::vector<SettingRow> t {
        row("installedSoftwareVersion", K::Text, text("3.5.0"), {}, S::Constant),
        row("installedSoftwareDate", K::Text, today, {}, S::No),
    };
    // The stored names and the array index both count from 1, so recent1 goes to element 1 and
    // element 0 has no row.
    for (int i = 1; i <= 4; ++i) {
        // The index is captured by value because the accessor outlives the loop. The printable
        // name is a temporary, which is fine here since row() copies it into a QString before the
        // statement ends.
        t.push_back(row(qPrintable(QStringLiteral("recent%1").arg(i)), K::Text, text(""),
                        [i](Settings &s) -> SettingField { return &s.general.recent[i]; }));
    }
    // Flag defaults are given as stored, 0 or 1, but are held in memory as 0 or -1: showNextCue
    // starts as 1, is read as -1 and is saved as 1 again. A stored number other than 1 reads as
    // off. A flag marked S::No, like allowBackup, is read but not written back by a save.
    const std::vector<SettingRow> rest {
        row("recentopen", K::Flag, num(0), KVX_FIELD(general.recentopen)),
        row("systemLock", K::Secret, text(""), KVX_FIELD(general.lockPasscode)),
        row("optionsCueGrid", K::Flag, num(0), KVX_FIELD(general.optionsCueGrid)),
        row("optionsAudioSearch", K::Flag, num(0), KVX_FIELD(general.optionsAudioSearch)),
        row("optionsCueStop", K::Flag, num(0), KVX_FIELD(general.optionsCueStop)),
        spelled(row("optionsLoadStartup", K::Flag, num(1), KVX_FIELD(general.optionsLoadStartup)),
                "optionsLoadStartUp"),
        row("optionsHoldShift", K::Flag, num(1), KVX_FIELD(general.optionsHoldShift)),
        row("optionsLoadSpace", K::Flag, num(1), KVX_FIELD(general.optionsLoadSpace)),
        row("optionsForcePlayer", K::Flag, num(0), KVX_FIELD(general.optionsForcePlayer)),
        row("expandedView", K::Flag, num(0), KVX_FIELD(general.expandedView)),
        row("dsUseProgress", K::Flag, num(1), KVX_FIELD(general.dsUseProgress)),
        row("dsUseCountdown", K::Flag, num(0), KVX_FIELD(general.dsUseCountdown)),
        row("joyControl", K::Flag, num(0), KVX_FIELD(general.joyControl)),
        row("joyControlEx", K::Flag, num(0), KVX_FIELD(general.joyControlEx)),
        row("cancelGo", K::Flag, num(0), KVX_FIELD(general.cancelGo)),
        row("cancelAuto", K::Flag, num(0), KVX_FIELD(general.cancelAuto)),
        row("fireNext", K::Flag, num(0), KVX_FIELD(general.fireNext)),
        row("showNextCue", K::Flag, num(1), KVX_FIELD(general.showNextCue)),
        row("showBoldExpanded", K::Flag, num(0), KVX_FIELD(general.showBoldExpanded)),
        row("allowBackup", K::Flag, num(0), KVX_FIELD(general.allowBackup), S::No),
        row("smoothStop", K::Flag, num(0), KVX_FIELD(general.smoothStop)),
        row("showLinkTime", K::Flag, num(0), KVX_FIELD(general.showLinkTime)),
        row("mixerPlayerLink", K::Flag, num(1), KVX_FIELD(general.mixerPlayerLink)),
        row("use2kTheme", K::Flag, num(0), KVX_FIELD(general.use2kTheme)),
        row("disableSpacebar", K::Flag, num(0), KVX_FIELD(general.disableSpacebar)),
        row("allowMultipleInstances", K::Flag, num(0), KVX_FIELD(general.allowMultipleInstances)),
        row("linkJumped", K::Flag, num(0), KVX_FIELD(general.linkJumped)),
        row("hotsceneCaseSense", K::Flag, num(0), KVX_FIELD(general.hotsceneCaseSense)),
        row("hotsceneShowLast", K::Flag, num(0), KVX_FIELD(general.hotsceneShowLast)),
        row("useDefaultTemplate", K::Flag, num(1), KVX_FIELD(general.useDefaultTemplate)),
        row("startMinimised", K::Flag, num(0), KVX_FIELD(general.startMinimised)),
    };
    t.insert(t.end(), rest.begin(), rest.end());
    // Element 0 only pads the array so that it can be indexed by button number: button 4 gets 4,
    // and buttons 5 to 8 get 0.
    static const int buttonDefaults[] = { 0, 1, 2, 3, 4, 0, 0, 0, 0 };
    for (int i = 1; i <= 8; ++i) {
        t.push_back(row(qPrintable(QStringLiteral("button%1").arg(i)), K::Int16,
                        num(buttonDefaults[i]),
                        [i](Settings &s) -> SettingField { return &s.general.button[i]; }));
    }
    const std::vector<SettingRow> tail {
        row("goDebounce", K::Int16, num(200), KVX_FIELD(general.goDebounce)),
        row("joyAxisThreshold", K::Int32, num(17000), KVX_FIELD(general.joyAxisThreshold)),
        row("softwareSync", K::Flag, none, KVX_FIELD(general.softwareSync)),
        row("useKeyboardControl", K::Flag, num(1), KVX_FIELD(general.useKeyboardControl)),
        row("telnetEcho", K::Flag, num(1), KVX_FIELD(general.telnetEcho)),
        row("showTL", K::Flag, num(0), KVX_FIELD(general.showTL)),
        row("gameScanRate", K::Int16, num(50), KVX_FIELD(general.gameScanRate)),
    };
    t.insert(t.end(), tail.begin(), tail.end());
    return t;
}

// Colours are Int32 because they do not fit 16 bits: 0xFFFFFF is 16777215, while a qint16 ends at
// 32767.
std::vector<SettingRow> appearanceTable()
{
    // Two rows here do not save their variable. modernGuiRun is created as 0 but stored as 1 by
    // any save of the section, so the next reading finds it on; altBackColour is read, and a save
    // leaves the stored value as it is. The defaults of hotCueMode and hotCuePage must stay within
    // the ranges applyCorrections() accepts, 1 to 2 and 1 to 5, or they would be reset to 1 after
    // each reading.
    return {
        row("cuelistfont", K::Text, text("Arial"), KVX_FIELD(appearance.cuelistfont)),
        row("messagefont", K::Text, text("Arial"), KVX_FIELD(appearance.messagefont)),
        row("notepadfont", K::Text, text("Arial Rounded MT Bold"),
            KVX_FIELD(appearance.notepadfont)),
        row("cuelistsize", K::Int32, num(14), KVX_FIELD(appearance.cuelistsize)),
        row("messagesize", K::Int32, num(14), KVX_FIELD(appearance.messagesize)),
        row("notepadsize", K::Int32, num(12), KVX_FIELD(appearance.notepadsize)),
        row("cuelistbold", K::Flag, num(0), KVX_FIELD(appearance.cuelistbold)),
        row("cuelistitalic", K::Flag, num(0), KVX_FIELD(appearance.cuelistitalic)),
        row("messagebold", K::Flag, num(0), KVX_FIELD(appearance.messagebold)),
        row("messageitalic", K::Flag, num(0), KVX_FIELD(appearance.messageitalic)),
        row("notepadbold", K::Flag, num(0), KVX_FIELD(appearance.notepadbold)),
        row("notepaditalic", K::Flag, num(0), KVX_FIELD(appearance.notepaditalic)),
        row("cuelistBackground", K::Int32, num(0xFFFFFF), KVX_FIELD(appearance.cuelistBackground)),
        row("notesBackground", K::Int32, num(0xC0FFFF), KVX_FIELD(appearance.notesBackground)),
        row("colCue", K::Int16, num(1), KVX_FIELD(appearance.colCue)),
        row("colLink", K::Int16, num(1), KVX_FIELD(appearance.colLink)),
        row("colTime", K::Int16, num(1), KVX_FIELD(appearance.colTime)),
        row("colPage", K::Int16, num(0), KVX_FIELD(appearance.colPage)),
        row("colMem", K::Int16, num(0), KVX_FIELD(appearance.colMem)),
        spelled(row("showsyslevel", K::Flag, num(0), KVX_FIELD(appearance.showsyslevel)),
                "showSysLevel"),
        spelled(row("sysLeveltop", K::Int32, num(0), KVX_FIELD(appearance.sysLeveltop)),
                "sysLevelTop"),
        row("sysLevelLeft", K::Int32, num(0), KVX_FIELD(appearance.sysLevelLeft)),
        row("telnetTop", K::Int16, num(0), KVX_FIELD(appearance.telnetTop)),
        row("telnetLeft", K::Int16, num(0), KVX_FIELD(appearance.telnetLeft)),
        row("telnetWidth", K::Int16, num(0), KVX_FIELD(appearance.telnetWidth)),
        row("telnetHeight", K::Int16, num(0), KVX_FIELD(appearance.telnetHeight)),
        row("telnetShowName", K::Flag, num(1), KVX_FIELD(appearance.telnetShowName)),
        row("timelineColourTheme", K::Int16, num(0), KVX_FIELD(appearance.timelineColourTheme)),
        row("darkTheme", K::Flag, num(1), KVX_FIELD(appearance.darkTheme)),
        row("modernGuiRun", K::Flag, num(0), KVX_FIELD(appearance.modernGuiRun), S::AsOne),
        row("mixerNarrowMode", K::Flag, num(0), KVX_FIELD(appearance.mixerNarrowMode)),
        row("hotCueMode", K::Int16, num(1), KVX_FIELD(appearance.hotCueMode)),
        row("hotCuePage", K::Int16, num(1), KVX_FIELD(appearance.hotCuePage)),
        row("hotCueVertical", K::Flag, num(1), KVX_FIELD(appearance.hotCueVertical)),
        row("extendedTimelineMultiplier", K::Int32, num(15),
            KVX_FIELD(appearance.extendedTimelineMultiplier)),
        row("showTelnet", K::Flag, num(0), KVX_FIELD(appearance.showTelnet)),
        row("altBackColour", K::Int32, num(0x3B2E20), KVX_FIELD(appearance.altBackColour), S::No),
        row("mainWindowLeft", K::Int32, num(0), KVX_FIELD(appearance.mainWindowLeft)),
        row("mainWindowTop", K::Int32, num(0), KVX_FIELD(appearance.mainWindowTop)),
        row("mainWindowWidth", K::Int32, num(0), KVX_FIELD(appearance.mainWindowWidth)),
        row("mainWindowHeight", K::Int32, num(0), KVX_FIELD(appearance.mainWindowHeight)),
        row("mainWindowMaximised", K::Flag, num(0), KVX_FIELD(appearance.mainWindowMaximised)),
    };
}

// The OSC ports are Int32 since 51000 is beyond a qint16. The other two ports are Int16, so a
// stored netport of 40000 is refused on reading, reported and replaced by 680.
std::vector<SettingRow> networkTable()
{
    // A Secret row goes through the SecretBox on reading and saving. Changing such a row to Text
    // would read the protected form as if it were the value and save the value in clear.
    return {
        row("netport", K::Int16, num(680), KVX_FIELD(network.netport)),
        row("remotePort", K::Int16, num(690), KVX_FIELD(network.remotePort)),
        row("remotePingInterval", K::Int16, num(15), KVX_FIELD(network.remotePingInterval)),
        row("remotePingTimeout", K::Int16, num(10), KVX_FIELD(network.remotePingTimeout)),
        row("oscPort", K::Int32, num(51000), KVX_FIELD(network.oscPort)),
        row("oscPortResponse", K::Int32, num(51001), KVX_FIELD(network.oscPortResponse)),
        row("netfiltercall", K::Flag, num(1), KVX_FIELD(network.netfiltercall)),
        row("netfiltercue", K::Flag, num(1), KVX_FIELD(network.netfiltercue)),
        row("netfiltermessage", K::Flag, num(1), KVX_FIELD(network.netfiltermessage)),
        row("netfilterTList", K::Flag, num(1), KVX_FIELD(network.netfilterTList)),
        row("netfilterupdate", K::Flag, num(1), KVX_FIELD(network.netfilterupdate)),
        row("nonet", K::Flag, num(1), KVX_FIELD(network.nonet)),
        row("netmaster", K::Flag, num(0), KVX_FIELD(network.netmaster)),
        row("highPriority", K::Flag, num(0), KVX_FIELD(network.highPriority)),
        row("remoteEnable", K::Flag, num(0), KVX_FIELD(network.remoteEnable)),
        row("remotePingEnable", K::Flag, num(1), KVX_FIELD(network.remotePingEnable)),
        row("oscEnable", K::Flag, num(0), KVX_FIELD(network.oscEnable)),
        row("oscFullMixerControl", K::Flag, num(0), KVX_FIELD(network.oscFullMixerControl)),
        row("oscAutoDestinationIp", K::Flag, num(1), KVX_FIELD(network.oscAutoDestinationIp)),
        row("oscAllowResponse", K::Flag, num(0), KVX_FIELD(network.oscAllowResponse)),
        row("remotePassword", K::Secret, text(""), KVX_FIELD(network.remotePassword)),
        row("oscDestinationIp", K::Text, none, KVX_FIELD(network.oscDestinationIp)),
        row("oscListenAddress", K::Text, text(""), KVX_FIELD(network.oscListenAddress)),
        row("netListenAddress", K::Text, text(""), KVX_FIELD(network.netListenAddress)),
        row("remoteListenAddress", K::Text, text(""), KVX_FIELD(network.remoteListenAddress)),
        row("masterAddress", K::Text, text(""), KVX_FIELD(network.masterAddress)),
        row("remoteAddress", K::Text, text(""), KVX_FIELD(network.remoteAddress)),
    };
}

// Single rows are stored as whole numbers, halves going to even, so a defaultFadeTime of 2.5 is
// saved as 2 and loses its fraction. Tenths rows keep one decimal: an xFadeCurve of 4.5 is saved
// as 45. Negative defaults survive the unsigned store value, because reading casts it back to
// qint32: -12 is stored as 4294967284 and read as -12.
std::vector<SettingRow> audioTable()
{
    std::vector<SettingRow> t {
        row("systemLevel", K::Tenths, num(0), KVX_FIELD(audio.systemLevelDb)),
        row("systemMuted", K::Flag, num(0), KVX_FIELD(audio.systemMuted)),
        row("defaultPlayerLevel", K::Single, num(-12), KVX_FIELD(audio.defaultPlayerLevel)),
        row("defaultFadeTime", K::Single, num(5), KVX_FIELD(audio.defaultFadeTime)),
        row("defaultMixerFadeCueTime", K::Single, num(5), KVX_FIELD(audio.defaultMixerFadeCueTime)),
        row("xFadeCurve", K::Tenths, num(45), KVX_FIELD(audio.xFadeCurve)),
        row("sampleRate", K::Single, num(44100), KVX_FIELD(audio.sampleRate)),
        row("bufferSize", K::Int16, num(2), KVX_FIELD(audio.bufferSize)),
        row("driverType", K::Int16, num(0), KVX_FIELD(audio.driverType)),
        row("asioDevice", K::Int16, num(1), KVX_FIELD(audio.asioDevice)),
        row("asioBufferSize", K::Int16, num(3), KVX_FIELD(audio.asioBufferSize)),
        row("asioFileBuffer", K::Int16, num(3), KVX_FIELD(audio.asioFileBuffer)),
        row("asioMultipleThread", K::Flag, num(0), KVX_FIELD(audio.asioMultipleThread)),
        row("guiStatsRefresh", K::Int16, num(4), KVX_FIELD(audio.guiStatsRefresh)),
        row("cancelLoopMode", K::Int16, num(0), KVX_FIELD(audio.cancelLoopMode)),
        row("usePlayerNames", K::Flag, num(1), KVX_FIELD(audio.usePlayerNames)),
        row("defaultFreeSync", K::Flag, num(0), KVX_FIELD(audio.defaultFreeSync)),
        row("useSync", K::Flag, num(1), KVX_FIELD(audio.useSync)),
        row("wavCheckSampleRate", K::Flag, num(1), KVX_FIELD(audio.wavCheckSampleRate)),
        row("copyBeforeExternal", K::Flag, num(0), KVX_FIELD(audio.copyBeforeExternal)),
        row("freeLater", K::Flag, num(0), KVX_FIELD(audio.freeLater)),
        row("enableLoop2", K::Flag, num(0), KVX_FIELD(audio.enableLoop2)),
        row("externalEditorPath", K::Text, text(""), KVX_FIELD(audio.externalEditorPath)),
        row("newShowOutput", K::Text, text(""), KVX_FIELD(audio.newShowOutput)),
        row("loopMemoryMB", K::Int16, num(256), KVX_FIELD(audio.loopMemoryMB)),
    };
    // Reading fills sampleRate and bufferSize, but saving takes the values in use, so a change to
    // sampleRate alone does not reach the store once activeSampleRate is set. The indexes are
    // positions in the list above: 6 is sampleRate and 7 is bufferSize. A row inserted before them
    // shifts both, and xFadeCurve would then be saved from the sample rate, 44100 becoming 441000.
    t[6].saveField = KVX_FIELD(audio.activeSampleRate);
    t[7].saveField = KVX_FIELD(audio.activeBufferSize);
    // An existing section may lack loopMemoryMB; this makes reading use 256 then, instead of
    // whatever a read of a missing value returns. The other audio rows are read directly even when
    // their value is absent.
    for (SettingRow &r : t)
        r.defaultWhenMissing = r.name == QLatin1String("loopMemoryMB");
    return t;
}

// The trigger arrays are indexed from 1 up to and including triggerCount, so they need one element
// more than that count. A trigger's default of -1 is stored as 4294967295 and comes back as -1
// through the cast to qint32.
std::vector<SettingRow> midiTable()
{
    std::vector<SettingRow> t;
    for (const char *prefix : { "noteTrig", "pcTrig" }) {
        // Tells the two prefixes apart by their first letter, so a third prefix would need more
        // than this test.
        const bool note = prefix[0] == 'n';
        for (int i = 1; i <= MidiSettings::triggerCount; ++i) {
            // Both i and note are captured by value, since the accessor is called long after these
            // loop variables are gone.
            SettingRow r = row(qPrintable(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i)),
                               K::Int16, num(-1), [i, note](Settings &s) -> SettingField {
                                   return note ? &s.midi.noteTrig[i] : &s.midi.pcTrig[i];
                               });
            // When noteTrig19 is absent from an existing MIDI section, the reader sets these rows
            // to -1 without looking them up. That single value decides for the pcTrig rows too, so
            // a stored pcTrig19 is ignored if noteTrig19 is missing.
            r.lateTrigger = i >= 19;
            t.push_back(std::move(r));
        }
    }
    // mixerPort is the one Byte row here: a stored value outside 0 to 255 is refused and its
    // default 1 is used. The default of midiGoDebounce is created under a spelling that differs
    // only in letter case from the one read, so finding it again relies on the store matching
    // names without regard to case.
    const std::vector<SettingRow> rest {
        row("systemPC0", K::Int16, num(1), KVX_FIELD(midi.systemPC0)),
        row("cuePC0", K::Int16, num(1), KVX_FIELD(midi.cuePC0)),
        row("mixerPC", K::Int16, num(16), KVX_FIELD(midi.mixerPC)),
        row("mixerPort", K::Byte, num(1), KVX_FIELD(midi.mixerPort)),
        spelled(row("midiGoDebounce", K::Int16, num(200), KVX_FIELD(midi.midiGoDebounce)), nullptr,
                "midiGodebounce"),
        row("midiThru", K::Int16, num(0), KVX_FIELD(midi.midiThru)),
        row("mscID", K::Int16, num(0), KVX_FIELD(midi.mscID)),
        row("useMixerConversion", K::Int16, num(0), KVX_FIELD(midi.useMixerConversion)),
        row("cueControlInPort", K::Int16, num(0), KVX_FIELD(midi.cueControlInPort)),
        row("mtcInPort", K::Int16, num(0), KVX_FIELD(midi.mtcInPort)),
        row("mixerControlInPort", K::Int16, num(0), KVX_FIELD(midi.mixerControlInPort)),
        row("mixerControlOutPort", K::Int16, num(0), KVX_FIELD(midi.mixerControlOutPort)),
        row("mixerControllerType", K::Int16, num(0), KVX_FIELD(midi.mixerControllerType)),
        row("sendCC", K::Flag, num(0), KVX_FIELD(midi.sendCC)),
        row("stopMMC", K::Flag, num(0), KVX_FIELD(midi.stopMMC)),
        row("mixerSendFader", K::Flag, num(1), KVX_FIELD(midi.mixerSendFader)),
        row("mixerSendPan", K::Flag, num(1), KVX_FIELD(midi.mixerSendPan)),
        row("mixerSendMute", K::Flag, num(1), KVX_FIELD(midi.mixerSendMute)),
        row("mixerSendSolo", K::Flag, num(1), KVX_FIELD(midi.mixerSendSolo)),
        row("mixerUseAllInputs", K::Flag, num(0), KVX_FIELD(midi.mixerUseAllInputs)),
        row("mixerUsePortAOutputs", K::Flag, num(0), KVX_FIELD(midi.mixerUsePortAOutputs)),
        // Saved as well, so that the operator's choice outlasts the run.
        row("useDebounceTrigger", K::Flag, num(1), KVX_FIELD(midi.useDebounceTrigger)),
    };
    t.insert(t.end(), rest.begin(), rest.end());
    return t;
}

#undef KVX_FIELD

} // namespace

// The text is part of the section's key path as well as of problem reports. Rewording a name
// therefore moves the section: values under the old key are no longer found, and the next reading
// creates the new key with defaults.
QString sectionName(SettingsSection section)
{
    switch (section) {
    case SettingsSection::General:
        return QStringLiteral("General");
    case SettingsSection::Appearance:
        return QStringLiteral("Appearance");
    case SettingsSection::Network:
        return QStringLiteral("Network");
    case SettingsSection::Audio:
        return QStringLiteral("Audio");
    case SettingsSection::Midi:
        return QStringLiteral("MIDI");
    }
    // Reached only for a value that is not one of the enumerators above.
    return {};
}

// For the MIDI section the path ends in 3.5\MIDI. This 3.5 is separate from the version constant
// in the General table, and changing it makes all five sections start again from their defaults.
QString sectionKeyPath(SettingsSection section)
{
    return registry::currentUserKey(
        QStringLiteral("Software\\QRN Electronics\\KVX Show Control\\3.5\\")
        + sectionName(section));
}

// The returned reference, and pointers to its rows, stay valid until the program's static objects
// are destroyed.
const std::vector<SettingRow> &settingTable(SettingsSection section)
{
    // The order must follow the numeric values of SettingsSection, since the section is used
    // directly as the index. A new section needs its table here at the matching position, as well
    // as a name in sectionName() and an entry in the list that the start and the exit walk.
    static const std::vector<SettingRow> tables[] = {
        generalTable(), appearanceTable(), networkTable(), audioTable(), midiTable(),
    };
    // There is no range check, so the caller must pass one of the enumerators.
    return tables[int(section)];
}

// Accepts any of a row's spellings in any letter case, so both midiGoDebounce and midiGodebounce
// lead to the same row. The first match in table order wins. The result points into the shared
// table and is not to be deleted; it is nullptr when nothing matches.
const SettingRow *findSettingRow(SettingsSection section, const QString &name)
{
    for (const SettingRow &r : settingTable(section)) {
        for (const QString *n : { &r.name, &r.writeName, &r.defaultName }) {
            // Unset spellings are skipped, otherwise an empty name would match the first row that
            // lacks one of them.
            if (!n->isEmpty() && n->compare(name, Qt::CaseInsensitive) == 0)
                return &r;
        }
    }
    return nullptr;
}

} // namespace kvx::registrycontrols
