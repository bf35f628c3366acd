// Brevann: the desktop program.

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#include "gui/MainSettings.h"
#include "gui/SingleInstance.h"
#include "gui/Tf_Main.h"
#include "gui/dialogs/GuiPrompts.h"
#include "services/PartialFile.h"
#include "services/PrivateTempFolder.h"
#include "session/FileLifecycle.h"
#include "settings/Options.h"
#include "store/Database.h"

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int signal)
{
    // A file being written cannot wait for the window: its partial files go
    // and the program ends at once; the card file is only ever replaced
    // whole, so nothing of it is lost.
    brevann::PartialFile::endWritingRunOnSignal(signal);
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT close the window exactly as its close button does,
// so no edit and no setting is lost when the system shuts down; a run in
// progress (an import, a cleanup) ends first.
void closeOnSignals(brevann::Tf_Main* window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        window->closeWhenIdle();
    });
    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Brevann");
    QApplication::setOrganizationName("Brevann");
    if (brevann::Database::cipherVersion().isEmpty()) {
        std::fputs("The database engine linked into this program cannot encrypt (PRAGMA cipher_version gave no "
                   "answer); refusing to run, card files would be written in the clear.\n",
                   stderr);
        return 1;
    }
    // Folders a killed run left in the temporary folder.
    brevann::PrivateTempFolder::removeStale();
    // A file another window shows is not opened twice: that window comes
    // forward, and this program ends before drawing a window of its own.
    const QString startup = brevann::FileLifecycle::startupCardFile(
        brevann::Options::fromUserSettings(), app.arguments().value(1), brevann::MainSettings::storedLastUsedFile());
    if (!startup.isEmpty() && brevann::SingleInstance::raiseOther(startup)) {
        brevann::GuiPrompts(nullptr).showInfo("File is already opened");
        return 0;
    }
    brevann::Tf_Main window(app.arguments());
    closeOnSignals(&window);
    // The desktop session ending closes the window like its close button.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.close(); });
    window.show();
    return app.exec();
}
