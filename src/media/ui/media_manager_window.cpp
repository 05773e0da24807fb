/*
 * Builds the tabbed window over MediaList and prints the list as it stands on screen. Each of the
 * two views has MediaList rebuild its rows, then fillRows copies them into the tree. Printing
 * takes the rows from MediaList again but the headers, widths and totals from the widgets, so the
 * paper follows the screen. The option tabs come later through attachOptions; until then m_options
 * is null and OK passes over it. OK stores the options, runs the owner's callback and closes the
 * window, and closing emits closed().
 */
#include "media/ui/media_manager_window.h"

#include "media/media_list.h"
#include "media/ui/media_list_printer.h"
#include "media/ui/media_options_tabs.h"
#include "platform/ui/prompter.h"
#include "show/declarations.h"
#include "widgets/contrast.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kvx {

namespace {

// Indexed by tree column. A twip is 1/1440 inch, so at 96 dpi the 800 of column 0 becomes 53
// pixels.
constexpr int kColumnTwips[] = { 800, 6525, 1050, 1020 };

int toPixels(const QWidget *w, int twips)
{
    return int(std::lround(twips * double(w->logicalDpiX()) / 1440.0));
}

// The inverse of toPixels up to rounding: at 96 dpi 800 twips give 53 pixels, and those read back
// as 795.
int toTwips(const QWidget *w, int pixels)
{
    return int(std::lround(pixels * 1440.0 / w->logicalDpiX()));
}

} // namespace

MediaManagerWindow::MediaManagerWindow(MediaList &list, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_mediaList(list)
{
    setObjectName(QStringLiteral("mediafiles"));
    setWindowTitle(QStringLiteral("Media Manager"));
    resize(760, 520);
    m_tabs = new QTabWidget(this);

    auto *files = new QWidget(m_tabs);
    m_list = new QTreeWidget(files);
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(4);
    m_list->setHeaderLabels({ QStringLiteral("Cue"), QStringLiteral("File Path"),
                              QStringLiteral("File Size"), QStringLiteral("Samp Rt") });
    for (int c = 0; c < 4; ++c)
        m_list->setColumnWidth(c, toPixels(this, kColumnTwips[c]));
    // Without this the header emits no sectionClicked, and columnClicked would not be reached.
    m_list->header()->setSectionsClickable(true);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this] { columnClicked(); });
    m_byCue = new QRadioButton(QStringLiteral("Show Files by Cue"), files);
    m_filesOnly = new QRadioButton(QStringLiteral("Show Files Only"), files);
    m_byCue->setChecked(true);
    // clicked comes from the operator's press and not from setChecked, so the setChecked above and
    // the one in refresh_Click build no list by themselves.
    connect(m_byCue, &QRadioButton::clicked, this, [this] { filesByCue_Click(); });
    connect(m_filesOnly, &QRadioButton::clicked, this, [this] { filesOnly_Click(); });
    auto *refresh = new QPushButton(QStringLiteral("Refresh"), files);
    auto *print = new QPushButton(QStringLiteral("Print..."), files);
    connect(refresh, &QPushButton::clicked, this, [this] { refresh_Click(); });
    connect(print, &QPushButton::clicked, this, [this] { Command1_Click(); });
    m_storage = new QLabel(m_mediaList.storageText(), files);
    m_filesInUse = new QLabel(QStringLiteral("Total Media Files in use:"), files);
    auto *filesLayout = new QVBoxLayout(files);
    filesLayout->addWidget(new QLabel(
        QStringLiteral("Below is a list of all media files currently in use in this show:"),
        files));
    filesLayout->addWidget(m_list, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(m_byCue);
    row->addWidget(m_filesOnly);
    row->addStretch(1);
    row->addWidget(refresh);
    row->addWidget(print);
    filesLayout->addLayout(row);
    filesLayout->addWidget(m_storage);
    filesLayout->addWidget(m_filesInUse);
    m_tabs->addTab(files, QStringLiteral("Media Files"));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The tabs write into the show before the callback runs, so the callback finds the new
        // settings there.
        if (m_options)
            m_options->storeMediaOptions();
        if (storeMediaOptions)
            storeMediaOptions();
        close();
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ok);
    layout->addLayout(bottom);
}

