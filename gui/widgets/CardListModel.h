#pragma once

#include <QAbstractListModel>

namespace brevann {

class CardFileSession;

// The size card icons are drawn at in the list.
inline constexpr int kListIconSize = 16;

// The card list as a model over the session's in-memory list: rows are
// drawn on demand, no object is made per card and scrolling never reads the
// database.
class CardListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit CardListModel(CardFileSession& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    void setShowIcons(bool show);
    bool showIcons() const { return m_showIcons; }
    // The list was rebuilt: every row may have changed.
    void rebuilt();

    // The drag format: the uids of the dragged cards, one a line.
    static constexpr const char* kUidMimeType = "application/x-brevann-card-uids";

private:
    CardFileSession& m_session;
    bool m_showIcons = false;
};

}  // namespace brevann
