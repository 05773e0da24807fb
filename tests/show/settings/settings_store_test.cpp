// The five settings sections through the real store file: defaults of a first start, the
// corrections on reading, the conversions on saving, protected secrets and damaged stores.
#include "platform/registry/registry_report.h"
#include "platform/registry/registry_store.h"
#include "platform/registry/settings_path.h"
#include "platform/ui/prompter.h"
#include "show/settings/registry_controls.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kvx;
using namespace kvx::registrycontrols;
using registry::RegistryStore;
using registry::RegistryValue;
using registry::ValueType;
using Section = SettingsSection;

namespace {

RegistryValue sz(const char *name, const QString &text)
{
    return { QString::fromLatin1(name), ValueType::Sz, text, 0 };
}
// Takes a signed number so that negative settings can be written plainly: -62 becomes 0xFFFFFFC2,
// the 32-bit pattern the store holds.
RegistryValue dword(const char *name, qint64 n)
{
    return { QString::fromLatin1(name), ValueType::Dword, {}, quint32(n) };
}

using Expected = std::variant<double, QString>;

// The variable behind a value name, as a number or a text.
Expected variableOf(Section section, const char *name)
{
    // A name without a row, or a row without a variable, yields a readable marker text. A numeric
    // expectation then fails on the type and a text expectation on the content, and the empty
    // field function is not called.
    const SettingRow *row = findSettingRow(section, QString::fromLatin1(name));
    if (!row || !row->field)
        return QStringLiteral("<no variable for %1>").arg(QLatin1String(name));
    // The row's field function returns a pointer into settings(), of a type that depends on the
    // variable. Numbers of differing widths are widened to double, so one expected type serves
    // them all.
    return std::visit(
        [](auto p) -> Expected {
            if constexpr (std::is_same_v<decltype(p), std::monostate>)
                return QString();
            else if constexpr (std::is_same_v<decltype(p), QString *>)
                return *p;
            else
                return double(*p);
        },
        row->field(settings()));
}

// Compares by the type of the expected value. The ASSERT ends only this helper, so a caller's loop
// goes on to its next row. Expecting a text from a numeric variable makes std::get throw.
void expectVariable(Section section, const char *name, const Expected &expected,
                    const std::string &what)
{
    const Expected actual = variableOf(section, name);
    if (std::holds_alternative<QString>(expected)) {
        EXPECT_EQ(std::get<QString>(actual).toStdString(),
                  std::get<QString>(expected).toStdString())
            << what;
    } else {
        ASSERT_TRUE(std::holds_alternative<double>(actual)) << what;
        // Variables of single precision compare in single precision.
        EXPECT_EQ(float(std::get<double>(actual)), float(std::get<double>(expected))) << what;
    }
}

// Gives each test its own store file, named by an environment variable, and a reporter that
// collects messages in reports. settings() is shared by the whole process, so it is reset on the
// way in and out.
class SettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        oldFile = qgetenv("KVX_SETTINGS_FILE");
        useStore(dir.filePath(QStringLiteral("KVX Show Control/settings.ini")));
        // The lambda captures this, so it must not stay installed after the fixture is gone;
        // TearDown puts the previous reporter back.
        previousReporter = registry::setReporter([this](const QString &t) { reports << t; });
    }
    void TearDown() override
    {
        qputenv("KVX_SETTINGS_FILE", oldFile);
        registry::setReporter(previousReporter);
        settings() = Settings {};
    }

    // Points the program at another file and drops the values read so far. Nothing is read or
    // created here; the test decides when that happens.
    void useStore(const QString &file)
    {
        path = file;
        qputenv("KVX_SETTINGS_FILE", QFile::encodeName(path));
        settings() = Settings {};
    }

    // Starts again from a store that holds only what a first start writes.
    void freshDefaults()
    {
        static QByteArray firstStart; // the same for every test: made once
        QFile::remove(path);
        settings() = Settings {};
        // The first caller in the process lets the program itself write the defaults into a
        // missing file; later callers get the same bytes written back. After that first call
        // settings() holds values that were read, after later ones only Settings {}, so a test
        // should read before it relies on them.
        if (firstStart.isEmpty()) {
            readAllSettings();
            firstStart = fileText();
        } else {
            writeFile(firstStart);
        }
        reports.clear();
    }

    // Replaces (or with nothing, removes) the value `name` under whatever spelling it had.
    void changeStored(Section section, const QString &name, const std::optional<RegistryValue> &v)
    {
        // Works on the file through a store object of its own, as another program would, so the
        // code under test sees the change only when it reads again.
        RegistryStore store(path);
        ASSERT_TRUE(store.load());
        // Deletes under the table's spelling before setting, since the new value may be spelled
        // otherwise, as with sysLevelTop for sysLeveltop.
        store.deleteValue(sectionKeyPath(section), name);
        if (v)
            store.setValue(sectionKeyPath(section), *v);
        writeFile(store.toText()); // no need for the store's synced save here
    }

    void writeFile(const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // Reads the file afresh, not settings(), and returns a copy because the store it looks in is
    // local.
    std::optional<RegistryValue> stored(Section section, const QString &name) const
    {
        RegistryStore store(path);
        store.load();
        const RegistryValue *v = store.value(sectionKeyPath(section), name);
        return v ? std::optional(*v) : std::nullopt;
    }

    QByteArray fileText() const { return test::readFile(path); }

    QTemporaryDir dir;
    QString path;
    // The environment is process-wide, so its earlier value is kept here for TearDown.
    QByteArray oldFile;
    QStringList reports;
    registry::ReportFunction previousReporter;
};

