/*
 * Builds the row texts for the MSC editor's lists and turns a row back into a byte, a bare name or
 * the set of fields it needs. A row's position is its identity, while the hex code at the start of
 * its text is the MIDI value, and the two drift apart wherever a list has gaps. The parsing
 * helpers therefore work on the row text, and the field lookup works on the row number. Each list
 * is built on first use and then shared by reference.
 */
#include "midi/msc/msc_tables.h"

namespace kvx::msc {

namespace {

// Row number and value are equal here: 10 becomes "0a" and then "0A", and the last row, 127,
// becomes "7F".
QStringList makeValueRows()
{
    QStringList rows;
    rows.reserve(kValueRows);
    for (int i = 0; i < kValueRows; ++i)
        rows << QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
    return rows;
}

} // namespace

// Separators take up row numbers too: row 6 is code 06, row 7 is a separator and row 8 is code 10.
// An added or removed line shifts every row after it, and kCommandFormatRows has to follow.
const QStringList &mscCommandFormatNames()
{
    static const QStringList rows = {
        "00  Reserved",
        "01  Lighting (General)",
        "02  Moving Lights",
        "03  Colour Changers",
        "04  Strobes",
        "05  Lasers",
        "06  Chasers",
        "--  -------",
        "10  Sound (General)",
        "11  Music",
        "12  CD Players",
        "13  EPROM Playback",
        "14  Audio Tape Machines",
        "15  Intercoms",
        "16  Amplifiers",
        "17  Audio Effects Devices",
        "18  Equalisers",
        "--  -------",
        "20  Machinery (General)",
        "21  Rigging",
        "22  Flys",
        "23  Lifts",
        "24  Turntables",
        "25  Trusses",
        "26  Robots",
        "27  Animation",
        "28  Floats",
        "29  Breakaways",
        "2A  Barges",
        "--  -------",
        "30  Video (General)",
        "31  Video Tape Machines",
        "32  Video Cassette Machines",
        "33  Video Disc Players",
        "34  Video Switchers",
        "35  Video Effects",
        "36  Video Character Generators",
        "37  Video Still Stores",
        "38  Video Monitors",
        "--  -------",
        "40  Projection (General)",
        "41  Film Projectors",
        "42  Slide Projectors",
        "43  Video Projectors",
        "44  Dissolvers",
        "45  Shutter Controls",
        "--  -------",
        "50  Process Control (General)",
        "51  Hydraulic Oil",
        "52  H2O",
        "53  CO2",
        "54  Compressed Air",
        "55  Natural Gas",
        "56  Fog",
        "57  Smoke",
        "58  Cracked Haze",
        "--  -------",
        "60  Pyrotechnics (General)",
        "61  Fireworks",
        "62  Explosions",
        "63  Flame",
        "64  Smoke Pots",
        "--  -------",
        "7F  All-types",
    };
    return rows;
}

// The codes jump from 0B to 10, so from row 12 on the code is the row plus 4: row 20 is hex 18,
// SET_CLOCK. The MscCommandRow values name positions in this list, not codes.
const QStringList &mscCommandNames()
{
    static const QStringList rows = {
        "00  Reserved",
        "01  GO",
        "02  STOP",
        "03  RESUME",
        "04  TIMED_GO",
        "05  LOAD",
        "06  SET",
        "07  FIRE",
        "08  ALL_OFF",
        "09  RESTORE",
        "0A  RESET",
        "0B  GO_OFF",
        "10  GO/JAM_CLOCK",
        "11  STANDBY_+",
        "12  STANDBY_-",
        "13  SEQUENCE_+",
        "14  SEQUENCE_-",
        "15  START_CLOCK",
        "16  STOP_CLOCK",
        "17  ZERO_CLOCK",
        "18  SET_CLOCK",
        "19  MTC_CHASE_ON",
        "1A  MTC_CHASE_OFF",
        "1B  OPEN_CUE_LIST",
        "1C  CLOSE_CUE_LIST",
        "1D  OPEN_CUE_PATH",
        "1E  CLOSE_CUE_PATH",
    };
    return rows;
}

// Row and code differ from the first line on: row 0 is code 01, row 10 is 0D and row 11,
// kMmcLocateRow, is 44.
const QStringList &mmcCommandNames()
{
    static const QStringList rows = {
        "01  Stop",
        "02  Play",
        "03  Deffered Play",
        "04  Fast Forward",
        "05  Rewind",
        "06  Record Strobe (Punch In)",
        "07  Record Exit (Punch Out)",
        "08  Record Pause",
        "09  Pause",
        "0A  Eject",
        "0D  MMC Reset",
        "44  Locate",
    };
    return rows;
}

const QStringList &valueRowNames()
{
    static const QStringList rows = makeValueRows();
    return rows;
}

bool isSeparatorRow(const QString &rowText)
{
    return rowText.startsWith(QLatin1String("--"));
}

// "2A  Barges" gives 42. Separators and empty text do not parse and give 0, the same as a "00"
// row, so isSeparatorRow() has to tell them apart.
int rowByte(const QString &rowText)
{
    bool ok = false;
    const int v = rowText.left(2).toInt(&ok, 16);
    return ok ? v : 0;
}

QString commandName(const QString &rowText)
{
    return rowText.mid(4);
}

// Starts with every field off and switches on what the row needs, so a row number outside the list
// leaves all of them off.
CommandFieldUse fieldUse(int row)
{
    CommandFieldUse u;
    switch (row) {
    case Reserved:
        u.hex = true;
        break;
    case Go:
    case Stop:
    case Resume:
    case Load:
    case GoOff:
    case GoJamClock:
        u.cue = CueFields::All;
        break;
    case TimedGo:
        u.cue = CueFields::All;
        u.time = true;
        break;
    case Set:
        u.setLists = true;
        u.time = true;
        break;
    case Fire:
        u.macro = true;
        break;
    case AllOff:
    case Restore:
    case Reset:
        break;
    // Row 20 lies inside the range tested under default, but it needs the time as well and so has
    // its own case.
    case SetClock:
        u.cue = CueFields::ListOnly;
        u.time = true;
        break;
    case OpenCuePath:
    case CloseCuePath:
        u.cue = CueFields::PathOnly;
        break;
    default:
        // Covers STANDBY_+ (13) to CLOSE_CUE_LIST (24), which take a cue list but no cue number or
        // path.
        if (row >= 13 && row <= 24)
            u.cue = CueFields::ListOnly;
        break;
    }
    return u;
}

} // namespace kvx::msc
