#pragma once
// The editable copy of the show's bus list that the set-up window shows: one row per bus
// with its three names, its output and the number it had when the list was loaded. Nothing
// reaches the show until storeBusMap. UI thread.
#include "audio/setup/bus_mapping.h"
#include "audio/setup/bus_order_map.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace kvx {

class BusList
{
public:
    static constexpr int kMaxBuses = 32; // 64 outputs
    static inline const QString kNoOutput = QStringLiteral("<No Output>");
    static inline const QString kUnknownDevice = QStringLiteral("<Unknown Device>");

    struct Row
    {
        QString busName;
        QString leftName;
        QString rightName;
        QString outputText;
        int16_t deviceNumber = 0; // 0 = no output
        int16_t loadedPosition = 0; // 0 for a row added since loading
    };

    // Rows from buses 1.. of `busMap`; `outputs` names the outputs of the active driver
    // (element n = output n, element 0 unused); a number beyond them shows as unknown
    // under driver 0 and as no output under driver 1.
    void load(const std::vector<BusMapping> &busMap, const QStringList &outputs, int driver);
    // Adds "Out n" on the first output; nothing with 32 rows. `firstOutput` is the name
    // the new row shows.
    void addBus(const QString &firstOutput);
    // Removes row `row` (1-based); default names of the rows after it follow their new
    // numbers, names of the operator's own stay.
    void removeBus(int row);
    void clear() { m_rows.clear(); }
    // A new bus name: the output names that read "<old> L" and "<old> R" follow it.
    void renameBus(int row, const QString &name);
    void setLeftName(int row, const QString &name);
    void setRightName(int row, const QString &name);
    // Output `number` (0 none) with the name the channel menu shows for it.
    void setOutput(int row, int16_t number, const QString &name);
    // Every row's output name again, for a new driver's output list.
    void refreshOutputs(const QStringList &outputs);

    int rowCount() const { return int(m_rows.size()); }
    const Row &row(int row) const { return m_rows[std::size_t(row - 1)]; }
    int loadedCount() const { return m_loadedCount; }
    bool hasUnknownOutput() const;
    // True when a bus of the loaded list is held by no row (it was removed, so the others
    // move up).
    bool busesMoved() const;
    // Where the loaded buses go: with `followMoves` to their rows, else they keep their
    // numbers; removed ones go to bus 1.
    BusOrderMap orderMap(bool followMoves) const;
    // The bus map the rows give (element 0 empty, names, output name and number).
    std::vector<BusMapping> busMap() const;

private:
    static QString outputName(const QStringList &outputs, int number, int driver);

    std::vector<Row> m_rows;
    int m_loadedCount = 0;
    int m_driver = 0;
};

} // namespace kvx
