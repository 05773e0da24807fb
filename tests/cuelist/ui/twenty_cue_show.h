#pragma once
// The 20-cue show that the Python show generator writes for the cue list's tests.
#include <QProcess>
#include <QString>

namespace kvx::test {

// Writes the show to `path`; false (with the script's errors on stderr) when it failed.
inline bool makeTwentyCueShow(const QString &path)
{
    QProcess gen;
    gen.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    gen.start(QStringLiteral("python3"),
              { QStringLiteral(KVX_TEST_SOURCE) + QStringLiteral("/make_cue_show.py"), path });
    return gen.waitForFinished(30000) && gen.exitStatus() == QProcess::NormalExit
        && gen.exitCode() == 0;
}

} // namespace kvx::test
