/*
 * Turns the chosen row of the command list into its code and, from that, opens and labels the
 * integer fields and the data field. The integer fields are reset or all relabelled on each
 * choice, so they carry nothing over from the command before.
 */
#include "triggers/command_fields.h"

#include "platform/numeric/numeric.h"
#include "triggers/system_command_table.h"

namespace kvx {

void CommandFields::resetIntegerFields()
{
    ints.fill(QString::fromLatin1(kClosedInt));
    intOpen.fill(false);
}

void CommandFields::disableDataField()
{
    dataString = QString::fromLatin1(kClosedData);
    dataOpen = false;
}

// The index is one that showCommandParameters keeps closed to the operator: PBP opens no integer
// field, DWP and EWP open field 0, and SPP opens 0 to 2, which leaves 0, 1 and 3 to carry the cue.
int CommandFields::cueReferenceField(const QString &code)
{
    if (code == QLatin1String("PBP"))
        return 0;
    if (code == QLatin1String("DWP") || code == QLatin1String("EWP"))
        return 1;
    if (code == QLatin1String("SPP"))
        return 3;
    return -1;
}

int CommandFields::formatCueReference(const QString &code)
{
    const int field = cueReferenceField(code);
    if (field >= 0)
        dataString = numeric::formatFixed(numeric::val(dataString), 2);
    return field;
}

void CommandFields::showCommandParameters()
{
    const QString code = syscommand::posToCode(commandPos);
    if (code.isEmpty())
        return;
    auto open = [this](int i, const char *label) {
        intOpen[size_t(i)] = true;
        ints[size_t(i)] = QString::fromLatin1(label);
    };
    auto is = [&code](const char *c) {
        return code == QLatin1String(c);
    };

    // SIP labels all four fields itself, so it needs no reset first.
    if (is("SIP")) {
        enableIntegerFields();
        open(0, "H");
        open(1, "M");
        open(2, "S");
        open(3, "h");
    } else {
        resetIntegerFields();
        if (is("GTL"))
            open(0, "");
        else if (is("FAA"))
            open(0, "10");
        else if (is("GHP"))
            open(0, "PG");
        else if (is("ATM")) {
            open(0, "LST");
            open(1, "MRK");
        } else if (is("SPP")) {
            open(0, "MIN");
            open(1, "SEC");
            open(2, "HND");
        } else if (is("EWP") || is("DWP"))
            open(0, "PLY");
    }

    // Free text keeps what was typed; a cue number field asks for one.
    if (is("AUT")) {
        enableDataField();
    } else if (is("PBP")) {
        enableDataField();
        dataString = QString::fromLatin1(kCueNumberLabel);
    } else {
        // Closing writes its own placeholder, so the cue label has to be set after it.
        disableDataField();
        if (is("SPP") || is("EWP") || is("DWP")) {
            enableDataField();
            dataString = QString::fromLatin1(kCueNumberLabel);
        }
    }
}

} // namespace kvx
