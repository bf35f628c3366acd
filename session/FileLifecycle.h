#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

#include "store/RecentFiles.h"

namespace brevann {

class CardViewState;
class Options;
struct SessionContext;

// The open card file's life: the start-up choice, opening (with the
// fall-back to the sample file), a new file, Save As, Save, the steps
// before a file is left, shutdown, and the per-file settings.
class FileLifecycle {
public:
    FileLifecycle(SessionContext& ctx, CardViewState& view) : m_ctx(ctx), m_view(view) { }

    void setFileOpenElsewhereCheck(std::function<bool(const QString&, bool)> check)
    {
        m_openElsewhere = std::move(check);
    }
    void setSampleFallback(bool fallback) { m_sampleFallback = fallback; }
    RecentFiles& recentFiles() { return m_recent; }
    bool isFileMode() const;
    QList<QPair<QString, QString>> connectionParams() const;

    bool Init_qvmdb(const QString& path);
    bool initConnection(const QString& path);
    void createAndOpenTables(bool readOnly);
    void closeTables();
    bool Open_qvmdb(const QString& path, bool isInit, bool checkOpened);
    bool Open_file(const QString& path);
    void openStartupFile(const QString& argument, const QString& lastUsedFile);
    // The card file start-up opens first, found before any window exists so
    // that another window showing it can be asked to come forward instead;
    // empty when start-up makes a new file.
    static QString startupCardFile(const Options& options, const QString& argument, const QString& lastUsedFile);
    QString newFileProposal() const;
    bool New_qvmdb();
    bool createNewFile(const QString& path);
    void SaveAs_qvmdb(const QString& path);
    void Save();
    void beforeLeaveFile();
    void saveifModified();
    // False when it was skipped or failed (after the message).
    bool compactFile();
    void closeFile();

    QString getFileSetting(const QString& key);
    void setFileSetting(const QString& key, const QString& value);
    void storeLastUsedCard();

private:
    // What the options and the command line ask start-up to open.
    struct StartupChoice {
        QString file;             // the card file; empty with none
        bool none = false;        // a new file instead
        QString importPath;       // a file of another format, imported after
        QString missingArgument;  // a named file that does not exist
    };
    static StartupChoice chooseStartupFile(const Options& options, const QString& argument,
                                           const QString& lastUsedFile);

    void setDbFile(const QString& path);
    void connectTo(const QString& path);

    SessionContext& m_ctx;
    CardViewState& m_view;
    RecentFiles m_recent;
    bool m_sampleFallback = true;
    std::function<bool(const QString&, bool)> m_openElsewhere;
    // While a file is left: another program held it when the last used card
    // was to be written, so compacting it now would only wait and fail.
    bool m_othersHoldFile = false;
};

}  // namespace brevann
