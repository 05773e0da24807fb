#pragma once
// The media check's log: a read-only list of lines drawn straight from the check's own log,
// only the rows in view, so a line added to a log of 50,000 costs what one row costs. It
// follows the end while the operator has not scrolled away from it. UI thread.
#include <QAbstractScrollArea>
#include <QStringList>

#include <functional>

namespace kvx {

class ScanLogView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit ScanLogView(QWidget *parent = nullptr);

    // Where the lines come from: how many there are, and line i.
    void setLines(std::function<qsizetype()> count, std::function<QString(qsizetype)> line);
    // Lines were added or the log was emptied: the scroll range follows, and the view
    // keeps to the end when it was there.
    void linesChanged();
    qsizetype lineCount() const;
    QStringList lines() const;
    int firstVisibleLine() const;
    int visibleLineCount() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int lineHeight() const;
    void updateRanges(bool keepToEnd);

    std::function<qsizetype()> m_count;
    std::function<QString(qsizetype)> m_line;
    int m_widest = 0; // widest line drawn so far, for the horizontal range
};

} // namespace kvx
