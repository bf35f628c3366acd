/*
 * Times opening and listing a password-protected copy of a card file against the same for a plain
 * copy, once for default encryption and once for fast mode. Three copies are made in a temporary
 * folder and two are encrypted in place. Each timed open uses a fresh session whose prompts hold
 * the password in advance. The plain copy's time is printed as raw_ms.
 */
#include "bench/OpenEncryptedBench.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "session/CardFileSession.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"
#include "store/DbError.h"
#include "store/FileCipher.h"

namespace brevann {

namespace {

const QString kPassword = QStringLiteral("bench password");

// One open as a user starts it: a fresh session (no password held from
// before), the password typed when asked, the list read.
class Opening {
public:
    // The answer is queued before any open so the password prompt takes it; the plain side queues
    // an empty string.
    explicit Opening(const QString& password) { m_prompts.answer(password); }
    bool open(const QString& path) { return m_session.Init_qvmdb(path); }
    qsizetype listed() { return m_session.view().count(); }
    QString error() { return m_session.lastError(); }

private:
    Options m_options;
    ScriptedPrompts m_prompts;
    // Built after m_options and m_prompts, which it is given, because members are initialised in
    // declaration order.
    CardFileSession m_session{m_prompts, m_options};
};

// The best of a few alternating runs of each side; the sessions are made
// and closed outside the timing.
bool report(const char* name, const QString& plain, const QString& protectedFile, int runs = 3)
{
    double bestOurs = 1e18;
    double bestPlain = 1e18;
    for (int i = 0; i < runs; ++i) {
        for (const bool isProtected : {false, true}) {
            // The session is made before the timer starts and destroyed after ms is taken, so
            // neither counts.
            auto opening = std::make_unique<Opening>(isProtected ? kPassword : QString());
            QElapsedTimer timer;
            timer.start();
            const bool opened = opening->open(isProtected ? protectedFile : plain);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            // An open that succeeds but lists no cards also counts as failure, and it stops the
            // figure.
            if (!opened || opening->listed() == 0) {
                std::fprintf(stderr, "%s: %s\n", name, opening->error().toUtf8().constData());
                return false;
            }
            double& best = isProtected ? bestOurs : bestPlain;
            best = std::min(best, ms);
        }
    }
    std::printf("%s ours_ms=%.2f raw_ms=%.2f ratio=%.2f\n", name, bestOurs, bestPlain,
                bestPlain > 0 ? bestOurs / bestPlain : 0.0);
    std::fflush(stdout);
    return true;
}

}  // namespace

int benchOpenEncrypted(const QString& file)
{
    if (!QFileInfo(file).isFile()) {
        std::fprintf(stderr, "file \"%s\" not found.\n", file.toUtf8().constData());
        return 1;
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder: %s\n", dir.errorString().toUtf8().constData());
        return 1;
    }
    const QString plain = dir.filePath("plain.qvmdb");
    const QString strong = dir.filePath("default.qvmdb");
    const QString fast = dir.filePath("fast.qvmdb");
    try {
        for (const QString& copy : {plain, strong, fast}) {
            if (!QFile::copy(file, copy)) {
                std::fprintf(stderr, "%s could not be copied to %s\n", file.toUtf8().constData(),
                             copy.toUtf8().constData());
                return 1;
            }
        }
        FileCipher::encryptFile(strong, kPassword);
        // The fast copy is encrypted with kFastModePrefix put before the password, yet Opening
        // gives kPassword alone.
        FileCipher::encryptFile(fast, FileCipher::kFastModePrefix + kPassword);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.text().toUtf8().constData());
        return 1;
    }
    // When the first figure fails, the second is not run.
    if (!report("open_encrypted", plain, strong) || !report("open_encrypted_fast", plain, fast))
        return 1;
    return 0;
}

}  // namespace brevann
