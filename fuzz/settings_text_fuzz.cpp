// Feeds arbitrary bytes to the settings store as its file's text: it must read what parses
// and pass the rest over without a crash, write back a text that reads to the same store
// (in memory, for every input), and the five settings sections must read from the file of
// that text, each value in its variable or replaced by its default. The file round is slow
// (the first reading writes the defaults back, synced to the disk), so it runs for one
// input in 32, chosen by the input's own bytes so that a finding replays the same way.
#include "platform/registry/registry_report.h"
#include "platform/registry/registry_store.h"
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

QString g_folder;

// One input in 32, the same one every time it is given.
bool throughTheFile(const QByteArray &text)
{
    uint32_t hash = 2166136261u; // FNV-1a
    for (const char c : text)
        hash = (hash ^ uint8_t(c)) * 16777619u;
    return hash % 32 == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    g_folder = QDir::tempPath() + QStringLiteral("/kvx_settings_fuzz_")
        + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(g_folder);
    // The store's reports (damaged file, corrected values) would print for every input.
    kvx::registry::setReporter([](const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using kvx::registry::RegistryStore;
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    RegistryStore store(QString {});
    store.parse(text);
    const QByteArray written = store.toText();
    RegistryStore again(QString {});
    again.parse(written);
    if (again.hadParseErrors() || again.toText() != written)
        std::abort();

    if (!throughTheFile(text))
        return 0;
    // Through the file, as the program reads it: a file name of its own each time, so that
    // the settings are read from this text and not kept from the last one.
    static int run = 0;
    const QString path = g_folder + QStringLiteral("/settings%1.ini").arg(run++ % 2);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(text);
    file.close();
    qputenv("KVX_SETTINGS_FILE", QFile::encodeName(path));
    kvx::settings() = kvx::Settings {};
    kvx::registrycontrols::readAllSettings();
    // A damaged text is copied aside before it is read; those copies are of no use here.
    const QDir folder(g_folder);
    for (const QString &name : folder.entryList({ QStringLiteral("*.damaged") }, QDir::Files))
        QFile::remove(folder.filePath(name));
    return 0;
}