// Adds the option tabs to a window that is already built. The options object is a child of the
// window, and its tabs are filled from the show at once. The list is reached through a callback,
// so each action asks for the files in use at that moment.
void MediaManagerWindow::attachOptions(ShowData &show, MediaActions &actions, double systemRate)
{
    m_options = new MediaOptionsTabs(show, actions, this);
    m_tabs->addTab(m_options->managementTab(), QStringLiteral(" Media Management"));
    m_tabs->addTab(m_options->exportTab(), QStringLiteral("Export Show"));
    // The constructor set a QVBoxLayout, which makes the cast valid; index 1 puts the progress
    // strip between the tabs and the OK row.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_options->progressArea());
    m_options->usedFiles = [this] {
        return m_mediaList.usedFiles();
    };
    m_options->loadMediaOptions(systemRate);
    m_options->fillRuleGrid();
}

QString MediaManagerWindow::storageText() const
{
    return m_storage->text();
}

QString MediaManagerWindow::filesInUseText() const
{
    return m_filesInUse->text();
}

void MediaManagerWindow::refresh_Click()
{
    m_byCue->setChecked(true);
    filesByCue_Click();
}

// listMediaFiles runs before the rows and totals are read, because they are its results. The first
// header is set again here since filesOnly_Click blanks it.
void MediaManagerWindow::filesByCue_Click()
{
    m_list->clear();
    m_list->headerItem()->setText(0, QStringLiteral("Cue"));
    m_mediaList.listMediaFiles();
    fillRows();
    m_storage->setText(m_mediaList.storageText());
    m_filesInUse->setText(m_mediaList.filesInUseText());
}

// Only the rows and the first header change; both total labels keep the text they had.
void MediaManagerWindow::filesOnly_Click()
{
    m_mediaList.filesOnly();
    m_list->headerItem()->setText(0, QString());
    fillRows();
}

void MediaManagerWindow::fillRows()
{
    m_list->clear();
    // Red for what is wrong, as deep or as light as reads on the list's face.
    const QColor red = readableTextColour(m_list->palette().color(QPalette::Base), Qt::red);
    for (const MediaListRow &r : m_mediaList.rows()) {
        auto *item = new QTreeWidgetItem(m_list, { r.first, r.path, r.size, r.rate });
        if (r.pathRed)
            item->setForeground(1, red);
        if (r.rateRed)
            item->setForeground(3, red);
    }
    // Leaves the view at the last row; an empty list has no item to scroll to.
    if (m_list->topLevelItemCount() > 0)
        m_list->scrollToItem(m_list->topLevelItem(m_list->topLevelItemCount() - 1));
}

// Shows the current widths in the unit of kColumnTwips, separated by spaces, whichever header was
// clicked.
void MediaManagerWindow::columnClicked()
{
    QStringList widths;
    for (int c = 0; c < 4; ++c)
        widths << QString::number(toTwips(this, m_list->columnWidth(c)));
    showMessage(PromptIcon::None, QString(), widths.join(QLatin1Char(' ')));
}

bool MediaManagerWindow::PrintListView(QPrinter &printer)
{
    MediaListPrint page;
    page.showFileName = showFileName ? showFileName() : QString();
    for (int c = 0; c < 4; ++c) {
        // Read from the tree, so a print of the files-only view has an empty first header.
        page.headers << m_list->headerItem()->text(c);
        page.columnTwips.push_back(toTwips(this, m_list->columnWidth(c)));
    }
    page.rows = m_mediaList.rows();
    page.filesInUse = m_filesInUse->text();
    page.storage = m_storage->text();
    const QLocale locale;
    page.generatedAt = locale.toString(QDateTime::currentDateTime().date(), QLocale::ShortFormat)
        + QLatin1Char(' ')
        + locale.toString(QDateTime::currentDateTime().time(), QLocale::LongFormat);
    return printMediaList(printer, page);
}

void MediaManagerWindow::Command1_Click()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // A dismissed dialog ends quietly; the error box is kept for a job that PrintListView could
    // not start.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!PrintListView(printer))
        declarations::showErrorBox(
            QStringLiteral("mediafiles PrintListView"),
            QStringLiteral("Print Cue list unable to complete successfully"));
}

void MediaManagerWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit closed();
}

} // namespace kvx
