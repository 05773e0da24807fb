/*
 * Lets the user choose the player at which inserted files begin and passes the choice on through a
 * callback. prepare() stores the drop cue and the new-cue flag, and the Insert button later sends
 * both along with the answers from the widgets. The values must therefore be stored before Insert
 * is pressed, which launchDialog() ensures by calling prepare() ahead of exec().
 */
#include "audio/setup/ui/insert_files_chooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvx {

InsertFilesChooser::InsertFilesChooser(const QStringList &playerNames, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Insert Files"));
    setObjectName(QStringLiteral("dragDropChooser"));
    setModal(true);
    setFont(QFont(QStringLiteral("Tahoma")));
    m_names = new QComboBox(this);
    m_names->setObjectName(QStringLiteral("comboNames"));
    for (int p = 1; p <= playerNames.size(); ++p)
        m_names->addItem(QStringLiteral("%1 - %2").arg(p).arg(playerNames[p - 1]));
    // An empty name list leaves index -1, which the Insert handler turns into start player 0.
    m_names->setCurrentIndex(playerNames.isEmpty() ? -1 : 0);
    m_consecutive = new QCheckBox(
        QStringLiteral("Consecutive players only (overwrite exisiting data)"), this);
    m_consecutive->setObjectName(QStringLiteral("checkAllowConsecutive"));
    m_insert = new QPushButton(QStringLiteral("Insert"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_insert, &QPushButton::clicked, this, [this] {
        const bool consecutive = m_consecutive->isChecked();
        // The dialog is hidden and accepted before the callback runs, yet the callback still
        // finishes before exec() returns, because it runs inside this click handler.
        hide();
        // List indexes start at 0 and players at 1, so index 4 means player 5.
        const int start = m_names->currentIndex() + 1;
        accept();
        if (insert)
            insert(start, consecutive, m_dropCue, m_newCue);
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_insert);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Insert Files beginning at Player:")));
    layout->addWidget(m_names);
    layout->addWidget(m_consecutive);
    layout->addLayout(buttons);
}

void InsertFilesChooser::prepare(int dropCue, bool creatingNewCue)
{
    m_dropCue = dropCue;
    m_newCue = creatingNewCue;
}

void InsertFilesChooser::launchDialog(int dropCue, bool creatingNewCue)
{
    prepare(dropCue, creatingNewCue);
    exec();
}

} // namespace kvx
