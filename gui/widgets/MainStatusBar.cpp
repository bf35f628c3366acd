/*
 * Puts six sunken label panels in the status bar and fills them from the session: card count,
 * selected count, the current card's created and modified times, its size, and the zoom text. The
 * zoom text is kept apart from its label, so update() can clear every panel without a file and
 * show the zoom again once a file is open.
 */
#include "gui/widgets/MainStatusBar.h"

#include <QLabel>
#include <QStatusBar>

#include "services/TextHelpers.h"
#include "services/TimeStamps.h"
#include "session/CardFileSession.h"

namespace brevann {

MainStatusBar::MainStatusBar(QStatusBar* bar)
{
    // Minimum widths in panel order: cards, selected, created, modified, size, zoom.
    const int widths[] = {80, 80, 160, 160, 80, 50};
    for (int w : widths) {
        auto* panel = new QLabel;
        panel->setMinimumWidth(w);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(panel);
        m_panels.append(panel);
    }
}

QString MainStatusBar::text(int panel) const
{
    // QList::value gives null for an index out of range, so text(-1) or text(6) returns an empty
    // string.
    return m_panels.value(panel) ? m_panels[panel]->text() : QString();
}

void MainStatusBar::setZoomText(const QString& text)
{
    m_zoomText = text;
    // Panel 0 is empty before the first update and after an update with no open file; the zoom
    // panel then stays blank, and the stored text shows at the next update with a file.
    if (!m_panels[0]->text().isEmpty())
        m_panels[5]->setText(text);
}

void MainStatusBar::update(const CardFileSession& session)
{
    if (!session.isOpen()) {
        for (QLabel* panel : m_panels)
            panel->clear();
        return;
    }
    const CardRow* card = session.currentCard();
    m_panels[0]->setText("Cards: " + QString::number(session.cardCount()));
    m_panels[1]->setText("Selected: " + QString::number(session.GetSelectedCardsCount()));
    // Without a current card, or with a null timestamp, the panel is blank rather than a caption
    // with no value.
    m_panels[2]->setText(card && !card->created.isNull() ? "Created: " + displayTimestamp(card->created) : QString());
    m_panels[3]->setText(card && !card->modified.isNull() ? "Modified: " + displayTimestamp(card->modified)
                                                          : QString());
    m_panels[4]->setText(card ? "Size: " + formatThousands(card->c_size) : QString());
    m_panels[5]->setText(m_zoomText);
}

}  // namespace brevann
