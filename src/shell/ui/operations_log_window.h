#pragma once
// The "Operations Log" window: shows the log as it grows, switches logging, clears, prints
// and saves it. Closing only hides it, so the log survives. UI thread only.
#include <QDialog>

#include <functional>

class QCheckBox;
class QPagedPaintDevice;
class QPlainTextEdit;
class QPushButton;

namespace kvx {

class OperationsLog;

class OperationsLogWindow : public QDialog
{
    Q_OBJECT
public:
    explicit OperationsLogWindow(OperationsLog &log, QWidget *parent = nullptr);

    // The open show's file name and full path, for the save name and the headings.
    void setShowFile(std::function<QString()> name, std::function<QString()> path);

    // Ticks the check box as logging stands.
    void showState();
    // Shows the window, runs "Save Log..." and closes it again.
    void remoteSave();
    void clearLog();
    // "Print...": the printer dialog, then the log; a cancel ends silently.
    void printLog();
    // The printed pages: heading, the lines, rule and footer.
    void printTo(QPagedPaintDevice &device) const;
    bool saveLog();

    QCheckBox *logCheck() const { return m_check; }
    QPlainTextEdit *logText() const { return m_text; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    OperationsLog &m_log;
    QCheckBox *m_check = nullptr;
    QPlainTextEdit *m_text = nullptr;
    std::function<QString()> m_showName;
    std::function<QString()> m_showPath;
};

} // namespace kvx
