/*
 * Holds the bookkeeping shared by every Prompts front end. The show-once notice stores the user's
 * choice after an OK. The progress window tracks its caption, maximum and position, and calls the
 * virtual progress hooks only while a run is active.
 */
#include "session/Prompts.h"

#include "settings/SettingsError.h"
#include "settings/ShowOnceChoice.h"

namespace brevann {

void Prompts::showOnce(const QString& noticeName, const QString& caption, const QString& text)
{
    if (isShowOnceSuppressed(noticeName))
        return;
    bool dontShowAgain = false;
    if (presentShowOnce(noticeName, caption, text, dontShowAgain)) {
        try {
            storeShowOnceChoice(noticeName, dontShowAgain);
        } catch (const SettingsError& e) {
            // The notice simply comes again next time; the user learns why.
            message(Kind::Error, e.text());
        }
    }
}

void Prompts::progressOpen(const QString& caption, int maximum, int threshold)
{
    progressClose();
    // For example, maximum 40 with threshold 500 leaves the run inactive, and nothing is shown.
    m_progressActive = maximum >= threshold;
    if (!m_progressActive)
        return;
    m_progressCaption = caption;
    m_progressMaximum = qMax(maximum, 0);
    m_progressPosition = 0;
    progressShow(caption, m_progressMaximum);
}

void Prompts::progressSetPosition(int value, bool showNumber, bool processEvents)
{
    if (!m_progressActive)
        return;
    // A value outside 0..maximum is neither stored nor shown, though events are still processed.
    if (value >= 0 && value <= m_progressMaximum) {
        m_progressPosition = value;
        progressUpdate(value, showNumber ? m_progressCaption + " ... " + QString::number(value) : QString());
    }
    if (processEvents)
        progressProcessEvents();
}

void Prompts::progressStep(bool showNumber, bool processEvents)
{
    // With maximum 3 and position 3 the step asks for 4, which is ignored, so the position stays
    // 3.
    progressSetPosition(m_progressPosition + 1, showNumber, processEvents);
}

void Prompts::progressClose()
{
    if (m_progressActive)
        progressHide();
    m_progressActive = false;
}

}  // namespace brevann
