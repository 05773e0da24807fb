#include "show/settings/registry_controls.h"

#include "platform/registry/registry_key.h"
#include "platform/registry/registry_report.h"
#include "platform/registry/secret_box.h"
#include "platform/registry/settings_path.h"
#include "platform/ui/prompter.h"

#include <QDate>
#include <QLocale>

#include <cmath>
#include <limits>

namespace kvx::registrycontrols {

namespace {

using registry::RegistryKey;
using registry::RegistryStore;

// Puts a stored number into the row's variable; false when it does not fit the variable.
bool putNumber(const SettingRow &r, Settings &s, qint32 n)
{
    const SettingField f = r.field(s);
    switch (r.kind) {
    case SettingKind::Flag:
        *std::get<qint16 *>(f) = n == 1 ? -1 : 0;
        return true;
    case SettingKind::Int16:
        if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
            return false;
        *std::get<qint16 *>(f) = qint16(n);
        return true;
    case SettingKind::Int32:
        *std::get<qint32 *>(f) = n;
        return true;
    case SettingKind::Byte:
        if (n < 0 || n > 255)
            return false;
        *std::get<quint8 *>(f) = quint8(n);
        return true;
    case SettingKind::Single:
        *std::get<float *>(f) = float(n);
        return true;
    case SettingKind::Tenths:
        *std::get<float *>(f) = float(double(n) / 10.0);
        return true;
    case SettingKind::Text:
    case SettingKind::Secret:
        break;
    }
    return false;
}

void putDefault(const SettingRow &r, Settings &s)
{
    if (r.kind == SettingKind::Text || r.kind == SettingKind::Secret)
        *std::get<QString *>(r.field(s)) = r.def.text;
    else
        putNumber(r, s, qint32(r.def.number));
}

// Nearest whole number, halves to even, held within 32 bits.
qint32 storedWhole(double v)
{
    if (std::isnan(v))
        return 0;
    const double n = std::nearbyint(v);
    if (n <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    if (n >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return qint32(n);
}

quint32 storedNumber(const SettingRow &r, Settings &s)
{
    const SettingField f = r.saveField ? r.saveField(s) : r.field(s);
    switch (r.kind) {
    case SettingKind::Flag:
        return *std::get<qint16 *>(f) != 0 ? 1 : 0;
    case SettingKind::Int16:
        return quint32(qint32(*std::get<qint16 *>(f)));
    case SettingKind::Int32:
        return quint32(*std::get<qint32 *>(f));
    case SettingKind::Byte:
        return *std::get<quint8 *>(f);
    case SettingKind::Single:
        return quint32(storedWhole(*std::get<float *>(f)));
    case SettingKind::Tenths:
        return quint32(storedWhole(double(*std::get<float *>(f)) * 10.0));
    case SettingKind::Text:
    case SettingKind::Secret:
        break;
    }
    return 0;
}

void applyCorrections(SettingsSection section, Settings &s)
{
    if (section == SettingsSection::Appearance) {
        AppearanceSettings &a = s.appearance;
        for (QString *font : { &a.cuelistfont, &a.messagefont, &a.notepadfont }) {
            if (font->isEmpty())
                *font = QStringLiteral("Arial");
        }
        if (a.hotCuePage < 1 || a.hotCuePage > 5)
            a.hotCuePage = 1;
        if (a.hotCueMode < 1 || a.hotCueMode > 2)
            a.hotCueMode = 1;
    } else if (section == SettingsSection::Audio) {
        AudioSettings &a = s.audio;
        a.enableLoop2 = 0;
        // Until the engine has started, the values in use are the stored ones, so a save
        // before then keeps them instead of writing zeros.
        if (a.activeSampleRate == 0)
            a.activeSampleRate = a.sampleRate;
        if (a.activeBufferSize == 0)
            a.activeBufferSize = a.bufferSize;
    }
}

void fillDefaults(SettingsSection section, Settings &s)
{
    for (const SettingRow &r : settingTable(section)) {
        if (r.field)
            putDefault(r, s);
    }
    applyCorrections(section, s);
}

void writeDefaultsIfMissing(SettingsSection section)
{
    RegistryStore store(registry::settingsFilePath());
    if (!store.load())
        return;
    if (store.keyExists(sectionKeyPath(section)))
        return;
    RegistryKey key = RegistryKey::create(store, sectionKeyPath(section));
    for (const SettingRow &r : settingTable(section)) {
        const QString &name = r.nameForDefaults();
        switch (r.def.kind) {
        case SettingDefault::Kind::None:
            break;
        case SettingDefault::Kind::Number:
            key.setDword(name, quint32(qint32(r.def.number)));
            break;
        case SettingDefault::Kind::Text:
            key.setString(name, r.def.text);
            break;
        case SettingDefault::Kind::Today:
            key.setString(name,
                          QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
            break;
        }
    }
    store.save();
}

void readSection(SettingsSection section, bool mayWriteDefaults)
{
    Settings &s = settings();
    RegistryStore store(registry::settingsFilePath());
    if (!store.load()) {
        // An unreadable store is neither overwritten nor read: run on the defaults.
        fillDefaults(section, s);
        return;
    }
    const RegistryKey key = RegistryKey::open(store, sectionKeyPath(section));
    if (!key.isOpen()) {
        if (mayWriteDefaults) {
            writeDefaultsIfMissing(section);
            readSection(section, false);
        } else {
            // The section could not be created (the store cannot be written): run on the
            // defaults; the store has reported why.
            fillDefaults(section, s);
        }
        return;
    }

    const registry::SecretBox secrets(registry::secretKeyFilePath(store.filePath()));
    const bool lateTriggers = section != SettingsSection::Midi
        || registry::regValueExists(key, QStringLiteral("noteTrig19"));
    QStringList problems;
    for (const SettingRow &r : settingTable(section)) {
        if (!r.field)
            continue;
        if (r.lateTrigger && !lateTriggers) {
            putNumber(r, s, -1); // a store from the time of 18 triggers
            continue;
        }
        switch (r.kind) {
        case SettingKind::Text:
            *std::get<QString *>(r.field(s)) = registry::regReadString(key, r.name);
            break;
        case SettingKind::Secret: {
            const auto opened = secrets.unprotect(registry::regReadString(key, r.name));
            if (opened.status == registry::SecretBox::Status::Damaged)
                problems
                    << QStringLiteral("\"%1\" could not be unlocked and is left empty").arg(r.name);
            *std::get<QString *>(r.field(s)) = opened.secret;
            break;
        }
        default: {
            const qint32 n = qint32(registry::regReadDword(key, r.name));
            if (!putNumber(r, s, n)) {
                putDefault(r, s);
                problems << QStringLiteral("\"%1\" held %2, out of range; its default %3 is used")
                                .arg(r.name)
                                .arg(n)
                                .arg(r.def.number);
            }
        }
        }
    }
    applyCorrections(section, s);
    if (!problems.isEmpty()) {
        registry::report(QStringLiteral("Settings (%1): %2.")
                             .arg(sectionName(section), problems.join(QStringLiteral("; "))));
    }
}

} // namespace

void readSettings(SettingsSection section)
{
    readSection(section, true);
}

void writeDefaultSettings(SettingsSection section)
{
    writeDefaultsIfMissing(section);
    readSection(section, false);
}

bool saveSettings(SettingsSection section)
{
    Settings &s = settings();
    RegistryStore store(registry::settingsFilePath());
    // An unreadable store is not overwritten: that would lose the other sections.
    if (!store.load())
        return false;
    RegistryKey key = RegistryKey::create(store, sectionKeyPath(section));
    if (!key.isOpen())
        return false;
    const registry::SecretBox secrets(registry::secretKeyFilePath(store.filePath()));
    for (const SettingRow &r : settingTable(section)) {
        const QString &name = r.nameForSave();
        switch (r.save) {
        case SettingSave::No:
            continue;
        case SettingSave::Constant:
            key.setString(name, r.def.text);
            continue;
        case SettingSave::AsOne:
            key.setDword(name, 1);
            continue;
        case SettingSave::Yes:
            break;
        }
        if (r.kind == SettingKind::Text) {
            key.setString(name, *std::get<QString *>(r.field(s)));
        } else if (r.kind == SettingKind::Secret) {
            // Without a key the secret is not stored at all rather than stored in clear.
            key.setString(name,
                          secrets.protect(*std::get<QString *>(r.field(s))).value_or(QString()));
        } else {
            key.setDword(name, storedNumber(r, s));
        }
    }
    return store.save();
}

void reportSettingsProblemsToPrompter()
{
    registry::setReporter([](const QString &text) {
        showMessage(PromptIcon::Warning, QStringLiteral("KVX Show Control Settings"), text);
    });
}

void readAllSettings()
{
    for (auto section : { SettingsSection::General, SettingsSection::Appearance,
                          SettingsSection::Network, SettingsSection::Audio, SettingsSection::Midi })
        readSettings(section);
}

bool saveAllSettings()
{
    bool ok = true;
    for (auto section : { SettingsSection::General, SettingsSection::Appearance,
                          SettingsSection::Network, SettingsSection::Audio, SettingsSection::Midi })
        ok = saveSettings(section) && ok;
    return ok;
}

} // namespace kvx::registrycontrols
