// kvxpro3: the show controller's entry point.
#include "platform/ui/qt/qt_prompter.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("QRN Electronics"));
    QApplication::setApplicationName(QStringLiteral("KVX Show Control"));

    kvx::QtPrompter prompter;
    kvx::setPrompter(&prompter);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("KVX Show Control"));
    window.resize(1024, 700);
    prompter.setParentWindow(&window);
    window.show();
    return app.exec();
}
