// brevann-cli: the card-file core without windows.

#include <QCoreApplication>
#include <QStringList>

#include "app/cli/CliContext.h"
#include "app/cli/CliDispatch.h"
#include "services/PrivateTempFolder.h"
#include "store/Database.h"

using namespace brevann;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("brevann");
    if (Database::cipherVersion().isEmpty()) {
        CliContext::err("The database engine linked into this program cannot encrypt (PRAGMA cipher_version gave no "
                        "answer); refusing to run, card files would be written in the clear.");
        return 1;
    }
    // Folders a killed run left in the temporary folder.
    PrivateTempFolder::removeStale();
    QStringList words = app.arguments();
    words.removeFirst();
    return runCli(words);
}