TEST_F(SettingsStoreTest, FirstStartWritesEveryDefaultAndReadsThemBack)
{
    writeFile(QByteArray()); // an empty file behaves as no file
    readAllSettings();

    const QByteArray text = fileText();
    for (const char *section : { "General", "Appearance", "Network", "Audio", "MIDI" }) {
        EXPECT_TRUE(text.contains("[HKEY_CURRENT_USER\\Software\\QRN Electronics\\KVX Show "
                                  "Control\\3.5\\"
                                  + QByteArray(section) + "]\n"))
            << section;
    }
    // Numbers are stored as eight hexadecimal digits: 0x2a8 is 680, 0xc738 is 51000, 0x2d is 45
    // for a curve of 4.5, and ffffffff is -1. The line breaks on both sides in the search make it
    // match whole lines.
    for (const char *line : { "\"netport\"=dword:000002a8", "\"oscPort\"=dword:0000c738",
                              "\"installedSoftwareVersion\"=sz:\"3.5.0\"",
                              "\"midiGodebounce\"=dword:000000c8", "\"xFadeCurve\"=dword:0000002d",
                              "\"noteTrig26\"=dword:ffffffff", "\"systemLock\"=sz:\"\"" }) {
        EXPECT_TRUE(text.contains(QByteArray("\n") + line + "\n")) << line;
    }
    // A first start writes the date, while a plain section save does not, as
    // SavingConvertsAndSpellsValues checks.
    EXPECT_TRUE(stored(Section::General, QStringLiteral("installedSoftwareDate")));
    for (const char *absent : { "\"softwareSync\"", "\"oscDestinationIp\"" })
        EXPECT_FALSE(text.contains(absent)) << absent << " has no default";

    // These are the values in memory, where a flag that is on is -1. softwareSync has no line in
    // the file and still reads as 0.
    const struct
    {
        Section section;
        const char *name;
        Expected value;
    } defaults[] = {
        { Section::General, "optionsLoadStartup", -1.0 },
        { Section::General, "optionsHoldShift", -1.0 },
        { Section::General, "optionsLoadSpace", -1.0 },
        { Section::General, "dsUseProgress", -1.0 },
        { Section::General, "showNextCue", -1.0 },
        { Section::General, "useDefaultTemplate", -1.0 },
        { Section::General, "mixerPlayerLink", -1.0 },
        { Section::General, "useKeyboardControl", -1.0 },
        { Section::General, "telnetEcho", -1.0 },
        { Section::General, "recentopen", 0.0 },
        { Section::General, "allowBackup", 0.0 },
        { Section::General, "softwareSync", 0.0 },
        { Section::General, "goDebounce", 200.0 },
        { Section::General, "joyAxisThreshold", 17000.0 },
        { Section::General, "button1", 1.0 },
        { Section::General, "button4", 4.0 },
        { Section::General, "button5", 0.0 },
        { Section::General, "button8", 0.0 },
        { Section::General, "gameScanRate", 50.0 },
        { Section::General, "recent1", QString() },
        { Section::Appearance, "notepadfont", QStringLiteral("Arial Rounded MT Bold") },
        { Section::Appearance, "cuelistBackground", double(0xFFFFFF) },
        { Section::Appearance, "altBackColour", double(0x3B2E20) },
        { Section::Appearance, "darkTheme", -1.0 },
        { Section::Appearance, "modernGuiRun", 0.0 },
        { Section::Appearance, "hotCuePage", 1.0 },
        { Section::Appearance, "notepadsize", 12.0 },
        { Section::Network, "netport", 680.0 },
        { Section::Network, "remotePort", 690.0 },
        { Section::Network, "oscPort", 51000.0 },
        { Section::Network, "oscPortResponse", 51001.0 },
        { Section::Network, "remotePingInterval", 15.0 },
        { Section::Network, "remotePingTimeout", 10.0 },
        { Section::Network, "netfilterTList", -1.0 },
        { Section::Network, "nonet", -1.0 },
        { Section::Network, "remotePingEnable", -1.0 },
        { Section::Network, "oscAutoDestinationIp", -1.0 },
        { Section::Network, "netmaster", 0.0 },
        { Section::Audio, "systemLevel", 0.0 },
        { Section::Audio, "xFadeCurve", 4.5 },
        { Section::Audio, "defaultPlayerLevel", -12.0 },
        { Section::Audio, "sampleRate", 44100.0 },
        { Section::Audio, "asioDevice", 1.0 },
        { Section::Audio, "loopMemoryMB", 256.0 },
        { Section::Midi, "noteTrig1", -1.0 },
        { Section::Midi, "noteTrig26", -1.0 },
        { Section::Midi, "pcTrig19", -1.0 },
        { Section::Midi, "mixerPC", 16.0 },
        { Section::Midi, "midiGoDebounce", 200.0 },
        { Section::Midi, "mixerPort", 1.0 },
        { Section::Midi, "useDebounceTrigger", -1.0 },
    };
    for (const auto &d : defaults)
        expectVariable(d.section, d.name, d.value, d.name);
    // Read directly from the struct, not through the row table, so a row tied to the wrong
    // variable would show up here.
    EXPECT_EQ(settings().network.netport, 680);
    // The active rate is filled by reading as well; saving writes this one, not sampleRate.
    EXPECT_EQ(settings().audio.activeSampleRate, 44100.0f);

    const Settings first = settings();
    settings() = Settings {};
    readAllSettings();
    EXPECT_TRUE(settings() == first);
    EXPECT_EQ(fileText(), text) << "reading writes nothing once the sections exist";
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST_F(SettingsStoreTest, ReadingCorrectsStoredValues)
{
    // Every row starts from a store of defaults and changes one value. Many cases sit on the
    // edges: a signed 16-bit setting takes 0xFFFF8000, which is -32768, and refuses 32768; the
    // 8-bit mixer port takes 255 and refuses 256. A refused number gives the default.
    const struct
    {
        Section section;
        const char *name; // the variable's value name
        std::optional<RegistryValue> stored; // nothing: the value is missing
        // The value wanted in memory after reading. Levels stored in tenths are scaled, so -62
        // gives -6.2 for systemLevel, while defaultPlayerLevel takes -20 as it is.
        Expected expected;
        // Not every correction is reported: a flag stored as 2, a hotCuePage of 6 or a
        // loopMemoryMB of 0xFFFFFFFF is corrected silently, while a number too big for its
        // variable raises a report.
        bool reported;
    } cases[] = {
        // Flags are true exactly when 1.
        { Section::General, "recentopen", dword("recentopen", 1), -1.0, false },
        { Section::General, "recentopen", dword("recentopen", 2), 0.0, false },
        { Section::General, "recentopen", dword("recentopen", 0xFFFFFFFF), 0.0, false },
        { Section::Network, "remotePingEnable", std::nullopt, 0.0, false },
        // 16-bit numbers; out of range falls back to the default.
        { Section::General, "goDebounce", dword("goDebounce", 0xFFFF8000), -32768.0, false },
        { Section::General, "goDebounce", dword("goDebounce", 32768), 200.0, true },
        { Section::General, "goDebounce", dword("goDebounce", 70000), 200.0, true },
        { Section::General, "button5", dword("button5", 0x10000), 0.0, true },
        { Section::General, "goDebounce", sz("goDebounce", QStringLiteral("1234")), 0.0, false },
        { Section::Network, "netport", dword("netport", 40000), 680.0, true },
        { Section::Network, "remotePort", dword("remotePort", 0xFFFFFFFF), -1.0, false },
        { Section::Midi, "noteTrig5", dword("noteTrig5", 0x10000), -1.0, true },
        // 32-bit numbers take everything.
        { Section::Network, "oscPort", dword("oscPort", 70000), 70000.0, false },
        { Section::General, "joyAxisThreshold", dword("joyAxisThreshold", 0xFFFFFFFF), -1.0,
          false },
        // The mixer port is 8 bits.
        { Section::Midi, "mixerPort", dword("mixerPort", 255), 255.0, false },
        { Section::Midi, "mixerPort", dword("mixerPort", 256), 1.0, true },
        { Section::Midi, "mixerPort", dword("mixerPort", 0xFFFFFFFF), 1.0, true },
        // Scaled and whole-number levels.
        { Section::Audio, "systemLevel", dword("systemLevel", -62), -6.2, false },
        { Section::Audio, "systemLevel", dword("systemLevel", -68), -6.8, false },
        { Section::Audio, "xFadeCurve", dword("xFadeCurve", -5), -0.5, false },
        { Section::Audio, "defaultPlayerLevel", dword("defaultPlayerLevel", -20), -20.0, false },
        { Section::Audio, "sampleRate", dword("sampleRate", 48000), 48000.0, false },
        { Section::Audio, "enableLoop2", dword("enableLoop2", 1), 0.0, false },
        // The loop memory, in megabytes: a store from before it holds none, which is not 0.
        { Section::Audio, "loopMemoryMB", std::nullopt, 256.0, false },
        { Section::Audio, "loopMemoryMB", dword("loopMemoryMB", 0), 0.0, false },
        { Section::Audio, "loopMemoryMB", dword("loopMemoryMB", 1024), 1024.0, false },
        { Section::Audio, "loopMemoryMB", dword("loopMemoryMB", 0xFFFFFFFF), 256.0, false },
        { Section::Audio, "loopMemoryMB", dword("loopMemoryMB", 40000), 256.0, true },
        // Appearance corrections.
        { Section::Appearance, "hotCuePage", dword("hotCuePage", 0), 1.0, false },
        { Section::Appearance, "hotCuePage", dword("hotCuePage", 6), 1.0, false },
        { Section::Appearance, "hotCuePage", dword("hotCuePage", 5), 5.0, false },
        { Section::Appearance, "hotCueMode", dword("hotCueMode", 3), 1.0, false },
        { Section::Appearance, "hotCueMode", dword("hotCueMode", 2), 2.0, false },
        { Section::Appearance, "notepadfont", sz("notepadfont", QString()), QStringLiteral("Arial"),
          false },
        { Section::Appearance, "cuelistfont", std::nullopt, QStringLiteral("Arial"), false },
        // Names match without regard to case: the saver's spellings read back.
        { Section::Appearance, "sysLeveltop", dword("sysLevelTop", 300), 300.0, false },
        { Section::Appearance, "showsyslevel", dword("SHOWSYSLEVEL", 1), -1.0, false },
    };
    for (const auto &c : cases) {
        // A new store for each row, because the value changed by the row before would otherwise
        // carry over.
        freshDefaults();
        const std::string what = std::string(c.name) + " stored as "
            + (c.stored ? (c.stored->type == ValueType::Sz ? "text " + c.stored->text.toStdString()
                                                           : std::to_string(c.stored->dword))
                        : "nothing");
        changeStored(c.section, QString::fromLatin1(c.name), c.stored);
        readSettings(c.section);
        expectVariable(c.section, c.name, c.expected, what);
        EXPECT_EQ(reports.size(), c.reported ? 1 : 0) << what;
        // The size check above does not stop the loop, so first() is guarded against an empty
        // list.
        if (c.reported && !reports.isEmpty()) {
            EXPECT_TRUE(reports.first().contains(QLatin1String(c.name))) << what;
        }
    }
}

TEST_F(SettingsStoreTest, OneBadValueLeavesTheRestOfItsSection)
{
    freshDefaults();
    // setValue replaces the default under the same name, so the name to delete is left blank.
    changeStored(Section::Network, QString(), dword("netport", 40000));
    changeStored(Section::Network, QString(), dword("remotePort", 32768));
    changeStored(Section::Network, QString(), dword("remotePingInterval", 30));
    changeStored(Section::Network, QString(), dword("oscPort", 9000));
    changeStored(Section::Network, QString(), sz("oscListenAddress", QStringLiteral("127.0.0.1")));
    readNetworkSettings();

    const NetworkSettings &n = settings().network;
    EXPECT_EQ(n.netport, 680);
    EXPECT_EQ(n.remotePort, 690);
    EXPECT_EQ(n.remotePingInterval, 30);
    EXPECT_EQ(n.oscPort, 9000);
    EXPECT_EQ(n.oscListenAddress, QStringLiteral("127.0.0.1"));
    // Both refused values are gathered into a single report for the section read.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().contains(QStringLiteral("\"netport\"")));
    EXPECT_TRUE(reports.first().contains(QStringLiteral("\"remotePort\"")));
}

TEST_F(SettingsStoreTest, ReportsCanGoToThePrompter)
{
    freshDefaults();
    changeStored(Section::General, {}, dword("goDebounce", 99999));
    RecordingPrompter prompter;
    // Replaces the fixture's reporter, so problems go to the prompter from here on; TearDown
    // restores the previous one.
    reportSettingsProblemsToPrompter();
    readAllSettings();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Warning);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("goDebounce")));
    EXPECT_EQ(settings().general.goDebounce, 200);
}

