/*
 * Edits the command events stored for the selected cue, working on texts in CommandFields and on
 * slots that SystemCommands looks up. Add, apply and test share one path: the list position
 * becomes a code, a cue number becomes a cue index, and the four texts become 16-bit integers,
 * before anything is stored or run. Editing takes two calls: beginEdit remembers cue, slot and
 * event, and applyEdit checks that they still match. Successful changes end with eventsChanged and
 * then the expanded view's hook.
 */
#include "triggers/system_command_editor.h"

#include "cuelist/cue_list.h"
#include "platform/numeric/numeric.h"
#include "platform/ui/prompter.h"
#include "show/declarations.h"
#include "show/show_data.h"
#include "triggers/system_command_table.h"
#include "triggers/system_commands.h"

namespace kvx {

SystemCommandEditor::SystemCommandEditor(SystemCommands *commands)
    : m_commands(commands)
{
}

int SystemCommandEditor::selectedCue() const
{
    // A function set by setSelectedCue wins over the cue list. With neither, the result is 0, the
    // header cue, which addEvent refuses.
    if (m_selectedCue)
        return m_selectedCue();
    return m_commands->cueList() ? m_commands->cueList()->state().selectedCueIndex : 0;
}

QString SystemCommandEditor::selectedCueNumber() const
{
    const ShowData *show = m_commands->show();
    const int cue = selectedCue();
    // The fallback is the number addEvent tests for, so a missing show or an index outside the
    // array is refused there as the header cue.
    if (!show || cue < 0 || size_t(cue) >= show->cueArray.size())
        return QStringLiteral("0.00");
    return show->cueArray[size_t(cue)].cueNumber;
}

QStringList SystemCommandEditor::eventRows() const
{
    return m_commands->eventTexts(selectedCue());
}

std::optional<int16_t> SystemCommandEditor::fieldValue(const QString &text)
{
    return numeric::toInt16(numeric::val(text));
}

void SystemCommandEditor::cueNotFound()
{
    showMessage(PromptIcon::Critical, QString::fromLatin1(kTitle),
                QStringLiteral("Cue number not found!"));
}

std::optional<int> SystemCommandEditor::cueIndexOfNumber(const QString &number) const
{
    // The cue list has one row per cue of the running order, keyed by its number.
    const ShowData *show = m_commands->show();
    int i = 0;
    // Follows the nextCue links from cue 0, not the array order, so cues outside the chain are not
    // found. The guard ends a chain that loops: with 3 cues it takes at most 4 steps. The texts
    // must match exactly, so "1.0" does not find "1.00". A null show gives nothing.
    for (size_t guard = 0; show && guard <= show->cueArray.size(); ++guard) {
        if (i < 0 || size_t(i) >= show->cueArray.size())
            return std::nullopt;
        const CueRecord &c = show->cueArray[size_t(i)];
        if (c.cueNumber == number)
            return i;
        if (c.nextCue == NO_NEXT_CUE || c.nextCue == DELETED_CUE)
            return std::nullopt;
        i = c.nextCue;
    }
    return std::nullopt;
}

bool SystemCommandEditor::resolveCueReference(const QString &code, CommandFields &fields) const
{
    // A negative field means that the command names no cue, and nothing needs resolving.
    const int field = fields.formatCueReference(code);
    if (field < 0)
        return true;
    const std::optional<int> index = cueIndexOfNumber(fields.dataString);
    if (!index) {
        cueNotFound();
        return false;
    }
    // The command runs by index and the number remains in dataString for display. If the number is
    // found at index 7, the field becomes "7" whatever was typed there.
    fields.ints[size_t(field)] = QString::number(*index);
    return true;
}

std::optional<SystemCommandEditor::Values>
SystemCommandEditor::convert(const QString &code, const CommandFields &fields) const
{
    // Every field is converted before anything is stored, so a value that does not fit
    // leaves the slot as it was.
    Values v;
    v.code = code;
    v.dataString = fields.dataString;
    for (size_t i = 0; i < 4; ++i) {
        const auto value = fieldValue(fields.ints[i]);
        if (!value)
            return std::nullopt;
        v.ints[i] = *value;
    }
    return v;
}

bool SystemCommandEditor::addEvent(CommandFields &fields)
{
    ShowData *show = m_commands->show();
    const int cue = selectedCue();
    if (cue == 0 || selectedCueNumber() == QLatin1String("0.00")) {
        showMessage(PromptIcon::Critical, QString::fromLatin1(kTitle),
                    QStringLiteral("Cannot add data to default header cue!"));
        return false;
    }
    const QString code = syscommand::posToCode(fields.commandPos);
    if (!resolveCueReference(code, fields))
        return false;
    const auto values = convert(code, fields);
    // Last check before the show is touched: from here on the slot and the cue are written without
    // a way to refuse.
    if (!values || !show || cue < 0 || size_t(cue) >= show->cueArray.size()) {
        declarations::showErrorBox(QStringLiteral("sysCommand addEvent"),
                                   QStringLiteral("Unable to save Data"),
                                   QString::fromLatin1(kTitle));
        return false;
    }

    // Index 0 stands for no slot. The reference below is taken only after findFreeSlot, because
    // the array may grow there and move its slots.
    int slotIndex = m_commands->slotIndexOfCue(cue);
    if (slotIndex == 0)
        slotIndex = m_commands->findFreeSlot();
    CommandEventSlot &slot = show->commandEventArray[size_t(slotIndex)];
    // A slot with no events starts afresh, also one a damaged file gave odd bounds.
    if (syscommand::eventCount(slot) == 0)
        SystemCommands::clearSlot(slot);
    // Events count from 1, as element 0 is the slot's marker. A slot with 2 events gives n = 3,
    // and all six arrays grow to that bound together; a fresh slot gives n = 1.
    const int n = syscommand::eventCount(slot) + 1;
    for (auto *a : { &slot.int1, &slot.int2, &slot.int3, &slot.int4 })
        a->redimPreserve(n);
    slot.code.redimPreserve(n);
    slot.dataString.redimPreserve(n);
    slot.code[n] = values->code;
    slot.dataString[n] = values->dataString;
    slot.int1[n] = values->ints[0];
    slot.int2[n] = values->ints[1];
    slot.int3[n] = values->ints[2];
    slot.int4[n] = values->ints[3];
    show->cueArray[size_t(cue)].commandSlot = int16_t(slotIndex);
    // Replaces the free marker, so isFree no longer offers this slot to another cue.
    slot.code[0] = QString();
    afterEdit(true);
    return true;
}

bool SystemCommandEditor::showEvent(int k, CommandFields &fields)
{
    CommandEventSlot *slot = m_commands->slotOfCue(selectedCue());
    // A slot is found only when there is a show, which is why the show is used below without a
    // null check.
    if (!slot || k < 1 || k > syscommand::eventCount(*slot))
        return false;
    const QString code = slot->code[k];
    fields.commandPos = syscommand::codeToPos(code);
    fields.showCommandParameters();
    // Stored values go in after showCommandParameters, so nothing that call may put in these texts
    // survives.
    fields.ints = { QString::number(slot->int1[k]), QString::number(slot->int2[k]),
                    QString::number(slot->int3[k]), QString::number(slot->int4[k]) };
    fields.dataString = slot->dataString[k];

    // The index is the reference; the number text follows renumbering.
    const int field = CommandFields::cueReferenceField(code);
    if (field >= 0) {
        const int index = fields.ints[size_t(field)].toInt();
        const ShowData *show = m_commands->show();
        if (index >= 0 && size_t(index) < show->cueArray.size()) {
            fields.dataString = show->cueArray[size_t(index)].cueNumber;
            // Showing an event can thus update the show: with index 7 stored and cue 7 renumbered
            // from "3.00" to "4.00", the stored text becomes "4.00".
            if (fields.dataString != slot->dataString[k])
                slot->dataString[k] = fields.dataString;
        }
    }
    return true;
}

bool SystemCommandEditor::beginEdit(int k)
{
    const int cue = selectedCue();
    CommandEventSlot *slot = m_commands->slotOfCue(cue);
    if (!slot || k < 1 || k > syscommand::eventCount(*slot))
        return false;
    // The cue is remembered as well as the slot, so a later change of selection does not redirect
    // applyEdit.
    m_editing = true;
    m_editEventIndex = k;
    m_editSlotIndex = m_commands->slotIndexOfCue(cue);
    m_editCue = cue;
    return true;
}

bool SystemCommandEditor::applyEdit(CommandFields &fields)
{
    // Edit mode ends here even when the apply is refused below.
    m_editing = false;
    const QString code = syscommand::posToCode(fields.commandPos);
    if (!resolveCueReference(code, fields))
        return false;
    const auto values = convert(code, fields);
    // The remembered event must still be there and still belong to the cue it was chosen
    // on: a slot freed and given to another cue meanwhile is not written.
    CommandEventSlot *slot = m_commands->slotOfCue(m_editCue);
    if (!values || m_editSlotIndex == 0 || !slot
        || m_commands->slotIndexOfCue(m_editCue) != m_editSlotIndex || m_editEventIndex < 1
        || m_editEventIndex > syscommand::eventCount(*slot)) {
        cueNotFound();
        return false;
    }
    const int k = m_editEventIndex;
    slot->code[k] = values->code;
    slot->dataString[k] = values->dataString;
    slot->int1[k] = values->ints[0];
    slot->int2[k] = values->ints[1];
    slot->int3[k] = values->ints[2];
    slot->int4[k] = values->ints[3];
    afterEdit(false);
    return true;
}

bool SystemCommandEditor::deleteEvent(int k)
{
    if (!m_commands->deleteEventOfCue(selectedCue(), k))
        return false;
    emit m_commands->eventsChanged();
    if (m_commands->expandedView())
        SystemCommands::call(m_commands->hooks().delExpanded);
    return true;
}

bool SystemCommandEditor::testEvent(CommandFields &fields)
{
    // The fields are rewritten first, so they show the numbers that will run. A value such as
    // 40000 exceeds the 16-bit limit of 32767; it stays visible as a number and convert then
    // refuses it.
    for (QString &text : fields.ints) {
        const auto value = fieldValue(text);
        text = value ? QString::number(*value) : numeric::formatShortest(numeric::val(text));
    }
    const QString code = syscommand::posToCode(fields.commandPos);
    if (!resolveCueReference(code, fields))
        return false;
    const auto values = convert(code, fields);
    if (!values) {
        cueNotFound();
        return false;
    }
    // Runs straight from the fields, without storing an event or starting a run over the cue's
    // other events.
    m_commands->executeSystemCommand(code, values->ints[0], values->ints[1], values->ints[2],
                                     values->ints[3], values->dataString);
    return true;
}

void SystemCommandEditor::afterEdit(bool added)
{
    // Listeners hear of the change before the expanded view is asked to refresh; the hook's result
    // is not used.
    emit m_commands->eventsChanged();
    if (m_commands->expandedView())
        SystemCommands::call(added ? m_commands->hooks().addExpanded
                                   : m_commands->hooks().editExpanded);
}

} // namespace kvx
