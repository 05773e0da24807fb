// A plain Qt program that goes through the start-up kvxpro3 goes through, written the
// obvious way, as the reference `scripts/startup-timing --reference` times the program
// against: a splash with a picture and two labels, its 600 ms timer, a dark main window
// with the program's menus and a toolbar of 30 buttons, ALSA's "null" device opened and
// fed by a thread, the 800 ms timer, then three child windows like the default layout's
// (a cue list, a player's panel, a mixer of four strips) shown and painted, and the splash
// closed. It prints when each step ends, in milliseconds since the launcher's stamp, and
// its own work beyond the two timers.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <alsa/asoundlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

namespace {

// Milliseconds from the stamp in KVX_STARTUP_T0 to now. The stamp has to be CLOCK_MONOTONIC time
// in nanoseconds, because it is subtracted from a reading of that clock: a stamp of 5000000000
// read at 5.25 s gives 250.
double sinceStart()
{
    const char *t0 = std::getenv("KVX_STARTUP_T0");
    // Without a stamp there is no zero to count from, so every mark prints -1.
    if (!t0)
        return -1;
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double(t.tv_sec) * 1e9 + double(t.tv_nsec) - std::strtod(t0, nullptr)) / 1e6;
}

void mark(const char *what)
{
    std::fprintf(stderr, "bare sequence: %s at %.0f ms\n", what, sinceStart());
}

// Needs the QApplication to exist, since it draws text and makes a pixmap. Sizes follow the
// height: at 300 pixels the letters are 60 high, centred in a band 75 high that starts at y 60.
QPixmap picture(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x20, 0x24, 0x2c));
    g.setColorAt(1, QColor(0x08, 0x0a, 0x0e));
    // A new QImage holds undefined pixels, so the gradient has to cover the whole rectangle.
    p.fillRect(img.rect(), g);
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(size.height() / 5);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0xe0, 0xe0, 0xe0));
    p.drawText(QRect(0, size.height() / 5, size.width(), size.height() / 4), Qt::AlignCenter,
               QStringLiteral("KVX"));
    // The painter lets go of the image before it is converted.
    p.end();
    return QPixmap::fromImage(img);
}

QIcon squareIcon(int k)
{
    QPixmap pm(24, 24);
    // Steps of 37 degrees round the colour circle, wrapped at 360: k 9 gives 333, k 10 gives 10.
    // As 37 and 360 share no factor, the 30 toolbar icons all differ in hue.
    pm.fill(QColor::fromHsv((k * 37) % 360, 160, 220));
    return QIcon(pm);
}

// Owns the device and the thread that feeds it. The thread keeps `this`, so the object must stay
// where it is while the thread runs; the atomic member already rules out copying and moving.
struct Audio
{
    snd_pcm_t *pcm = nullptr;
    std::atomic<bool> run { true };
    std::thread writer;

    void open()
    {
        // On failure no thread is started and the sequence goes on without sound; the destructor
        // copes with either case.
        if (snd_pcm_open(&pcm, "null", SND_PCM_STREAM_PLAYBACK, 0) < 0)
            return;
        // Two interleaved float channels at 48000 Hz, no resampling, and a latency of 16000 µs,
        // which is 768 frames or three of the writer's blocks.
        snd_pcm_set_params(pcm, SND_PCM_FORMAT_FLOAT_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2, 48000,
                           0, 16000);
        writer = std::thread([this] {
            // Samples, not frames: 256 frames of two channels make 512 floats, while
            // snd_pcm_writei below counts frames.
            std::vector<float> silence(2 * 256);
            // The time one block lasts: 256 / 48000 s is 5.333333 ms.
            timespec period { 0, 5333333 };
            while (run) {
                snd_pcm_writei(pcm, silence.data(), 256);
                nanosleep(&period, nullptr);
            }
        });
    }
    ~Audio()
    {
        // The order matters: the flag ends the loop, the join waits for the write and sleep in
        // progress, and only then may the device that thread uses be closed.
        run = false;
        if (writer.joinable())
            writer.join();
        if (pcm)
            snd_pcm_close(pcm);
    }
};

