#pragma once
// The editing side of the `sysCommand` window without its widgets: the event list of the
// selected cue, showing an event in the fields, add, edit and apply, delete and test, and
// the cue references of the commands that name a cue. UI thread only.
#include "triggers/command_fields.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvx {

class SystemCommands;

class SystemCommandEditor
{
public:
    static constexpr char kTitle[] = "System Command";

    explicit SystemCommandEditor(SystemCommands *commands);

    // The cue the editor works on; the cue list's selectedCueIndex by default.
    void setSelectedCue(std::function<int()> selected) { m_selectedCue = std::move(selected); }
    int selectedCue() const;
    // The number shown in `cuenum`.
    QString selectedCueNumber() const;

    // The rows of `commandEvents`.
    QStringList eventRows() const;

    // Click on event k: the fields show it (and a cue reference follows renumbering).
    bool showEvent(int k, CommandFields &fields);
    // Double-click on event k: remembers it for apply. False when there is nothing to edit.
    bool beginEdit(int k);
    bool editing() const { return m_editing; }
    int editSlotIndex() const { return m_editSlotIndex; }
    int editEventIndex() const { return m_editEventIndex; }

    // Each refuses with the program's message and stores or runs nothing when a field
    // does not convert, a cue number is not in the list, or the target is gone.
    bool addEvent(CommandFields &fields);
    bool applyEdit(CommandFields &fields);
    bool deleteEvent(int k);
    bool testEvent(CommandFields &fields);

    // The number a field's text starts with, rounded to a 16-bit integer; nothing when it
    // does not fit.
    static std::optional<int16_t> fieldValue(const QString &text);

private:
    struct Values
    {
        QString code;
        std::array<int16_t, 4> ints {};
        QString dataString;
    };
    bool resolveCueReference(const QString &code, CommandFields &fields) const;
    std::optional<Values> convert(const QString &code, const CommandFields &fields) const;
    std::optional<int> cueIndexOfNumber(const QString &number) const;
    static void cueNotFound();
    void afterEdit(bool added);

    SystemCommands *m_commands;
    std::function<int()> m_selectedCue;
    bool m_editing = false;
    int m_editSlotIndex = 0;
    int m_editEventIndex = 0;
    int m_editCue = 0;
};

} // namespace kvx
