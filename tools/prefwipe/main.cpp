// prefwipe: deletes the previous version's stored settings after asking. No arguments.
#include "prefwipe.h"

#include "platform/registry/settings_path.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char **argv)
{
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
        box.setTextFormat(Qt::PlainText);
        return box.exec() == QMessageBox::Yes;
    };
    kvx::prefwipe::resetPreviousSettings(kvx::registry::settingsFilePath(), ask);
    return 0;
}