TEST_F(SettingsStoreTest, SavingConvertsAndSpellsValues)
{
    // Tenths are rounded with ties going to the even number: -6.25 gives -62.5 and is stored as
    // -62, -6.75 gives -67.5 and is stored as -68. The whole-number fade time does the same, so
    // 2.5 becomes 2 and 3.5 becomes 4.
    const struct
    {
        Section section;
        // Changes settings on top of Settings {}, so the remaining values of the section are saved
        // as that default object has them.
        std::function<void(Settings &)> set;
        const char *storedName; // exact spelling in a store that had no such section
        // Nothing here means the save must not write that name. The value's own name is left blank
        // because spelling is compared with storedName.
        std::optional<RegistryValue> expected;
    } cases[] = {
        { Section::Audio, [](Settings &s) { s.audio.systemLevelDb = -6.25f; }, "systemLevel",
          dword("", -62) },
        { Section::Audio, [](Settings &s) { s.audio.systemLevelDb = -6.75f; }, "systemLevel",
          dword("", -68) },
        { Section::Audio, [](Settings &s) { s.audio.systemLevelDb = -6.2f; }, "systemLevel",
          dword("", -62) },
        { Section::Audio, [](Settings &s) { s.audio.xFadeCurve = 4.5f; }, "xFadeCurve",
          dword("", 45) },
        { Section::Audio, [](Settings &s) { s.audio.defaultFadeTime = 2.5f; }, "defaultFadeTime",
          dword("", 2) },
        { Section::Audio, [](Settings &s) { s.audio.defaultFadeTime = 3.5f; }, "defaultFadeTime",
          dword("", 4) },
        { Section::Audio, [](Settings &s) { s.audio.defaultPlayerLevel = -12.0f; },
          "defaultPlayerLevel", dword("", -12) },
        { Section::Audio,
          [](Settings &s) {
              // The two rates differ so that the row shows which one is written: the active 48000.
              s.audio.sampleRate = 44100;
              s.audio.activeSampleRate = 48000;
          },
          "sampleRate", dword("", 48000) },
        { Section::Audio,
          [](Settings &s) {
              s.audio.bufferSize = 2;
              s.audio.activeBufferSize = 5;
          },
          "bufferSize", dword("", 5) },
        { Section::Audio, [](Settings &s) { s.audio.enableLoop2 = -1; }, "enableLoop2",
          dword("", 1) },
        { Section::Appearance, [](Settings &s) { s.appearance.modernGuiRun = 0; }, "modernGuiRun",
          dword("", 1) },
        { Section::Appearance, [](Settings &s) { s.appearance.showsyslevel = -1; }, "showSysLevel",
          dword("", 1) },
        { Section::Appearance, [](Settings &s) { s.appearance.sysLeveltop = 120; }, "sysLevelTop",
          dword("", 120) },
        { Section::Appearance, [](Settings &) {}, "altBackColour", std::nullopt },
        { Section::General, [](Settings &s) { s.general.smoothStop = 7; }, "smoothStop",
          dword("", 1) },
        { Section::General, [](Settings &s) { s.general.goDebounce = -1; }, "goDebounce",
          dword("", 0xFFFFFFFF) },
        { Section::General, [](Settings &s) { s.general.optionsLoadStartup = -1; },
          "optionsLoadStartUp", dword("", 1) },
        { Section::General,
          [](Settings &s) { s.general.recent[4] = QStringLiteral("/a/\"b\".kvx3"); }, "recent4",
          sz("", QStringLiteral("/a/\"b\".kvx3")) },
        { Section::General, [](Settings &) {}, "installedSoftwareVersion",
          sz("", QStringLiteral("3.5.0")) },
        { Section::General, [](Settings &s) { s.general.allowBackup = -1; }, "allowBackup",
          std::nullopt },
        { Section::General, [](Settings &) {}, "installedSoftwareDate", std::nullopt },
        { Section::Midi, [](Settings &s) { s.midi.mixerPort = 255; }, "mixerPort", dword("", 255) },
        { Section::Midi, [](Settings &s) { s.midi.noteTrig[26] = 60; }, "noteTrig26",
          dword("", 60) },
    };
    for (const auto &c : cases) {
        // Without a file there is no earlier spelling to keep and no default left over, so what is
        // found came from this save.
        QFile::remove(path);
        settings() = Settings {};
        c.set(settings());
        ASSERT_TRUE(saveSettings(c.section));
        const QString name = QString::fromLatin1(c.storedName);
        const auto v = stored(c.section, name);
        ASSERT_EQ(v.has_value(), c.expected.has_value()) << c.storedName;
        if (!v)
            continue;
        EXPECT_EQ(v->name, name) << "spelling";
        EXPECT_EQ(v->type, c.expected->type) << c.storedName;
        // Number and text are both compared for either type, since the unused one must stay 0 or
        // empty.
        EXPECT_EQ(v->dword, c.expected->dword) << c.storedName;
        EXPECT_EQ(v->text, c.expected->text) << c.storedName;
    }
}

