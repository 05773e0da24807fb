/*
 * Mirrors an OperationsLog in a read-only text box and lets the operator switch, clear, print and
 * save it. The log object owns the lines: the window copies the ones already there while it is
 * built and from then on follows the log's signals, so a change made elsewhere shows here too.
 * Clearing goes to the log, and the box empties on the log's cleared signal. Printing reads the
 * lines from the log again, not from the text box. The log is held by reference and must outlive
 * the window.
 */
#include "shell/ui/operations_log_window.h"

#include "shell/operations_log.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvx {

// Both getters start as functions that return an empty string, because calling an empty
// std::function throws; saving and printing therefore work before setShowFile has run.
OperationsLogWindow::OperationsLogWindow(OperationsLog &log, QWidget *parent)
    : QDialog(parent)
    , m_log(log)
    , m_showName([] { return QString(); })
    , m_showPath([] { return QString(); })
{
    setObjectName(QStringLiteral("operationsLog"));
    setWindowTitle(QStringLiteral("Operations Log"));
    m_check = new QCheckBox(QStringLiteral("Log Show Operations using System Clock Time"), this);
    m_check->setObjectName(QStringLiteral("Check1"));
    auto *clear = new QPushButton(QStringLiteral("Clear Log"), this);
    clear->setObjectName(QStringLiteral("clearLog"));
    auto *print = new QPushButton(QStringLiteral("Print..."), this);
    print->setObjectName(QStringLiteral("printLog"));
    auto *save = new QPushButton(QStringLiteral("Save Log..."), this);
    save->setObjectName(QStringLiteral("saveLog"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("opLog"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Lines logged before the window existed sent it no signal, so they are copied here, ahead of
    // the lineAppended connection, and none shows twice.
    for (const QString &line : log.lines())
        m_text->appendPlainText(line);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_check, 1);
    buttons->addWidget(clear);
    buttons->addWidget(print);
    buttons->addWidget(save);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_text, 1);
    resize(640, 420);

    connect(m_check, &QCheckBox::toggled, &m_log, &OperationsLog::setLogShowOperations);
    connect(&m_log, &OperationsLog::logShowOperationsChanged, this,
            &OperationsLogWindow::showState);
    connect(&m_log, &OperationsLog::lineAppended, m_text, &QPlainTextEdit::appendPlainText);
    connect(&m_log, &OperationsLog::cleared, m_text, &QPlainTextEdit::clear);
    connect(clear, &QPushButton::clicked, this, &OperationsLogWindow::clearLog);
    connect(print, &QPushButton::clicked, this, &OperationsLogWindow::printLog);
    connect(save, &QPushButton::clicked, this, &OperationsLogWindow::saveLog);
    showState();
}

// The functions are kept and called at each save or print, so the name is the one valid at that
// moment. Neither may be empty.
void OperationsLogWindow::setShowFile(std::function<QString()> name, std::function<QString()> path)
{
    m_showName = std::move(name);
    m_showPath = std::move(path);
}

void OperationsLogWindow::showState()
{
    // Without the blocker, setChecked would emit toggled and send the state straight back to the
    // log.
    const QSignalBlocker block(m_check);
    m_check->setChecked(m_log.logShowOperations());
}

void OperationsLogWindow::clearLog()
{
    m_log.clear();
}

bool OperationsLogWindow::saveLog()
{
    return m_log.saveLog(m_showName(), m_showPath());
}

// The window ends up hidden even if it was open before the call, and whether or not the save
// succeeded.
void OperationsLogWindow::remoteSave()
{
    show();
    saveLog();
    hide();
}

void OperationsLogWindow::printLog()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setPrintRange(m_text->textCursor().hasSelection() ? QAbstractPrintDialog::Selection
                                                             : QAbstractPrintDialog::AllPages);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printTo(printer);
}

void OperationsLogWindow::printTo(QPagedPaintDevice &device) const
{
    QPainter p;
    if (!p.begin(&device))
        return; // a printer that cannot start ends the print silently
    QFont font = p.font();
    font.setPointSize(10);
    p.setFont(font);
    const QRect page(0, 0, p.viewport().width(), p.viewport().height());
    int y = 0;
    const auto line = [&](const QString &text) {
        const int h = p.fontMetrics().lineSpacing();
        // With a page height of 1000 and a line spacing of 30, 33 lines reach 990; the next would
        // end at 1020, so it starts a new page at 0.
        if (y + h > page.height()) {
            device.newPage();
            y = 0;
        }
        // drawText places the baseline, so the ascent is added to put the top of the text at y.
        p.drawText(0, y + p.fontMetrics().ascent(), text);
        y += h;
    };
    line(QString());
    QFont heading = font;
    heading.setBold(true);
    heading.setUnderline(true);
    p.setFont(heading);
    line(m_log.heading(m_showPath()));
    p.setFont(font);
    line(QString());
    for (const QString &l : m_log.lines())
        line(l);
    font.setPointSize(8);
    p.setFont(font);
    line(QString(60, QLatin1Char('_')));
    line(m_log.footer());
    p.end();
}

void OperationsLogWindow::closeEvent(QCloseEvent *event)
{
    // Hidden, not closed: the log keeps arriving and survives.
    event->ignore();
    hide();
}

} // namespace kvx
