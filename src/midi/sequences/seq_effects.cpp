/*
 * Applies the chosen effects to the editor's grid and keeps the time fields in step with the
 * slider. filldetails has to run first, because the slider, the shift and the stretch are all
 * measured against the first and last times it stores. Amounts stay as typed text until process
 * needs them, and each operation's result goes to the editor through markChanged.
 */
#include "midi/sequences/seq_effects.h"

#include "midi/sequences/seq_edit_ops.h"
#include "midi/sequences/seq_editor.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// Halves round to the even number, so "2.5" gives 2. A number beyond 16 bits becomes 0 instead of
// the nearest limit: "40000" gives 0, not 32767.
int value(const QString &text)
{
    const double v = std::nearbyint(SeqEventGrid::leadingNumber(text));
    return v >= -32768.0 && v <= 32767.0 ? int(v) : 0;
}

} // namespace

QStringList SeqEffects::filterTypes()
{
    return { QStringLiteral("Note Off"),       QStringLiteral("Note On"),
             QStringLiteral("Key Pressure"),   QStringLiteral("Program Change"),
             QStringLiteral("Control Change"), QStringLiteral("Channel Pressure"),
             QStringLiteral("Pitch Bend") };
}

void SeqEffects::filldetails(int first, int last)
{
    left = seqedit::timeFields(first);
    end = seqedit::timeFields(last);
    m_startMs = first;
    m_finalMs = last;
}

int SeqEffects::sliderFromEnd(int current) const
{
    // With no last time there is nothing to divide by, so the slider stays where it is.
    if (m_finalMs == 0)
        return current;
    // With a last time of 60000 ms, end fields of 90000 ms give 150, while 10000 ms gives 17 and
    // is held at 50.
    const double percent = std::nearbyint(double(seqedit::fieldsMs(end)) / m_finalMs * 100.0);
    return int(std::clamp(percent, 50.0, 200.0));
}

void SeqEffects::endFromSlider(int percent)
{
    end = seqedit::timeFields(int(std::nearbyint(percent / 100.0 * m_finalMs)));
}

void SeqEffects::process(SeqEditor &editor)
{
    SeqEventGrid &grid = editor.grid();
    const int selected = editor.selectedRow();
    if (timeOp == StartAtZero) {
        m_shiftMs = -m_startMs;
        if (m_startMs != 0)
            editor.markChanged(seqedit::shiftGlobalTime(grid, m_shiftMs, false, selected));
    } else if (timeOp == MoveLeftLocator) {
        m_shiftMs = seqedit::fieldsMs(left) - m_startMs;
        editor.markChanged(seqedit::shiftGlobalTime(grid, m_shiftMs, processSelect, selected));
    } else {
        const int target = seqedit::fieldsMs(end);
        // A last time of 0 is left out because it is the divisor of the stretch factor.
        if (target != m_finalMs && m_finalMs != 0)
            editor.markChanged(seqedit::stretchGlobalTime(grid, double(target) / double(m_finalMs),
                                                          processSelect, selected));
    }
    for (int c = 1; c <= 16; ++c) {
        if (channels[std::size_t(c - 1)])
            processChannel(editor, c);
    }
}

void SeqEffects::processChannel(SeqEditor &editor, int c)
{
    SeqEventGrid &g = editor.grid();
    // The operation is wrapped in a lambda, so an unticked one is never called and reports nothing
    // to the editor.
    const auto run = [&editor](bool ticked, auto op) {
        if (ticked)
            editor.markChanged(op());
    };
    // Order matters from here on: each step works on the grid as the steps before it left it, so
    // added velocity comes after fixed and compressed velocity.
    run(shiftChan, [&] { return seqedit::shiftChan(g, c, finalChan); });
    run(useFixedVel, [&] { return seqedit::fixVelocity(g, c, value(fixedAmount)); });
    run(removeEvents, [&] { return seqedit::removeEvents(g, c); });
    run(filterEvents, [&] {
        return keepFilter ? seqedit::keepType(g, c, filterType)
                          : seqedit::removeType(g, c, filterType);
    });
    run(transposeNotes, [&] { return seqedit::transposeEvents(g, c, value(transposeAmount)); });
    run(compressVel, [&] { return seqedit::compressVelocity(g, c, value(compressAmount)); });
    run(addVel, [&] { return seqedit::changeVelocity(g, c, value(addAmount)); });
    run(findReplace, [&] { return seqedit::findReplaceCC(g, c, value(findCC), value(replaceCC)); });
}

} // namespace kvx
