#pragma once
// The Media Manager window (mediafiles): the list of the show's media files by cue or as
// files, with totals, and its print-out. A view over MediaList; UI thread.
#include <QWidget>

#include <functional>

class QLabel;
class QPrinter;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace kvx {

class MediaActions;
class MediaList;
class MediaOptionsTabs;
struct ShowData;

class MediaManagerWindow : public QWidget
{
    Q_OBJECT
public:
    MediaManagerWindow(MediaList &list, QWidget *parent = nullptr);

    // Selects "Show Files by Cue" and builds the list.
    void refresh_Click();
    void filesByCue_Click();
    void filesOnly_Click();
    // "Print...": the printer dialog, then the page.
    void Command1_Click();
    // The list as it shows now, on `printer`; false when the job could not be started.
    bool PrintListView(QPrinter &printer);

    // The media folder, copy and export tabs over the show and its actions.
    void attachOptions(ShowData &show, MediaActions &actions, double systemRate);
    MediaOptionsTabs *options() const { return m_options; }

    QTreeWidget *listView() const { return m_list; }
    QTabWidget *tabs() const { return m_tabs; }
    QString storageText() const;
    QString filesInUseText() const;

    std::function<QString()> showFileName;
    // OK: the media options into the show before the window closes.
    std::function<void()> storeMediaOptions;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void fillRows();
    void columnClicked();

    MediaList &m_mediaList;
    QTabWidget *m_tabs = nullptr;
    QTreeWidget *m_list = nullptr;
    QRadioButton *m_byCue = nullptr;
    QRadioButton *m_filesOnly = nullptr;
    QLabel *m_storage = nullptr;
    QLabel *m_filesInUse = nullptr;
    MediaOptionsTabs *m_options = nullptr;
};

} // namespace kvx
