#include "audio/timeline/ui/selected_player_panel.h"

#include "audio/timeline/selected_player.h"
#include "audio/timeline/timeline_model.h"
#include "widgets/contrast.h"
#include "widgets/typed_key.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace kvx {

SelectedPlayerPanel::SelectedPlayerPanel(TimelineModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    // Two rows: what the track plays, then its loop, length and the fade boxes.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    const auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    m_file = label("selectedFilename");
    m_file->setMinimumWidth(260);
    m_trimStart = label("selectedTrimStart");
    m_trimEnd = label("selectedTrimEnd");
    m_loopIn = label("selectedLoopIn");
    m_loopOut = label("selectedLoopOut");
    m_playCount = label("selectedPlayCount");
    m_total = label("selectedTotalLength");
    grid->addWidget(m_file, 0, 0);
    grid->addWidget(m_trimStart, 0, 1);
    grid->addWidget(m_trimEnd, 0, 2);
    grid->addWidget(m_loopIn, 0, 3);
    grid->addWidget(m_loopOut, 0, 4);
    grid->addWidget(m_playCount, 1, 1);
    grid->addWidget(m_total, 1, 2);
    const auto box = [this](const char *name) {
        auto *b = new QLineEdit(this);
        b->setObjectName(QLatin1String(name));
        b->setFixedWidth(60);
        b->installEventFilter(this);
        return b;
    };
    m_fadeIn = box("selectedFadeTime");
    m_fadeOut = box("selectedFadeOutTime");
    auto *fades = new QHBoxLayout;
    fades->addWidget(new QLabel(QStringLiteral("Fade In:"), this));
    fades->addWidget(m_fadeIn);
    fades->addWidget(new QLabel(QStringLiteral("Fade Out:"), this));
    fades->addWidget(m_fadeOut);
    fades->addStretch();
    grid->addLayout(fades, 1, 3, 1, 2);
    grid->setColumnStretch(5, 1);
    showSelectedPlayer(0);
}

void SelectedPlayerPanel::setBoxColour(const char *colour)
{
    // The boxes' own greys in both themes, with a text colour that reads on them.
    const QColor face { QLatin1String(colour) };
    const QColor text
        = readableTextColour(face, QApplication::palette(m_fadeIn).color(QPalette::Text));
    const QString style
        = QStringLiteral("background-color: %1; color: %2;").arg(face.name(), text.name());
    // Every drag step fills the panel again: a style sheet set anew costs a restyle.
    for (QLineEdit *b : { m_fadeIn, m_fadeOut })
        if (b->styleSheet() != style)
            b->setStyleSheet(style);
}

void SelectedPlayerPanel::showSelectedPlayer(int track)
{
    const SelectedPlayerTexts s = SelectedPlayer::texts(m_model, track);
    const auto show = [](auto *w, const QString &text) {
        if (w->text() != text)
            w->setText(text);
    };
    show(m_file, s.fileName);
    show(m_trimStart, s.trimStart);
    show(m_trimEnd, s.trimEnd);
    show(m_loopIn, s.loopIn);
    show(m_loopOut, s.loopOut);
    show(m_playCount, s.playCount);
    show(m_total, s.totalLength);
    show(m_fadeIn, s.fadeIn);
    show(m_fadeOut, s.fadeOut);
    m_fadeIn->setEnabled(s.filled);
    m_fadeOut->setEnabled(s.filled);
    setBoxColour(s.filled ? "#c0c0c0" : "#a7b3b8");
}

void SelectedPlayerPanel::applySelectedFades()
{
    setBoxColour("#c0c0c0");
    const int track = m_model.selectedTrack();
    if (SelectedPlayer::applyFades(m_model, track, m_fadeIn->text(), m_fadeOut->text()))
        emit fadesApplied(track);
}

bool SelectedPlayerPanel::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        box->setStyleSheet(QStringLiteral("background-color: #ffffff; color: #000000;"));
        // After the focus event, or the click that gave the focus places the caret.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
        break;
    case QEvent::FocusOut:
        // Either box applies both when it is left, so neither shows a time the entry lacks.
        if (box->isEnabled())
            applySelectedFades();
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            applySelectedFades();
            return true;
        }
        const QChar c = typedChar(key);
        if (!c.isNull() && !SelectedPlayer::keyAccepted(c))
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kvx
