/*
 * Shows text received from the telnet devices and passes key presses on to the connection chosen
 * in the combo box. Arriving text collects in m_pending until a 50 ms timer has flushPending
 * insert it as one block, and both the buffer and the view are cut to kKeptCharacters. Keys are
 * caught by an event filter on the output pane, which also decides whether they appear locally.
 * The constructor only builds the controls; load() must follow to announce the terminal to the
 * ports and apply the stored names, colours and geometry.
 */
#include "comms/ui/telnet_terminal_window.h"

#include "comms/comms_ports.h"
#include "shell/shell_state.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/ui/window_utils.h"
#include "widgets/platform_key_code.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <limits>

namespace kvx {

namespace {

// Window sizes are stored in twips, as the settings always were.
constexpr int kTwipsPerPixel = 15;
// In pixels the smallest window is 226 by 96: 3400 / 15 rounds down to 226 and 1440 / 15 is 96.
constexpr int kMinWidthTwips = 3400;
constexpr int kMinHeightTwips = 1440;

// The geometry settings are 16-bit, so 2184 pixels (32760 twips) can be stored and 2185 (32775)
// cannot.
bool fitsInt16(int v)
{
    return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}

} // namespace

TelnetTerminalWindow::TelnetTerminalWindow(CommsPorts &ports, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_ports(ports)
{
    setObjectName(QStringLiteral("telnetResponse"));
    setWindowTitle(QStringLiteral("Telnet Port Monitor (Terminal)"));
    // Closing destroys the window, so a pointer kept by a caller dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    m_output = new QPlainTextEdit(this);
    m_output->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // An undo history would hold on to the text that trimming removes.
    m_output->setUndoRedoEnabled(false);
    m_output->installEventFilter(this);
    m_names = new QComboBox(this);
    m_echo = new QCheckBox(QStringLiteral("Echo"), this);
    m_echo->setChecked(true);
    m_includeComm = new QCheckBox(QStringLiteral("Include Comm Name"), this);
    auto *clear = new QPushButton(QStringLiteral("Clear"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Transmit:"), this));
    top->addWidget(m_names);
    top->addWidget(m_echo);
    top->addWidget(m_includeComm);
    top->addStretch();
    top->addWidget(clear);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_output, 1);

    connect(clear, &QPushButton::clicked, m_output, &QPlainTextEdit::clear);
    // Connected to clicked, which setChecked does not emit, so load() can set the box without
    // writing the setting back.
    connect(m_includeComm, &QCheckBox::clicked, this,
            [](bool on) { settings().appearance.telnetShowName = on ? -1 : 0; });
    connect(&ports, &CommsPorts::telnetDataArrived, this, &TelnetTerminalWindow::dataArrival);
    m_batch.setSingleShot(true);
    m_batch.setInterval(50);
    connect(&m_batch, &QTimer::timeout, this, &TelnetTerminalWindow::flushPending);
}

TelnetTerminalWindow::~TelnetTerminalWindow()
{
    // Repeats closeEvent's bookkeeping for a window destroyed without being closed, for instance
    // by its parent.
    m_ports.setTerminalOpen(false);
    showData().workspaceLayout.telnetResponse.visible = 0;
}

void TelnetTerminalWindow::load()
{
    m_ports.setTerminalOpen(true);
    showData().workspaceLayout.telnetResponse.visible = -1;
    fillTelnetNames();
    updateColours();
    m_includeComm->setChecked(settings().appearance.telnetShowName != 0);
    applyStoredGeometry();
}

void TelnetTerminalWindow::fillTelnetNames()
{
    m_names->clear();
    const auto &table = showData().netConnectionTable;
    // Eight entries are added even when the table is shorter, so a combo index is also the
    // connection index that sendTelnetChar receives.
    for (size_t i = 0; i < 8; ++i)
        m_names->addItem(i < table.size() ? table[i].name : QString());
    m_names->setCurrentIndex(-1); // no connection chosen until the operator picks one
}

void TelnetTerminalWindow::updateColours()
{
    const bool dark = settings().appearance.darkTheme != 0;
    QPalette p = m_output->palette();
    p.setColor(QPalette::Base,
               dark ? declarations::storedColour(shellState().darkThemeBackColour)
                    : QColor(Qt::white));
    p.setColor(QPalette::Text,
               dark ? declarations::storedColour(shellState().darkThemeForeColour)
                    : QColor(Qt::black));
    m_output->setPalette(p);
}

void TelnetTerminalWindow::dataArrival(const QString &telnetData, int kvxport)
{
    if (settings().appearance.telnetShowName != 0) {
        const auto &table = showData().netConnectionTable;
        // A port outside the table gets an empty name. The heading is added per arrival, on a line
        // of its own, not per line of device text.
        const QString name = kvxport >= 0 && size_t(kvxport) < table.size()
            ? table[size_t(kvxport)].name
            : QString();
        m_pending += name + QStringLiteral(": \r\n");
    }
    m_pending += telnetData;
    // Only the newest text can stay, so a flood is trimmed before it reaches the view.
    if (m_pending.size() > kKeptCharacters)
        m_pending.remove(0, m_pending.size() - kKeptCharacters);
    // A running timer is not restarted, so a steady stream cannot keep postponing the flush.
    if (!m_batch.isActive())
        m_batch.start();
}

void TelnetTerminalWindow::flushPending()
{
    if (m_pending.isEmpty())
        return;
    QString text = std::exchange(m_pending, QString());
    // Device line ends (CR LF, lone CR) become the view's line breaks; nothing is added.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Must follow the CR LF replacement; done first, it would turn one CR LF into two line breaks.
    text.replace(u'\r', u'\n');
    QTextCursor cursor(m_output->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    // characterCount includes the document's final paragraph separator, hence the minus one. With
    // 200050 characters of text it returns 200051, and the excess is 50.
    const int excess = m_output->document()->characterCount() - 1 - kKeptCharacters;
    if (excess > 0) {
        QTextCursor head(m_output->document());
        // A new cursor has its anchor at 0, so this selects exactly the oldest `excess`
        // characters.
        head.setPosition(excess, QTextCursor::KeepAnchor);
        head.removeSelectedText();
    }
    m_output->moveCursor(QTextCursor::End);
}

QString TelnetTerminalWindow::text() const
{
    return m_output->toPlainText();
}

int TelnetTerminalWindow::virtualKeyCode(int qtKey, const QString &text)
{
    if (const int code = platformKeyCode(qtKey))
        return code;
    // Punctuation keys: their character when it is plain ASCII.
    if (text.size() == 1 && text.at(0).unicode() < 128)
        return text.at(0).unicode();
    // No code to send; the event filter then skips the connection.
    return -1;
}

bool TelnetTerminalWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_output && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int connection = m_names->currentIndex();
        const int code = virtualKeyCode(key->key(), key->text());
        if (connection >= 0 && code >= 0)
            m_ports.sendTelnetChar(code, connection);
        // Returning true swallows the key, so with Echo off it is sent but not typed into the
        // view.
        return !m_echo->isChecked();
    }
    return QWidget::eventFilter(watched, event);
}

void TelnetTerminalWindow::applyStoredGeometry()
{
    const auto &a = settings().appearance;
    // While this is set, resizeEvent neither enforces the minimum nor writes the size to the
    // settings.
    m_applyingGeometry = true;
    // Zero means nothing is stored; the defaults come to 466 by 266 pixels.
    const int height = a.telnetHeight != 0 ? a.telnetHeight : 4000;
    const int width = a.telnetWidth != 0 ? a.telnetWidth : 7000;
    resize(width / kTwipsPerPixel, height / kTwipsPerPixel);
    if (a.telnetLeft != 0 || a.telnetTop != 0)
        move(a.telnetLeft != 0 ? a.telnetLeft / kTwipsPerPixel : x(),
             a.telnetTop != 0 ? a.telnetTop / kTwipsPerPixel : y());
    m_applyingGeometry = false;
}

void TelnetTerminalWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_applyingGeometry || isMinimized())
        return;
    int width = this->width() * kTwipsPerPixel;
    int height = this->height() * kTwipsPerPixel;
    if (width < kMinWidthTwips || height < kMinHeightTwips) {
        width = std::max(width, kMinWidthTwips);
        height = std::max(height, kMinHeightTwips);
        // The nested resize event ends here too: 226 pixels is 3390 twips, still under the
        // minimum, but resizing to the same size sends no further event.
        resize(width / kTwipsPerPixel, height / kTwipsPerPixel);
    }
    auto &a = settings().appearance;
    if (fitsInt16(height))
        a.telnetHeight = int16_t(height);
    if (fitsInt16(width))
        a.telnetWidth = int16_t(width);
}

void TelnetTerminalWindow::closeEvent(QCloseEvent *event)
{
    auto &a = settings().appearance;
    const int top = y() * kTwipsPerPixel;
    const int left = x() * kTwipsPerPixel;
    // A place the 16-bit settings cannot hold is not stored.
    if (fitsInt16(top))
        a.telnetTop = int16_t(top);
    if (fitsInt16(left))
        a.telnetLeft = int16_t(left);
    a.telnetShowName = m_includeComm->isChecked() ? -1 : 0;
    m_ports.setTerminalOpen(false);
    showData().workspaceLayout.telnetResponse.visible = 0;
    QWidget::closeEvent(event);
}

} // namespace kvx
