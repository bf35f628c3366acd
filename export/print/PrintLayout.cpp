#include "export/print/PrintLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include <memory>

#include "document/CardTextDocument.h"
#include "export/print/PageSetup.h"

namespace brevann {

namespace {

constexpr int kHeaderPointSize = 10;

}  // namespace

int printDocument(const QTextDocument& document, QPagedPaintDevice& device, const PageSetup& setup)
{
    // The caller's document keeps its screen layout; a copy is laid out for
    // the device, so fonts and pictures take their printed sizes. The copy
    // holds the original's pictures; for any other name it asks its parent,
    // and Qt never loads a file for a document whose parent is a document:
    // the card's missing pictures print as missing.
    CardTextDocument pictureSource;
    const std::unique_ptr<QTextDocument> copy(document.clone(&pictureSource));
    return printOwnDocument(*copy, device, setup);
}

int printOwnDocument(QTextDocument& document, QPagedPaintDevice& device, const PageSetup& setup)
{
    device.setPageMargins(setup.marginsMm, QPageLayout::Millimeter);
    document.documentLayout()->setPaintDevice(&device);
    document.setDocumentMargin(0);

    QPainter painter;
    if (!painter.begin(&device))
        return 0;

    const QFont headerFont(QFont(QString::fromLatin1(PageSetup::kHeaderFont), kHeaderPointSize), &device);
    const QFontMetricsF metrics(headerFont, &device);
    const bool header = !setup.header.isEmpty();
    // The header line and one line of space below it.
    const qreal headerHeight = header ? 2 * metrics.height() : 0;
    const QSizeF body(device.width(), device.height() - headerHeight);
    document.setPageSize(body);

    const int pages = qMax(1, document.pageCount());
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        if (header) {
            painter.setFont(headerFont);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, 0, body.width(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                             setup.headerFor(page + 1));
        }
        painter.save();
        const QRectF slice(0, page * body.height(), body.width(), body.height());
        painter.translate(0, headerHeight - slice.top());
        painter.setClipRect(slice);
        QAbstractTextDocumentLayout::PaintContext context;
        // The layout draws every line that touches the clip, also one that
        // only begins at its bottom edge (the first line of the next page)
        // or ends at its top: drawn clipped away, its text would still be
        // in the PDF twice. The lines of this page lie well inside.
        constexpr qreal kEdge = 0.5;
        context.clip = slice.adjusted(0, kEdge, 0, -kEdge);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
    return pages;
}

}  // namespace brevann
