#pragma once
// The MIDI effects window's logic without its window ("MIDI Sequence Functions"): its
// settings, the time fields and the slider, and the batch it runs on the editor's grid (one
// time operation, then a fixed chain of operations for each ticked channel). UI thread only.
#include "midi/sequences/sequence_manager.h"

#include <QString>
#include <QStringList>
#include <array>

namespace kvx {

class SeqEditor;

class SeqEffects
{
public:
    enum TimeOp { StartAtZero, MoveLeftLocator, StretchToEnd };
    // The manager's general-mode height (twips): the window stands that far above the centre.
    static constexpr int kManagerHeight = SequenceManager::kGeneralHeight;

    static QStringList filterTypes();

    // The editor's first and last times: written into the left and end fields.
    void filldetails(int first, int last);
    int startMs() const { return m_startMs; }
    int finalMs() const { return m_finalMs; }
    int shiftMs() const { return m_shiftMs; }
    // The slider position the end fields give (50..200); none while the last time is 0.
    int sliderFromEnd(int current) const;
    // The end fields from a slider position.
    void endFromSlider(int percent);

    // Runs the time operation, then each ticked channel's chain; the editor counts the grid as
    // changed for each operation that found rows.
    void process(SeqEditor &editor);

    std::array<bool, 16> channels {};
    bool shiftChan = false;
    QString finalChan = QStringLiteral("1");
    bool useFixedVel = false;
    QString fixedAmount = QStringLiteral("100");
    bool removeEvents = false;
    bool filterEvents = false;
    QString filterType = QStringLiteral("Note Off");
    bool keepFilter = false;
    bool transposeNotes = false;
    QString transposeAmount = QStringLiteral("0");
    bool compressVel = false;
    QString compressAmount = QStringLiteral("100");
    bool addVel = false;
    QString addAmount = QStringLiteral("0");
    bool findReplace = false;
    QString findCC = QStringLiteral("0");
    QString replaceCC = QStringLiteral("0");
    TimeOp timeOp = MoveLeftLocator;
    bool processSelect = false;
    std::array<QString, 4> left { QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00"),
                                  QStringLiteral("000") };
    std::array<QString, 4> end = left;

private:
    void processChannel(SeqEditor &editor, int c);

    int m_startMs = 0;
    int m_finalMs = 0;
    int m_shiftMs = 0;
};

} // namespace kvx
