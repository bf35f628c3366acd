#include "app/cli/CliCipherCommands.h"

#include <QFileInfo>

#include "app/cli/CliContext.h"
#include "store/FileCipher.h"

namespace brevann {

int CliCipherCommands::encrypt()
{
    // Its password would be taken for the new one: refused before anything
    // is asked.
    if (FileCipher::isEncrypted(m_cli.path())) {
        m_cli.prompts().showError(m_cli.path() + " is protected with a password already; decrypt it first.");
        return 1;
    }
    // Nor is a password asked for a file that cannot be rewritten (a missing
    // one is told by the open, as for every command).
    if (const QString why = FileCipher::whyNotRewritable(m_cli.path());
        !why.isEmpty() && QFileInfo(m_cli.path()).isFile()) {
        m_cli.prompts().showError(why);
        return 1;
    }
    m_cli.prompts().setFastMode(m_cli.args().has("fast"));
    // A password that will be refused is refused before the file is opened:
    // the file stays exactly as it was.
    if (!m_cli.prompts().newPassword())
        return 1;
    if (!m_cli.open())
        return 1;
    const bool ok = m_cli.session().protection().encryptFile();
    if (ok)
        m_cli.prompts().showInfo("File protected with password");
    return m_cli.finish(ok);
}

int CliCipherCommands::decrypt()
{
    if (!FileCipher::isEncrypted(m_cli.path())) {
        m_cli.prompts().showError(m_cli.path() + " is not protected with a password.");
        return 1;
    }
    if (!m_cli.open())
        return 1;
    const bool ok = m_cli.session().protection().decryptFile();
    if (ok)
        m_cli.prompts().showInfo("Password removed");
    return m_cli.finish(ok);
}

}  // namespace brevann
