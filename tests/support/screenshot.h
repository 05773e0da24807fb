#pragma once
// Screenshots of windows for a reviewer, saved in the build folder's "screenshots" folder.
#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace kvx::test {

// Shows `w` (a no-op when it is shown already), lets it paint and saves it as `name`.
inline void saveScreenshot(QWidget &w, const QString &name)
{
    w.show();
    QCoreApplication::processEvents();
    const QString dir = QStringLiteral(KVX_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(w.grab().save(dir + u'/' + name));
}

} // namespace kvx::test