QWidget *cueList()
{
    auto *w = new QWidget;
    auto *grid = new QGridLayout(w);
    grid->addWidget(new QPushButton(QStringLiteral("GO!")), 0, 0, 2, 1);
    const char *labels[] = { "Current Cue:", "Selected Cue:", "Link Time:", "File Modified:" };
    // Label and field pairs, three to a row: i 0 to 2 fill columns 1 to 6 of row 0, and i 3 wraps
    // to columns 1 and 2 of row 1, beside the GO! button that spans both rows.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(labels[i])), i / 3, 1 + 2 * (i % 3));
        grid->addWidget(new QLineEdit(QStringLiteral("0.00")), i / 3, 2 + 2 * (i % 3));
    }
    // The bar takes columns 0 to 3, leaving 4 to 6 for the three buttons.
    grid->addWidget(new QProgressBar, 2, 0, 1, 4);
    for (int i = 0; i < 3; ++i)
        grid->addWidget(new QPushButton(QStringList { "Add", "Insert", "Delete" }[i]), 2, 4 + i);
    auto *table = new QTableWidget(1, 4);
    table->setHorizontalHeaderLabels({ "Cue", "Description", "Link", "Time" });
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("0.00")));
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("...")));
    table->selectRow(0);
    grid->addWidget(table, 3, 0, 1, 7);
    grid->addWidget(new QLabel(QStringLiteral("Cue: 0.00, Page:    Trigger: Manual    Next Cue: "
                                              "END OF SHOW")),
                    4, 0, 1, 7);
    return w;
}

QWidget *playerPanel()
{
    auto *w = new QWidget;
    auto *form = new QFormLayout(w);
    form->addRow(QStringLiteral("Player:"), new QSpinBox);
    auto *group = new QComboBox;
    group->addItem(QStringLiteral("<No Group>"));
    form->addRow(QStringLiteral("CG:"), group);
    for (const char *f : { "File:", "Level:", "In:", "Out:", "Loop:", "Bus:", "Patch:" })
        form->addRow(QString::fromLatin1(f), new QLineEdit(QStringLiteral("0")));
    form->addRow(QStringLiteral("Pan:"), new QSpinBox);
    for (const char *c : { "Freesync", "Autofollow", "Disabled" })
        form->addRow(new QCheckBox(QString::fromLatin1(c)));
    form->addRow(new QLabel(QStringLiteral("<No File Playing>     00:00 / 00:00")));
    return w;
}

