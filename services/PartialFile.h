#pragma once

#include <QString>

namespace brevann {

// A file written beside the file it is for (its target) under a private name,
// ".TARGET.TAG-XXXXXX" in the target's folder, mode 0600: the new contents of
// the target, renamed over it by commit() once complete, or a work file of
// the run that writes the target (then tagged otherwise and never committed).
//
// No run leaves one behind. One that is not committed is removed when the
// object goes; SIGTERM, SIGINT and SIGHUP remove every one of the process
// (installSignalCleanup()); a run killed outright leaves it locked by nobody,
// and the next run that writes the same target, or opens the same card file,
// removes it (removeLeftovers()): its name, its owner and a lock prove that
// it is a leftover of this program and that no process is writing it.
class PartialFile {
public:
    // Creates the file, tagged "partial" (the new target itself) or, for a
    // work file of the run that writes the target, "body", "media",
    // "package" or "text" (the tags removeLeftovers() knows). A target that
    // is a symbolic link is written where the link points. Leftovers of
    // earlier runs for the same target go first. Check isOpen(); errorString()
    // says why not.
    explicit PartialFile(const QString& target, const char* tag = "partial");
    // A private folder instead of a file, for the many files of one run
    // (the pictures of a web page); never committed, removed with what it
    // holds.
    enum class Kind { File, Folder };
    PartialFile(const QString& target, const char* tag, Kind kind);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    QString errorString() const { return m_error; }
    // Where to write: open it by this path (the engine does, or a QFile).
    const QString& path() const { return m_path; }
    // The file the rename replaces (the link's target for a link).
    const QString& target() const { return m_target; }

    // Waits until the contents are on the disk, gives the file the target's
    // permissions (or those of a new file), renames it over the target and
    // waits for the folder. False with the reason when any step fails; the
    // target is then as it was.
    // Mode::Private keeps the file readable by its owner only.
    enum class Mode { OfTarget, Private };
    bool commit(QString* reason, Mode mode = Mode::OfTarget);
    // Takes the file under the private name again after something else put a
    // new file there (a password change renames its own copy over it).
    bool reopen();
    // Removes the file now (and a journal the engine kept beside it).
    void remove();

    // Removes what earlier runs left for target (any tag): files of this
    // user with the private name that no process holds. How many went.
    static int removeLeftovers(const QString& target);
    // Makes SIGTERM, SIGINT and SIGHUP remove every partial file of this
    // process before the program ends as the signal would end it.
    static void installSignalCleanup();
    // For a signal handler of a program that closes more gently when it is
    // not writing a file: while a partial file is held, removes them all and
    // ends the program as the signal would end it; returns otherwise. Safe
    // in a signal handler.
    static void endWritingRunOnSignal(int signal);

private:
    QString m_target;
    QString m_path;
    QString m_error;
    int m_fd = -1;
    int m_slot = -1;
    Kind m_kind = Kind::File;
};

}  // namespace brevann
