#pragma once

#include <QString>

namespace brevann {

class CardViewState;
struct SessionContext;

// Copy, cut and paste of cards between windows through the transfer file
// in the settings folder.
class CardTransfer {
public:
    CardTransfer(SessionContext& ctx, CardViewState& view) : m_ctx(ctx), m_view(view) { }

    // Settings folder + "clipboard.qvmdb".
    QString transferFile() const;
    bool copySelectedCards();
    void cutSelectedCards();
    bool pasteCards();

private:
    SessionContext& m_ctx;
    CardViewState& m_view;
};

}  // namespace brevann
