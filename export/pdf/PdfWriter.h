#pragma once

#include <QString>
#include <QTextCursor>
#include <QTextDocument>

#include "document/CardTextDocument.h"
#include "export/document/DocumentWriter.h"

namespace brevann {

// A PDF of the joined cards, painted by the print layout (the page setup's
// margins and page header) on A4 pages. A PDF is only laid out whole, so the
// parts are collected into one document and painted at finish().
class PdfWriter : public DocumentWriter {
public:
    void begin(QIODevice& out, const QString& target) override;
    void addPart(const QTextDocument& part) override;
    void finish() override;

private:
    QIODevice* m_out = nullptr;
    QString m_target;
    CardTextDocument m_document;
    QTextCursor m_edit;  // holds the one edit block of the whole run
    int m_parts = 0;
};

}  // namespace brevann
