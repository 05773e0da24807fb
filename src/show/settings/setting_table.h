#pragma once
// The value tables of the five settings sections: one row per registry value with its
// type, stored default, saving rule and variable. The readers, savers, defaults writers and
// the tests all work from these rows. UI thread.
#include "show/settings/settings.h"

#include <QString>
#include <functional>
#include <variant>
#include <vector>

namespace kvx::registrycontrols {

enum class SettingsSection { General, Appearance, Network, Audio, Midi };

// "HKEY_CURRENT_USER\Software\QRN Electronics\KVX Show Control\3.5\<section>".
QString sectionKeyPath(SettingsSection section);
QString sectionName(SettingsSection section);

enum class SettingKind {
    Text, // REG_SZ
    Secret, // REG_SZ, stored protected
    Flag, // REG_DWORD 1/0; true exactly when 1
    Int16, // REG_DWORD, sign-extended; -32768..32767
    Int32, // REG_DWORD
    Byte, // REG_DWORD 0..255
    Single, // REG_DWORD whole number
    Tenths, // REG_DWORD: ten times the value, halves to even
};

enum class SettingSave {
    Yes,
    No, // read only; the stored value is left as it is
    AsOne, // always written as 1
    Constant, // always written as the default text (no variable)
};

struct SettingDefault
{
    enum class Kind { None, Number, Text, Today } kind = Kind::None;
    qint64 number = 0; // the stored form (e.g. 45 for a curve of 4.5)
    QString text;
};

using SettingField = std::variant<std::monostate, QString *, qint16 *, qint32 *, quint8 *, float *>;
using SettingAccess = std::function<SettingField(Settings &)>;

struct SettingRow
{
    QString name; // as the reader spells it
    SettingKind kind = SettingKind::Int16;
    SettingDefault def;
    SettingSave save = SettingSave::Yes;
    SettingAccess field; // empty for values without a variable
    QString writeName; // as the saver spells it, when that differs
    QString defaultName; // as the defaults writer spells it, when that differs
    SettingAccess saveField; // saved from another variable, when set
    bool lateTrigger = false; // MIDI triggers 19..26: read only when "noteTrig19" exists
    // A value stores written before it was added do not hold: missing, it reads as its
    // default (not as 0).
    bool defaultWhenMissing = false;

    const QString &nameForSave() const { return writeName.isEmpty() ? name : writeName; }
    const QString &nameForDefaults() const
    {
        return defaultName.isEmpty() ? nameForSave() : defaultName;
    }
};

const std::vector<SettingRow> &settingTable(SettingsSection section);

// The row of `name` (compared without regard to case, against every spelling), or nullptr.
const SettingRow *findSettingRow(SettingsSection section, const QString &name);

} // namespace kvx::registrycontrols