TEST_F(SettingsStoreTest, ValuesThatAreNotSavedKeepTheirStoredState)
{
    freshDefaults();
    settings().general.allowBackup = -1; // switched on for this run by its menu command
    settings().appearance.altBackColour = 0x123456;
    // allowBackup and altBackColour are left out of the save, so the default file's 0 and 0x3B2E20
    // must still be there for the next read.
    ASSERT_TRUE(saveAllSettings());
    settings() = Settings {};
    readAllSettings();
    EXPECT_EQ(settings().general.allowBackup, 0);
    EXPECT_EQ(settings().appearance.altBackColour, 0x3B2E20);
    EXPECT_EQ(settings().appearance.modernGuiRun, -1) << "written as 1 by every save";
}

TEST_F(SettingsStoreTest, SecretsAreStoredProtected)
{
    freshDefaults();
    settings().general.lockPasscode = QStringLiteral("Zebra-Quartz-91");
    // A quote inside the password checks that the store's own text delimiter survives the way out
    // and back.
    settings().network.remotePassword = QStringLiteral("Mango\"Pw-55");
    ASSERT_TRUE(saveAllSettings());

    const QByteArray text = fileText();
    EXPECT_FALSE(text.contains("Zebra")) << text.constData();
    EXPECT_FALSE(text.contains("Mango"));
    EXPECT_TRUE(text.contains("\"systemLock\"=sz:\"enc:"));
    const QString keyFile = registry::secretKeyFilePath(path);
    EXPECT_EQ(QFileInfo(keyFile).dir(), QFileInfo(path).dir());
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(keyFile).constData(), &st), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    settings() = Settings {};
    readAllSettings();
    EXPECT_EQ(settings().general.lockPasscode, QStringLiteral("Zebra-Quartz-91"));
    EXPECT_EQ(settings().network.remotePassword, QStringLiteral("Mango\"Pw-55"));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SettingsStoreTest, PlainSecretsOfOlderStoresAreProtectedAtTheNextSave)
{
    freshDefaults();
    changeStored(Section::General, {}, sz("systemLock", QStringLiteral("plain-old-1234")));
    changeStored(Section::Network, QString(),
                 sz("remotePassword", QStringLiteral("plain-remote-77")));
    // Text without the enc: prefix is accepted as it stands and is not reported.
    readAllSettings();
    EXPECT_EQ(settings().general.lockPasscode, QStringLiteral("plain-old-1234"));
    EXPECT_EQ(settings().network.remotePassword, QStringLiteral("plain-remote-77"));

    ASSERT_TRUE(saveGeneralSettings());
    ASSERT_TRUE(saveNetworkSettings());
    EXPECT_FALSE(fileText().contains("plain-"));
    settings() = Settings {};
    readAllSettings();
    EXPECT_EQ(settings().general.lockPasscode, QStringLiteral("plain-old-1234"));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SettingsStoreTest, DamagedSecretReadsEmptyAndIsReportedWithoutItsText)
{
    freshDefaults();
    // The enc: prefix makes the reader treat the text as protected; it cannot be turned back into
    // a passcode, so the setting reads empty rather than showing the stored text.
    const QString damaged
        = QStringLiteral("enc:QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9w");
    changeStored(Section::General, {}, sz("systemLock", damaged));
    readGeneralSettings();
    EXPECT_TRUE(settings().general.lockPasscode.isEmpty());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().contains(QStringLiteral("systemLock")));
    // Skips the four characters of enc: and looks for the next twelve, so that a report quoting
    // the stored text would fail.
    EXPECT_FALSE(reports.first().contains(damaged.mid(4, 12)));
}

