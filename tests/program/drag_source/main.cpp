// A stand-in for a file manager in the tests of the running program: a small window that
// starts a drag of the files named on its command line when the mouse is pressed in it,
// so xdotool can carry them to the program's windows over the X drag protocol.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

class DragSource : public QWidget
{
public:
    explicit DragSource(const QStringList &files)
        : m_files(files)
    {
        setWindowTitle(QStringLiteral("KVX drag source"));
        resize(160, 120);
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        auto *data = new QMimeData;
        QList<QUrl> urls;
        for (const QString &f : m_files)
            urls << QUrl::fromLocalFile(f);
        data->setUrls(urls);
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    }

private:
    QStringList m_files;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    DragSource source(app.arguments().mid(1));
    source.move(0, 0);
    source.show();
    return app.exec();
}
