// prefwipe: deletes the previous version's stored settings after asking. No arguments.
#include "app/display_check.h"
#include "prefwipe.h"

#include "platform/registry/settings_path.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

// Arguments are settled before any Qt GUI object exists, so help and usage errors work without a
// display. The exit code is 2 for an unexpected argument, 1 when displayProblem() reports
// something, and 0 for help or once the procedure has returned.
int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const char *usage = "usage: prefwipe\n"
                        "Deletes the settings the previous version (3.4) of KVX Show Control "
                        "stored, after asking.\n";
    if (kvx::asksForHelp(args)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (!args.isEmpty()) {
        std::fprintf(stderr, "prefwipe: unexpected argument \"%s\"\n", qPrintable(args[0]));
        std::fputs(usage, stderr);
        return 2;
    }
    // This has to run before QApplication is built, because its constructor ends the process when
    // no platform plugin can start. Here the user gets a message and exit code 1.
    if (const QString problem = kvx::displayProblem(QStringLiteral("prefwipe"));
        !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    QApplication app(argc, argv);
    const auto ask = [](const kvx::prefwipe::Message &m) {
        using kvx::prefwipe::MessageIcon;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        switch (m.icon) {
        case MessageIcon::None:
            break;
        case MessageIcon::Information:
            icon = QMessageBox::Information;
            break;
        case MessageIcon::Exclamation:
            icon = QMessageBox::Warning;
            break;
        case MessageIcon::Critical:
            icon = QMessageBox::Critical;
            break;
        }
        QMessageBox box(icon, m.title, m.text,
                        m.yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
        // Stops Qt from guessing that a text is rich text and reading characters such as < as
        // markup.
        box.setTextFormat(Qt::PlainText);
        // An OK box returns QMessageBox::Ok and therefore gives false, as does a Yes/No box left
        // with No or Escape.
        return box.exec() == QMessageBox::Yes;
    };
    kvx::prefwipe::resetPreviousSettings(kvx::registry::settingsFilePath(), ask);
    return 0;
}
