/*
 * Builds the texts an export shows the user and runs a step that turns an exception into such a
 * text. refusesOpenFileAsTarget ties the target check to the session and shows its error through
 * the session's prompts.
 */
#include "session/ExportMessages.h"

#include <QDir>

#include "services/TextHelpers.h"
#include "services/UserError.h"
#include "session/CardFileSession.h"
#include "session/Prompts.h"

namespace brevann {

// A UserError gives its own text, and any other std::exception gives what() decoded from the local
// 8-bit encoding. Other exception types reach the caller.
QString errorOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const UserError& e) {
        return e.text();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
    return {};
}

QString damagedBodiesText(const QStringList& titles)
{
    return QStringLiteral("The body of these cards could not be read; they were exported without it:\r\n")
        + titles.join(QStringLiteral("\r\n"));
}

void reportDamagedBodies(Prompts& prompts, const QStringList& titles)
{
    if (!titles.isEmpty())
        prompts.showWarning(damagedBodiesText(titles));
}

QString exportedText(qint64 count, const QString& target)
{
    // Only a count of exactly 1 takes the singular, so 0 reads "0 cards".
    return QStringLiteral("%1 %2 exported to %3")
        .arg(formatThousands(count), count == 1 ? QStringLiteral("card") : QStringLiteral("cards"),
             QDir::toNativeSeparators(target));
}

QString openFileTargetText(const QString& target)
{
    return target + QStringLiteral(" is the open card file; choose another name.");
}

bool refusesOpenFileAsTarget(CardFileSession& session, const QString& target)
{
    if (!session.isOpenFileOrCopy(target))
        return false;
    session.prompts().showError(openFileTargetText(target));
    return true;
}

}  // namespace brevann
