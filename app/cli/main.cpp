// brevann-cli: the card-file core without windows.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <cstring>
#include <memory>

#include "app/cli/CliContext.h"
#include "app/cli/CliDispatch.h"
#include "services/PartialFile.h"
#include "services/PrivateTempFolder.h"
#include "store/Database.h"

using namespace brevann;

namespace {

// Exports lay out pages and render card bodies with Qt's fonts, which need
// the GUI application; it runs on the offscreen platform, so no screen is
// needed. The other commands keep the plain core application.
bool needsFonts(int argc, char** argv)
{
    if (argc < 2)
        return false;
    for (const char* word : {"export", "android-export", "android-sync"}) {
        if (std::strcmp(argv[1], word) == 0)
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<QCoreApplication> application;
    if (needsFonts(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName("brevann");
    if (Database::cipherVersion().isEmpty()) {
        CliContext::err("The database engine linked into this program cannot encrypt (PRAGMA cipher_version gave no "
                        "answer); refusing to run, card files would be written in the clear.");
        return 1;
    }
    // Folders a killed run left in the temporary folder.
    PrivateTempFolder::removeStale();
    // A run ended by SIGTERM, SIGINT or SIGHUP leaves no partial file behind.
    PartialFile::installSignalCleanup();
    QStringList words = app.arguments();
    words.removeFirst();
    return runCli(words);
}
