#pragma once
// A small BIN/CUE disc image of CD audio for tests (no drive needed): one track per tone,
// each `seconds` long, 44.1 kHz 16-bit stereo little-endian, made by sox, 6 dB below full
// scale. libcdio opens the .cue like a drive.
#include "support/run_program.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace kvx::test {

// Writes `name`.cue and `name`.bin into `folder`; the .cue's path, or "" when sox failed.
inline QString writeCdImage(const QString &folder, const QStringList &tonesHz, int seconds,
                            const QString &name = QStringLiteral("disc"))
{
    const QDir dir(folder);
    QFile bin(dir.filePath(name + QStringLiteral(".bin")));
    if (!bin.open(QIODevice::WriteOnly))
        return {};
    QByteArray cue = "FILE \"" + name.toUtf8() + ".bin\" BINARY\n";
    for (int i = 0; i < tonesHz.size(); ++i) {
        const QString part = dir.filePath(QStringLiteral("%1-track%2.raw").arg(name).arg(i + 1));
        if (!runProgram("sox",
                        { "-n", "-r", "44100", "-c", "2", "-b", "16", "-e", "signed-integer", "-L",
                          "-t", "raw", part, "synth", QString::number(seconds), "sine", tonesHz[i],
                          "gain", "-6" }))
            return {};
        QFile f(part);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        bin.write(f.readAll());
        f.close();
        f.remove();
        const int start = i * seconds;
        cue += QStringLiteral("  TRACK %1 AUDIO\n    INDEX 01 %2:%3:00\n")
                   .arg(i + 1, 2, 10, QLatin1Char('0'))
                   .arg(start / 60, 2, 10, QLatin1Char('0'))
                   .arg(start % 60, 2, 10, QLatin1Char('0'))
                   .toUtf8();
    }
    bin.close();
    QFile out(dir.filePath(name + QStringLiteral(".cue")));
    if (!out.open(QIODevice::WriteOnly) || out.write(cue) != cue.size())
        return {};
    return out.fileName();
}

} // namespace kvx::test
