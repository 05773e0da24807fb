#include "shell/show_digest.h"

#include "show/show_data.h"
#include "show/show_file_writer.h"

#include <QCryptographicHash>
#include <QIODevice>
#include <utility>

namespace kvx {

namespace {

// A device that only hashes what is written into it.
class DigestDevice : public QIODevice
{
public:
    DigestDevice() { open(QIODevice::WriteOnly); }
    QByteArray result() const { return m_hash.result(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        m_hash.addData(QByteArrayView(data, size));
        return size;
    }

private:
    QCryptographicHash m_hash { QCryptographicHash::Sha1 };
};

} // namespace

QByteArray showContentDigest(ShowData &show)
{
    // What the writer's preparation sets, and the layout record, as they are now.
    const std::vector<DefaultRouting> routing = show.defaultRouting;
    const QString signature = show.showSignature;
    const int16_t format = show.showFormatNumber;
    const ShowFileHeader header = show.showFileHeader;
    WorkspaceLayout layout = std::exchange(show.workspaceLayout, WorkspaceLayout {});

    DigestDevice device;
    const bool written = ShowFileWriter(show).writeShow(device);

    show.workspaceLayout = std::move(layout);
    show.showFileHeader = header;
    show.showFormatNumber = format;
    show.showSignature = signature;
    show.defaultRouting = routing;
    // A show the file cannot hold never counts as unchanged.
    return written ? device.result() : QByteArray();
}

} // namespace kvx