TEST_F(SettingsStoreTest, StoreOfEighteenTriggersReadsTheRestAsUnassigned)
{
    // Written through a store directly, with noteTrig up to 18 and pcTrig up to 26, so the section
    // exists before the first read and is not filled with defaults.
    RegistryStore store(path);
    for (int i = 1; i <= 26; ++i) {
        if (i <= 18)
            store.setValue(sectionKeyPath(Section::Midi),
                           dword(qPrintable(QStringLiteral("noteTrig%1").arg(i)), 10 + i));
        store.setValue(sectionKeyPath(Section::Midi),
                       dword(qPrintable(QStringLiteral("pcTrig%1").arg(i)), 40 + i));
    }
    ASSERT_TRUE(store.save());

    readMidiSettings();
    const MidiSettings &m = settings().midi;
    for (int i = 1; i <= 26; ++i) {
        EXPECT_EQ(m.noteTrig[i], i <= 18 ? 10 + i : -1) << i;
        // pcTrig19 to pcTrig26 are in the file as 59 to 66, yet read as -1: with noteTrig ending
        // at 18, the pcTrig values past 18 are not used either.
        EXPECT_EQ(m.pcTrig[i], i <= 18 ? 40 + i : -1) << i;
    }
    ASSERT_TRUE(saveMidiSettings());
    // Saving writes -1 as 0xFFFFFFFF for the upper triggers, which also replaces the 59 stored for
    // pcTrig19.
    for (const char *name : { "noteTrig19", "noteTrig26", "pcTrig19", "pcTrig26" })
        EXPECT_EQ(stored(Section::Midi, QString::fromLatin1(name))->dword, 0xFFFFFFFFu) << name;
}

