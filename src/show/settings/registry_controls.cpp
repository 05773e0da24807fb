#include "show/settings/registry_controls.h"

#include "platform/registry/registry_key.h"
#include "platform/registry/registry_report.h"
#include "platform/registry/secret_box.h"
#include "platform/registry/settings_path.h"
#include "platform/ui/prompter.h"

#include <QDate>
#include <QFile>
#include <QLocale>

#include <cmath>
#include <limits>
#include <memory>
#include <sys/stat.h>

namespace kvx::registrycontrols {

namespace {

using registry::RegistryKey;
using registry::RegistryStore;

// What identifies the file's state on disk, so that a change by another program (or a
// test) is noticed without reading the file.
struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modified = 0;
    qint64 changed = 0;

    static FileStamp of(const QString &path)
    {
        FileStamp f;
        struct stat st
        {
        };
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return f;
        f.exists = true;
        f.device = st.st_dev;
        f.inode = st.st_ino;
        f.size = st.st_size;
        f.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        f.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
        return f;
    }
    bool operator==(const FileStamp &) const = default;
};

// The settings store of this run: read from the file once, changed in memory, and written
// back whole by the savers. A start therefore reads the file once and an exit writes it
// once, however many sections there are. It is read again only when the file changed on
// disk since (another program wrote it) or the settings file itself is another one.
class SettingsSession
{
public:
    // The store, loaded when needed; nullptr when the file exists but cannot be read.
    RegistryStore *store(bool reload = false)
    {
        const QString path = registry::settingsFilePath();
        if (reload || !m_store || m_store->filePath() != path || FileStamp::of(path) != m_stamp) {
            m_store = std::make_unique<RegistryStore>(path);
            m_readable = m_store->load();
            m_stamp = FileStamp::of(path);
            m_unsaved = false;
        }
        return m_readable ? m_store.get() : nullptr;
    }

    void markUnsaved() { m_unsaved = true; }
    bool unsaved() const { return m_unsaved; }

