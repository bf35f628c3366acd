#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

#include "store/RecentFiles.h"

namespace brevann {

class CardViewState;
struct SessionContext;

// The open card file's life: the start-up choice, opening (with the
// fall-back to the sample file), a new file, Save As, Save, the steps
// before a file is left, shutdown, and the per-file settings.
class FileLifecycle {
public:
    FileLifecycle(SessionContext& ctx, CardViewState& view) : m_ctx(ctx), m_view(view) {}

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
    QString newFileProposal() const;
    bool New_qvmdb();
    bool createNewFile(const QString& path);
    void SaveAs_qvmdb(const QString& path);
    void Save();
    void beforeLeaveFile();
    void saveifModified();
    void compactFile();
    void closeFile();

    QString getFileSetting(const QString& key);
    void setFileSetting(const QString& key, const QString& value);
    void storeLastUsedCard();

private:
    void setDbFile(const QString& path);
    void connectTo(const QString& path);

    SessionContext& m_ctx;
    CardViewState& m_view;
    RecentFiles m_recent;
    bool m_sampleFallback = true;
    std::function<bool(const QString&, bool)> m_openElsewhere;
};

}  // namespace brevann