TEST_F(SettingsStoreTest, UnwritableStoreRunsOnDefaults)
{
    // A plain file in place of the parent folder makes creating the store fail whatever rights the
    // test runs with.
    QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    useStore(dir.filePath(QStringLiteral("not-a-folder/settings.ini")));

    readAllSettings();
    EXPECT_EQ(settings().network.netport, 680);
    EXPECT_EQ(settings().appearance.notepadfont, QStringLiteral("Arial Rounded MT Bold"));
    EXPECT_EQ(settings().midi.noteTrig[20], -1);
    EXPECT_EQ(reports.size(), 1) << "one fault, one report";
    // The failed save returns false but adds no second report for the same fault.
    EXPECT_FALSE(saveGeneralSettings());
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(SettingsStoreTest, UnreadableStoreIsNeitherReadNorOverwritten)
{
    // Makes a folder at the path of the file itself. It exists but cannot be read as a file, and
    // the entry inside shows afterwards whether something removed it.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/held")));
    readAllSettings();
    EXPECT_EQ(settings().general.goDebounce, 200);
    EXPECT_EQ(settings().network.oscPort, 51000);
    EXPECT_FALSE(saveAllSettings());
    EXPECT_EQ(reports.size(), 1) << reports.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("/held")));
}

TEST_F(SettingsStoreTest, DamagedStoreKeepsReadableSettingsAndIsReportedOnce)
{
    freshDefaults();
    changeStored(Section::General, {}, dword("goDebounce", 350));
    // Adds a line whose quote is not closed after the valid content, so the lines before it can
    // still be read.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("\"broken line\n");
    f.close();

    readAllSettings();
    EXPECT_EQ(settings().general.goDebounce, 350);
    EXPECT_EQ(settings().network.netport, 680);
    EXPECT_EQ(reports.size(), 1) << reports.join(u'\n').toStdString();
    // The save drops the broken line from the file; the copy ending in .damaged must exist by
    // then.
    ASSERT_TRUE(saveAllSettings());
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".damaged")));
    EXPECT_FALSE(fileText().contains("broken"));
}

