// kvx-showtool: command-line access to the show file code, for tests and reviewers.
//   kvx-showtool new OUT            save a brand-new show
//   kvx-showtool roundtrip IN OUT   read a show file and write it back
//   kvx-showtool dump IN            print the decoded show as JSON
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include <QCoreApplication>
#include <QTextStream>
#include <memory>

using namespace kvx;

namespace {

int usage()
{
    QTextStream(stderr) << "usage: kvx-showtool new OUT\n"
                           "       kvx-showtool roundtrip IN OUT\n"
                           "       kvx-showtool dump IN\n";
    return 2;
}

int newShow(const QString &out)
{
    auto show = std::make_unique<ShowData>();
    Startup::initNewProgramShow(*show, false);
    return saveShowFile(*show, out) == -1 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("new"))
        return newShow(args[1]);
    return usage();
}
