/*
 * Implements the session's two shared helpers: a thrown DbError becomes a shown message, lastError
 * and false, and a read-only file is refused with a prompt.
 */
#include "session/SessionContext.h"

#include "session/Prompts.h"
#include "store/DbError.h"

namespace brevann {

bool SessionContext::reportDbError(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const DbError& e) {
        lastError = e.text();
        prompts.showError(e.text());
        return false;
    }
}

bool SessionContext::refusedAsReadOnly()
{
    if (!isReadOnly())
        return false;
    prompts.showError(dbFile + " is read only.");
    return true;
}

}  // namespace brevann