// How often the settings file is opened for reading and replaced, seen from outside.
class FileAccessCounter
{
public:
    // Watches the folder, not the file: a save that renames a new file into place would leave a
    // watch on the file attached to the replaced one. The folder must exist already, and events
    // before construction are not counted.
    explicit FileAccessCounter(const QString &file)
        : m_name(QFileInfo(file).fileName().toLocal8Bit())
    {
        // Non-blocking, so that count() ends when no event is waiting and does not hang.
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ::inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                            IN_OPEN | IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~FileAccessCounter() { ::close(m_fd); }

    // Opens for reading and writes (a rename onto the file or a write in place) so far.
    std::pair<int, int> count()
    {
        alignas(inotify_event) char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
                // An event about the folder itself has no name, so len is tested before name is
                // used. Other files in the folder, such as a temporary one, do not match.
                if (e->len && m_name == e->name) {
                    // Writing in place raises an open and a close event, so it counts once under
                    // each total; a rename onto the name counts as a write alone.
                    if (e->mask & (IN_MOVED_TO | IN_CLOSE_WRITE))
                        ++m_writes;
                    else if (e->mask & IN_OPEN)
                        ++m_reads;
                }
                // The next event starts after the fixed header and the padded name, whose size is
                // len.
                at += qsizetype(sizeof(inotify_event)) + e->len;
            }
        }
        // Totals since construction, not since the last call: after one read and one save the
        // result is 1 and 1.
        return { m_reads, m_writes };
    }

