#pragma once
// What the "Player Default Routing" window edits: each player's default routing (type,
// patch, fixed) and the keyword rules, as rows built from the show and written back only
// at OK. The patch lists (buses, outputs, routing groups in list order) each end in one
// empty entry, which is what a patch beyond the list shows. UI thread.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace kvx {

struct ShowData;

class DefaultRoutingEditor
{
public:
    enum Type { Bus = 0, Mono = 1, Multi = 2 };

    struct Row
    {
        QString name; // player rows: the display name; rule rows: the keyword
        int type = Bus;
        int16_t patch = 1; // bus, output or group number, as stored
        bool fixed = false; // player rows
        int16_t from = 0; // rule rows: 0 = none
        int16_t to = 0;
        int source = 0; // rule rows: the rule it was loaded from, whose reserved bytes it keeps
    };

    DefaultRoutingEditor(ShowData &show, int busCount, int playerCount, bool usePlayerNames);

    // Rows from the show. A bus or mono patch below 1 becomes 1 and an empty keyword
    // "<Enter Keyword>" in the show itself, as the window always did. False, reported to
    // the operator and nothing changed, when the engine counts more buses than the show's
    // bus map holds (the window does not open).
    bool load();

    static QStringList typeNames();
    // The names a patch of `type` may take (what the patch editor offers): bus names,
    // output names ("<Not Available>" without buses) or the groups in list order.
    QStringList patchChoices(int type) const;
    // Position of the row's patch in its list; the trailing empty entry for a bus or output
    // beyond the list.
    int patchIndex(const Row &row) const;
    QString patchText(const Row &row) const;

    int playerCount() const { return int(m_players.size()); }
    const Row &player(int row) const { return m_players[std::size_t(row - 1)]; }
    int ruleCount() const { return int(m_rules.size()); }
    const Row &rule(int row) const { return m_rules[std::size_t(row - 1)]; }

    // A new type resets the patch to the list's first entry (bus 1, output 1, no group).
    void setType(bool rules, int row, int type);
    void setPatchIndex(bool rules, int row, int index);
    void toggleFixed(int row);
    void setKeyword(int row, const QString &keyword);
    void setRange(int row, int16_t from, int16_t to);
    // "<Enter Keyword>", Bus 1, no range.
    void addRule();
    void removeRule(int row);

    // A range given at one end only is that one player; a From above To gives From..From.
    static void completeRange(int16_t &from, int16_t &to);

    // OK: the default routings and the rules back into the show.
    void save() const;

private:
    QStringList busNames() const;
    QStringList outputNames() const;
    QStringList groupNames() const;
    Row *rowAt(bool rules, int row);

    ShowData &m_show;
    int m_busCount;
    bool m_busesMissing;
    bool m_usePlayerNames;
    std::vector<Row> m_players;
    std::vector<Row> m_rules;
};

} // namespace kvx
