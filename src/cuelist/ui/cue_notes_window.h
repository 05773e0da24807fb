#pragma once
// The notepad: the notes of the selected cue, edited in place; every change is written
// into the cue at once. Escape here stops like Escape in the cue list. UI thread only.
#include <QString>
#include <QWidget>

class QPlainTextEdit;

namespace kvx {

class CueList;
class CueListOperator;

class CueNotesWindow : public QWidget
{
    Q_OBJECT
public:
    CueNotesWindow(CueList &list, CueListOperator &op, QWidget *parent = nullptr);

    // Font, colours and size from the settings and the stored window size.
    void load(int widthTwips, int heightTwips);
    // The notepad font from the settings (the settings dialog changed it).
    void applyFont();
    // Caption and text for the selected cue.
    void updateComments();
    void updateColours();
    QPlainTextEdit *textBox() const { return m_text; }

signals:
    void hiddenByOperator();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void textChanged();
    void applyTextColour();

    CueList &m_list;
    CueListOperator &m_op;
    QPlainTextEdit *m_text = nullptr;
    bool m_loading = false;
    QString m_shownNotes; // the notes as stored of the cue the box shows
};

} // namespace kvx
