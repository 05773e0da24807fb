#pragma once
// Before a widget program creates its QApplication: is there a display to open? Qt aborts
// with a core dump when there is none; the programs say why in one line instead.
#include <QString>
#include <QStringList>
#include <cstdlib>

namespace kvx {

// Empty when a display (or a platform that needs none, such as offscreen) is there;
// otherwise the line to print, naming `program`.
inline QString displayProblem(const QString &program)
{
    const QString platform = QString::fromLocal8Bit(std::getenv("QT_QPA_PLATFORM"));
    const bool needsDisplay = platform.isEmpty() || platform.startsWith(QLatin1String("xcb"))
        || platform.startsWith(QLatin1String("wayland"));
    const auto set = [](const char *name) {
        const char *v = std::getenv(name);
        return v && *v;
    };
    if (!needsDisplay || set("DISPLAY") || set("WAYLAND_DISPLAY"))
        return {};
    return program
        + QStringLiteral(": no display found (DISPLAY and WAYLAND_DISPLAY are not set). "
                         "Start it on a desktop, or under a virtual display: xvfb-run -a ")
        + program;
}

// True when `args` (without the program name) ask for help.
inline bool asksForHelp(const QStringList &args)
{
    return args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"));
}

} // namespace kvx
