/*
 * Reads the user's header templates and the stored choice, and makes header builders that prepare
 * a joined card's header in the chosen template.
 */
#include "export/header/UserHeader.h"

#include <QGuiApplication>
#include <QTextDocument>

#include "document/HeaderDocument.h"
#include "settings/HeaderChoice.h"

namespace brevann {

bool UserHeader::load(QString* error)
{
    const bool read = m_templates.load(error);
    m_number = HeaderChoice::read();
    return read;
}

const HeaderStyle& UserHeader::style() const
{
    return m_templates.at(styleNumber());
}

HeaderMaker UserHeader::maker(Qt::LayoutDirection direction) const
{
    // The init-captures copy the style and the palette, so later changes to either never reach a
    // maker already made.
    return [style = style(), direction, palette = QGuiApplication::palette()](QTextDocument& header,
                                                                              const QString& title) {
        HeaderDocument::prepareJoined(header, title, style, direction, palette);
    };
}

}  // namespace brevann
