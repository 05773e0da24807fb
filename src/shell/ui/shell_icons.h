#pragma once
// The shell's own pictures, drawn in code: the menu icons addressed by key, the toolbar
// images addressed by number and the toolbar's background pattern. UI thread only, but for
// the splash picture.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace kvx {

class ShellIcons
{
public:
    // The menu icon of a key ("NEW2", "OPEN2", ...); a null icon for an unknown key.
    static QIcon menuIcon(const QString &key);
    static QStringList menuIconKeys();
    // The toolbar image of a number from 1; a null icon for a number without a picture.
    static QIcon toolbarImage(int number);
    // The 212 x 25 pixel tile behind the toolbar.
    static QPixmap toolbarPattern();
    // The splash picture. Paints on an image only, so any thread may draw it.
    static QImage splashPicture(const QSize &size);
};

} // namespace kvx