private:
    QByteArray m_name;
    int m_fd = -1;
    int m_reads = 0;
    int m_writes = 0;
};

// A start reads the file once, an exit writes it once; writing in place would count as an
// open too, so no open at all means no other read.
TEST_F(SettingsStoreTest, StartReadsTheFileOnceAndExitWritesItOnce)
{
    freshDefaults();
    const QByteArray stored = fileText();
    // Both ways of starting are tried: one call for everything, and the five sections one by one,
    // which must share a single read of the file.
    for (const bool oneCall : { true, false }) {
        // A store this run has not seen yet, as at a program start.
        useStore(dir.filePath(QStringLiteral("start-%1.ini").arg(oneCall)));
        writeFile(stored);
        // Created after writeFile, whose own open and close would otherwise be counted.
        FileAccessCounter counter(path);
        if (oneCall) {
            readAllSettings();
        } else {
            for (Section section : { Section::General, Section::Appearance, Section::Network,
                                     Section::Audio, Section::Midi })
                readSettings(section);
        }
        EXPECT_EQ(counter.count(), std::make_pair(1, 0)) << "start, one call: " << oneCall;
        settings().general.goDebounce = 300;
        ASSERT_TRUE(saveAllSettings());
        EXPECT_EQ(counter.count(), std::make_pair(1, 1)) << "exit, one call: " << oneCall;
    }

    // A file changed by another program meanwhile is read again, not overwritten unseen.
    changeStored(Section::Network, QString(), dword("netport", 777));
    // The file no longer matches what was read before, and the new 777 has to win over the value
    // held in memory.
    readNetworkSettings();
    EXPECT_EQ(settings().network.netport, 777);
}

// Values the program cannot use are replaced by their defaults at the next save; the file
// as found is kept first, and a later damaged file gets a copy of its own.
TEST_F(SettingsStoreTest, DamagedSettingsAreKeptAsNumberedCopiesBeforeTheyAreReplaced)
{
    freshDefaults();
    changeStored(Section::General, {}, dword("goDebounce", 70000));
    // Taken before the read, so it can be compared byte for byte with the copy kept later.
    const QByteArray first = fileText();
    readAllSettings();
    EXPECT_EQ(settings().general.goDebounce, 200);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(path + QStringLiteral(".damaged"))) << reports[0].toStdString();
    ASSERT_TRUE(saveAllSettings());
    EXPECT_EQ(test::readFile(path + QStringLiteral(".damaged")), first);

    changeStored(Section::Midi, {}, dword("mixerPort", 256));
    const QByteArray second = fileText();
    readAllSettings();
    readAllSettings(); // the same damage again makes no further copy
    ASSERT_TRUE(saveAllSettings());
    EXPECT_EQ(test::readFile(path + QStringLiteral(".damaged")), first);
    // The first copy stays untouched; numbering goes on with 2, so the name without a number
    // counts as the first.
    EXPECT_EQ(test::readFile(path + QStringLiteral(".2.damaged")), second);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".3.damaged")));
    EXPECT_EQ(settings().midi.mixerPort, 1);
}

} // namespace
