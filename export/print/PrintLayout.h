#pragma once

class QPagedPaintDevice;
class QTextDocument;

namespace brevann {

struct PageSetup;

// Paints a document on the pages of a printer or a PDF writer: the page
// setup's margins around the page, its header ("- N -", N counting pages
// from 1 across the whole document) centred at the top in Arial (or the font
// fontconfig puts in its place), the document below it, laid out again at the
// device's resolution and broken into pages where a block asks for it.
// One layout serves printing, the preview and the PDF export.
//
// Returns the number of pages painted; 0 when the device could not be
// painted on.
int printDocument(const QTextDocument& document, QPagedPaintDevice& device, const PageSetup& setup);

// The same on a document made only to be printed: it is laid out for the
// device itself (its page size and layout change) instead of a copy. It
// must be a CardTextDocument or have one as its parent, so that a picture
// it does not hold is shown as missing and never loaded from a file.
int printOwnDocument(QTextDocument& document, QPagedPaintDevice& device, const PageSetup& setup);

}  // namespace brevann
