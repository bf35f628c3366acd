#include "session/CardFileSession.h"

#include "session/ImportRun.h"

namespace brevann {

CardFileSession::CardFileSession(Prompts& prompts, Options& options, QObject* parent)
    : QObject(parent), m_ctx(*this, prompts, options)
{
}

// The importer's type is complete only here.
CardFileSession::~CardFileSession() = default;

ImportRun& CardFileSession::importer()
{
    if (!m_importer)
        m_importer = std::make_unique<ImportRun>(*this);
    return *m_importer;
}

}  // namespace brevann
