/*
 * Keeps the bus rows in a vector where a row's place, counted from 1, is its bus number. Each row
 * also carries the number it was loaded with, so edits can move rows freely and busesMoved() and
 * orderMap() can still tell where every loaded bus went. busMap() turns the rows back into the
 * show's form.
 */
#include "audio/setup/bus_list.h"

namespace kvx {

namespace {

QString defaultName(int bus, const char *suffix)
{
    // removeBus() compares names with this exact form, for example "Out 3 L", to tell default
    // names from the operator's own.
    return QStringLiteral("Out %1").arg(bus) + QLatin1String(suffix);
}

} // namespace

QString BusList::outputName(const QStringList &outputs, int number, int driver)
{
    if (number == 0)
        return kNoOutput;
    if (number >= 1 && number < outputs.size())
        return outputs[number];
    // Reached by a number the list lacks, such as 5 with two outputs. Under driver 0 the text
    // marks the row for hasUnknownOutput(), which stops the set-up from closing.
    return driver == 0 ? kUnknownDevice : kNoOutput;
}

void BusList::load(const std::vector<BusMapping> &busMap, const QStringList &outputs, int driver)
{
    m_driver = driver;
    m_rows.clear();
    // Element 0 of the map is no bus. Loading stops at kMaxBuses rows.
    for (std::size_t b = 1; b < busMap.size() && m_rows.size() < std::size_t(kMaxBuses); ++b) {
        const BusMapping &m = busMap[b];
        m_rows.push_back({ m.busName, m.leftName, m.rightName,
                           outputName(outputs, m.deviceNumber, driver), m.deviceNumber,
                           int16_t(b) });
    }
    m_loadedCount = rowCount();
}

void BusList::addBus(const QString &firstOutput)
{
    if (rowCount() >= kMaxBuses)
        return;
    const int n = rowCount() + 1;
    // The last two values are output number 1 and loaded position 0, which matches no loaded bus.
    m_rows.push_back(
        { defaultName(n, ""), defaultName(n, " L"), defaultName(n, " R"), firstOutput, 1, 0 });
}

void BusList::removeBus(int row)
{
    if (row < 1 || row > rowCount())
        return;
    m_rows.erase(m_rows.begin() + (row - 1));
    // The rows after it were numbered one higher.
    for (int i = row; i <= rowCount(); ++i) {
        // With "Out 1", "Out 2" and "Out 3", removing row 2 leaves "Out 3" in row 2, and it
        // becomes "Out 2". The three names are tested separately, so a row may keep its own bus
        // name while its default left name changes.
        Row &r = m_rows[std::size_t(i - 1)];
        const int old = i + 1;
        if (r.busName == defaultName(old, ""))
            r.busName = defaultName(i, "");
        if (r.leftName == defaultName(old, " L"))
            r.leftName = defaultName(i, " L");
        if (r.rightName == defaultName(old, " R"))
            r.rightName = defaultName(i, " R");
    }
}

void BusList::renameBus(int row, const QString &name)
{
    if (row < 1 || row > rowCount())
        return;
    Row &r = m_rows[std::size_t(row - 1)];
    // The old name is needed after the overwrite: renaming "Vox" to "Choir" turns "Vox L" into
    // "Choir L" but leaves "Vox left".
    const QString old = r.busName;
    r.busName = name;
    if (r.leftName == old + QLatin1String(" L"))
        r.leftName = name + QLatin1String(" L");
    if (r.rightName == old + QLatin1String(" R"))
        r.rightName = name + QLatin1String(" R");
}

void BusList::setLeftName(int row, const QString &name)
{
    if (row >= 1 && row <= rowCount())
        m_rows[std::size_t(row - 1)].leftName = name;
}

void BusList::setRightName(int row, const QString &name)
{
    if (row >= 1 && row <= rowCount())
        m_rows[std::size_t(row - 1)].rightName = name;
}

void BusList::setOutput(int row, int16_t number, const QString &name)
{
    if (row < 1 || row > rowCount())
        return;
    m_rows[std::size_t(row - 1)].deviceNumber = number;
    m_rows[std::size_t(row - 1)].outputText = name;
}

void BusList::refreshOutputs(const QStringList &outputs)
{
    // A number the new list lacks shows as no output; the number itself stays.
    for (Row &r : m_rows) {
        // Because the number is kept, a row on output 5 gets its name back once a list with that
        // output is shown again.
        const int n = r.deviceNumber;
        r.outputText = n >= 1 && n < outputs.size() ? outputs[n] : kNoOutput;
    }
}

bool BusList::hasUnknownOutput() const
{
    for (const Row &r : m_rows) {
        if (r.outputText == kUnknownDevice)
            return true;
    }
    return false;
}

bool BusList::busesMoved() const
{
    // Added rows hold 0 and never match, so adding alone gives false.
    for (int b = 1; b <= m_loadedCount; ++b) {
        bool held = false;
        for (const Row &r : m_rows)
            held = held || r.loadedPosition == b;
        if (!held)
            return true;
    }
    return false;
}

BusOrderMap BusList::orderMap(bool followMoves) const
{
    // Entry i holds the loaded number of row i + 1: three buses with the second removed and one
    // added give 1, 3, 0.
    std::vector<int16_t> former;
    former.reserve(m_rows.size());
    for (const Row &r : m_rows)
        former.push_back(r.loadedPosition);
    return BusOrderMap::fromRows(former, m_loadedCount, followMoves);
}

std::vector<BusMapping> BusList::busMap() const
{
    // The empty first element makes the index equal the bus number; without rows the map has size
    // 1.
    std::vector<BusMapping> map(1);
    for (const Row &r : m_rows) {
        BusMapping m;
        m.busName = r.busName;
        m.leftName = r.leftName;
        m.rightName = r.rightName;
        m.outputName = r.outputText;
        m.deviceNumber = r.deviceNumber;
        map.push_back(m);
    }
    return map;
}

} // namespace kvx
