// kvx-showtool: command-line access to the show file code, for tests and reviewers.
//   kvx-showtool new OUT            save a brand-new show
//   kvx-showtool roundtrip IN OUT   read a show file and write it back (format 1440)
//   kvx-showtool previous IN OUT    read a show file and write it in format 1380
//   kvx-showtool dump IN            print the decoded show as JSON
// IN is any readable show: .kvx3 of formats 1370 to 1440, or a version-2 .kvx.
#include "platform/registry/safe_file_save.h"
#include "show/previous_format_writer.h"
#include "show/show_data.h"
#include "show/show_file_reader.h"
#include "show/show_file_writer.h"
#include "show/startup.h"
#include "show/version2_import.h"
#include "show_json.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTextStream>
#include <cerrno>
#include <csignal>
#include <memory>
#include <unistd.h>

using namespace kvx;

namespace {

const char kUsage[] = "usage: kvx-showtool new OUT\n"
                      "       kvx-showtool roundtrip IN OUT\n"
                      "       kvx-showtool previous IN OUT\n"
                      "       kvx-showtool dump IN\n"
                      "IN is a show file of formats 1370 to 1440, or a version-2 .kvx show.\n";

int usage()
{
    QTextStream(stderr) << kUsage;
    return 2;
}

int newShow(const QString &out)
{
    auto show = std::make_unique<ShowData>();
    Startup::initNewProgramShow(*show, false);
    return saveShowFile(*show, out) == -1 ? 0 : 1;
}

// A show as start-up leaves it, then the file read over it.
std::unique_ptr<ShowData> readShow(const QString &in)
{
    auto show = std::make_unique<ShowData>();
    Startup::initNewProgramShow(*show, false);
    const bool version2 = in.endsWith(QLatin1String(".kvx"), Qt::CaseInsensitive);
    if ((version2 ? importVersion2Show(*show, in) : loadShowFile(*show, in)) != -1)
        return nullptr;
    return show;
}

int roundtrip(const QString &in, const QString &out)
{
    auto show = readShow(in);
    if (!show)
        return 1;
    return saveShowFile(*show, out) == -1 ? 0 : 1;
}

int previous(const QString &in, const QString &out)
{
    auto show = readShow(in);
    if (!show)
        return 1;
    return saveShowFileV33(*show, out) == -1 ? 0 : 1;
}

int dump(const QString &in)
{
    auto show = readShow(in);
    if (!show)
        return 1;
    QByteArray json;
    QBuffer buffer(&json);
    buffer.open(QIODevice::WriteOnly);
    tool::writeShowJson(*show, buffer);
    // Written straight to the descriptor and checked to the end: a dump into a full disk
    // (or past the file-size limit) is a failure, not a cut-short file and exit code 0.
    for (qsizetype done = 0; done < json.size();) {
        const ssize_t n
            = ::write(STDOUT_FILENO, json.constData() + done, size_t(json.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            QTextStream(stderr) << "kvx-showtool: the output could not be written: "
                                << SafeFileSave::reasonText(n < 0 ? errno : EIO) << ".\n";
            return 1;
        }
        done += n;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // A write past the file-size limit (ulimit -f) then fails with EFBIG, and the save
    // says so, rather than the tool dying on the signal.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        QTextStream(stdout) << kUsage;
        return 0;
    }
    if (args.size() == 2 && args[0] == QLatin1String("new"))
        return newShow(args[1]);
    if (args.size() == 3 && args[0] == QLatin1String("roundtrip"))
        return roundtrip(args[1], args[2]);
    if (args.size() == 3 && args[0] == QLatin1String("previous"))
        return previous(args[1], args[2]);
    if (args.size() == 2 && args[0] == QLatin1String("dump"))
        return dump(args[1]);
    return usage();
}