QWidget *mixer()
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    for (int s = 1; s <= 4; ++s) {
        // Has no parent yet; adding it to `row` at the end of the pass hands its widgets to `w`.
        auto *strip = new QVBoxLayout;
        strip->addWidget(new QLabel(QStringLiteral("WAV%1").arg(s)));
        auto *pan = new QSlider(Qt::Horizontal);
        strip->addWidget(pan);
        strip->addWidget(new QLabel(QStringLiteral("<C>")));
        for (const char *b : { "M", "S", "F" })
            strip->addWidget(new QPushButton(QString::fromLatin1(b)));
        strip->addWidget(new QLineEdit(QStringLiteral("-100.0")));
        // The only stretch factor in the strip, so the vertical slider takes the spare height.
        strip->addWidget(new QSlider(Qt::Vertical), 1);
        strip->addWidget(new QLabel(QStringLiteral("<No File Playing>")));
        row->addLayout(strip);
    }
    return w;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Base, QColor(0x28, 0x28, 0x28));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
    dark.setColor(QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0));
    QApplication::setPalette(dark);
    mark("application made");

    QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    splash.setFixedSize(480, 300);
    auto *pic = new QLabel(&splash);
    // Made before the two text labels, so it lies beneath them.
    pic->setGeometry(splash.rect());
    pic->setPixmap(picture(splash.size()));
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(12);
    auto *version = new QLabel(QStringLiteral("v3.5"), &splash);
    auto *status = new QLabel(QStringLiteral("Status: Starting Audio Engine...."), &splash);
    version->setFont(small);
    status->setFont(small);
    version->setGeometry(410, 272, 60, 18);
    status->setGeometry(12, 272, 390, 18);
    // Moving sets the top left corner, so half the splash's size comes off the screen's centre.
    splash.move(QApplication::primaryScreen()->availableGeometry().center()
                - splash.rect().center());
    splash.show();
    // The event loop is not running yet; without this the splash would not be painted before its
    // mark.
    QCoreApplication::processEvents();
    mark("splash shown");
    // The making of the window and audio objects below falls after this reading, so it counts in
    // the first timer's lateness.
    const double timer1 = sinceStart();

    QMainWindow main;
    QMdiArea *area = nullptr;
    // Declared after the window, so on return the writer thread is stopped before the window goes.
    Audio audio;
    double timer2 = 0;
    QTimer::singleShot(600, [&] {
        const double fired = sinceStart();
        std::fprintf(stderr, "bare sequence: timer 1 late %.1f ms\n", fired - timer1 - 600);
        main.resize(1024, 768);
        for (const char *m :
             { "&File", "&Cue", "&View", "&Audio", "&MIDI", "&Comms", "&Tools", "&Window",
               "&Help" }) {
            QMenu *menu = main.menuBar()->addMenu(QString::fromLatin1(m));
            for (int i = 0; i < 12; ++i)
                menu->addAction(QStringLiteral("Item %1").arg(i));
        }
        QToolBar *tools = main.addToolBar(QStringLiteral("Tools"));
        tools->setIconSize(QSize(24, 24));
        for (int k = 0; k < 30; ++k)
            tools->addAction(squareIcon(k), QStringLiteral("Tool %1").arg(k));
        area = new QMdiArea;
        area->setBackground(QColor(0x20, 0x20, 0x20));
        main.setCentralWidget(area);
        main.statusBar()->showMessage(QStringLiteral("Ready"));
        main.setWindowTitle(QStringLiteral("QRN Electronics - KVX Show Control"));
        main.show();
        status->setText(QStringLiteral("Status: Loading Program Settings...."));
        // Still inside the timer's callback, so the window and the new status text need a push to
        // be painted before the mark.
        QCoreApplication::processEvents();
        mark("main window shown");
        audio.open();
        mark("audio started");
        timer2 = sinceStart();
        // Armed only when the first stage is done, so the two waits never overlap. This callback
        // runs after the outer one has returned: it may use main's locals by reference, but none
        // of the outer callback's own.
        QTimer::singleShot(800, [&] {
            const double fired2 = sinceStart();
            std::fprintf(stderr, "bare sequence: timer 2 late %.1f ms\n", fired2 - timer2 - 800);
            QMdiSubWindow *list = area->addSubWindow(cueList());
            list->setWindowTitle(QStringLiteral("Cuelist"));
            list->setGeometry(0, 0, 660, 620);
            QMdiSubWindow *player = area->addSubWindow(playerPanel());
            player->setWindowTitle(QStringLiteral("WavPlayer - WAV1 [1]"));
            player->setGeometry(560, 0, 460, 330);
            QMdiSubWindow *mix = area->addSubWindow(mixer());
            mix->setWindowTitle(QStringLiteral("WavPlayer Live Mixer"));
            mix->setGeometry(560, 330, 460, 300);
            // The cue list comes last: it reaches to x 660, while the other two start at 560.
            for (QMdiSubWindow *w : { mix, player, list })
                w->show();
            splash.hide();
            QCoreApplication::processEvents();
            const double ended = sinceStart();
            mark("child windows shown");
            // 1400 is both waits, 600 + 800; an end at 1650 ms gives 250. Any lateness of the
            // timers stays in the figure.
            std::fprintf(stderr, "bare sequence: own work %.0f ms\n", ended - 1400);
            QCoreApplication::quit();
        });
    });
    return app.exec();
}