    bool write()
    {
        if (!m_store || !m_readable)
            return false;
        const bool ok = m_store->save();
        m_stamp = FileStamp::of(m_store->filePath());
        if (ok)
            m_unsaved = false;
        return ok;
    }

private:
    std::unique_ptr<RegistryStore> m_store;
    FileStamp m_stamp;
    bool m_readable = false;
    bool m_unsaved = false;
};

SettingsSession &session()
{
    static SettingsSession s;
    return s;
}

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
        if (a.loopMemoryMB < 0)
            a.loopMemoryMB = 256;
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

// Creates the section with its defaults in the store when it is missing. The file gets
// them with the next write.
void writeDefaultsIfMissing(RegistryStore &store, SettingsSection section)
{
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
    session().markUnsaved();
}

void readSection(SettingsSection section, bool mayWriteDefaults)
{
    Settings &s = settings();
    RegistryStore *loaded = session().store();
    if (!loaded) {
        // An unreadable store is neither overwritten nor read: run on the defaults. Its
        // secrets are unknown, not empty.
        fillDefaults(section, s);
        for (const SettingRow &r : settingTable(section)) {
            if (r.kind == SettingKind::Secret && !s.sealedSecrets.contains(r.name))
                s.sealedSecrets.append(r.name);
        }
        return;
    }
    RegistryStore &store = *loaded;
    const RegistryKey key = RegistryKey::open(store, sectionKeyPath(section));
    if (!key.isOpen()) {
        if (mayWriteDefaults) {
            writeDefaultsIfMissing(store, section);
            readSection(section, false);
        } else {
            fillDefaults(section, s);
        }
        return;
    }

    const registry::SecretBox secrets(registry::secretKeyFilePath(store.filePath()));
    const bool lateTriggers = section != SettingsSection::Midi
        || registry::regValueExists(key, QStringLiteral("noteTrig19"));
    QStringList problems;
    bool fileDamaged = false;
    for (const SettingRow &r : settingTable(section)) {
        if (!r.field)
            continue;
        if (r.lateTrigger && !lateTriggers) {
            putNumber(r, s, -1); // a store from the time of 18 triggers
            continue;
        }
        if (r.defaultWhenMissing && !registry::regValueExists(key, r.name)) {
            putDefault(r, s);
            continue;
        }
        switch (r.kind) {
        case SettingKind::Text:
            *std::get<QString *>(r.field(s)) = registry::regReadString(key, r.name);
            break;
        case SettingKind::Secret: {
            const auto opened = secrets.unprotect(registry::regReadString(key, r.name));
            s.sealedSecrets.removeAll(r.name);
            if (opened.status == registry::SecretBox::Status::Damaged) {
                // Unknown rather than empty: an empty entry must not open what it guards.
                s.sealedSecrets.append(r.name);
                fileDamaged = fileDamaged || !opened.keyFault;
                problems << QStringLiteral("\"%1\" could not be opened (%2); %3")
                                .arg(r.name, opened.problem,
                                     r.name == QLatin1String("systemLock")
                                         ? QStringLiteral("the system lock opens only with the "
                                                          "master passcode until a new passcode "
                                                          "is set")
                                         : QStringLiteral("it accepts nothing until it is set "
                                                          "again"));
            }
            *std::get<QString *>(r.field(s)) = opened.secret;
            break;
        }
        default: {
            const qint32 n = qint32(registry::regReadDword(key, r.name));
            if (!putNumber(r, s, n)) {
                fileDamaged = true;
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
        // The next save replaces what could not be used: keep the file as found first
        // (a key file at fault leaves the settings file as it is).
        QString text = QStringLiteral("Settings (%1): %2.")
                           .arg(sectionName(section), problems.join(QStringLiteral("; ")));
        if (fileDamaged) {
            QString copyError;
            const QString copy = store.keepDamagedCopy(&copyError);
            text += QLatin1Char(' ') + RegistryStore::damagedCopyNote(copy, copyError);
        }
        registry::report(text);
    }
}

} // namespace

void readSettings(SettingsSection section)
{
    readSection(section, true);
}

void writeDefaultSettings(SettingsSection section)
{
    if (RegistryStore *store = session().store())
        writeDefaultsIfMissing(*store, section);
    readSection(section, false);
}

namespace {

// Puts every saved value of the section into the store.
bool putSection(RegistryStore &store, SettingsSection section)
{
    Settings &s = settings();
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
            const QString &secret = *std::get<QString *>(r.field(s));
            // A sealed secret stays as stored, to open again once its key can be read.
            if (s.secretSealed(r.name, secret))
                continue;
            // Without a key the secret is not stored at all rather than stored in clear;
            // what is stored stays.
            if (const auto stored = secrets.protect(secret))
                key.setString(name, *stored);
        } else {
            key.setDword(name, storedNumber(r, s));
        }
    }
    return true;
}

constexpr SettingsSection kAllSections[]
    = { SettingsSection::General, SettingsSection::Appearance, SettingsSection::Network,
        SettingsSection::Audio, SettingsSection::Midi };

} // namespace

bool saveSettings(SettingsSection section)
{
    // An unreadable store is not overwritten: that would lose the other sections.
    RegistryStore *store = session().store();
    if (!store || !putSection(*store, section))
        return false;
    return session().write();
}

void reportNextSaveFailure()
{
    registry::forgetReported(RegistryStore::saveReportTopic(registry::settingsFilePath()));
}

void reportSettingsProblemsToPrompter()
{
    registry::setReporter([](const QString &text) {
        showMessage(PromptIcon::Warning, QStringLiteral("KVX Show Control Settings"), text);
    });
}

void readAllSettings()
{
    // The start: the file is read once here, whatever was read before.
    session().store(true);
    for (auto section : kAllSections)
        readSettings(section);
    // A first start (or sections deleted) writes the defaults once, for all sections.
    if (session().unsaved())
        session().write();
}

bool saveAllSettings()
{
    RegistryStore *store = session().store();
    if (!store)
        return false;
    bool ok = true;
    for (auto section : kAllSections)
        ok = putSection(*store, section) && ok;
    return session().write() && ok;
}

} // namespace kvx::registrycontrols
