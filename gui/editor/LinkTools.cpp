#include "gui/editor/LinkTools.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <array>

namespace brevann {

namespace {

struct KindStarts {
    LinkKind kind;
    std::initializer_list<const char*> starts;
};

const std::array<KindStarts, 6> kKinds = {{
    {LinkKind::Web, {"http://", "ftp://", "gopher://", "https://", "news:", "telnet:", "wais:", "www.", "ftp."}},
    {LinkKind::Mail, {"mailto:"}},
    {LinkKind::File, {"file://"}},
    {LinkKind::Phone, {"dial:", "phone:"}},
    {LinkKind::Card, {"card:", "goto:"}},
    {LinkKind::Map, {"map:"}},
}};

// A bare mail address (name@host.tld) is a mail link too.
const QRegularExpression kMailAddress(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s.]+$"));

// The address a detected word links to, or empty when it is no address.
QString detectedTarget(const QString& word)
{
    const LinkKind kind = linkKind(word);
    if (kind == LinkKind::Web || kind == LinkKind::Mail || kind == LinkKind::File) {
        // A scheme alone ("http://") is not yet an address.
        for (const KindStarts& k : kKinds)
            for (const char* start : k.starts)
                if (word.compare(QLatin1String(start), Qt::CaseInsensitive) == 0)
                    return {};
        return word;
    }
    if (kind == LinkKind::Other && kMailAddress.match(word).hasMatch())
        return QStringLiteral("mailto:") + word;
    return {};
}

// The format typed text takes after a link: the same look minus the link.
QTextCharFormat plainAfterLink(QTextCharFormat format)
{
    if (!format.isAnchor() && format.anchorHref().isEmpty())
        return format;
    format.setAnchor(false);
    format.setAnchorHref(QString());
    format.clearProperty(QTextFormat::ForegroundBrush);
    format.setFontUnderline(false);
    return format;
}

// Makes the text between start and end of cursor's block a link.
bool linkWord(QTextCursor& cursor, int start, int end)
{
    if (end <= start)
        return false;
    QTextCursor word(cursor.document());
    word.setPosition(start);
    word.setPosition(end, QTextCursor::KeepAnchor);
    // A word that is already a link keeps its target.
    QTextCursor first(cursor.document());
    first.setPosition(start + 1);
    if (first.charFormat().isAnchor())
        return false;
    const QString target = detectedTarget(word.selectedText());
    if (target.isEmpty())
        return false;
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(target);
    link.setForeground(QGuiApplication::palette().color(QPalette::Link));
    link.setFontUnderline(true);
    word.mergeCharFormat(link);
    return true;
}

// The start of the word that ends at position (inside its block).
int wordStart(const QTextBlock& block, int position)
{
    const QString text = block.text();
    int i = position - block.position();
    while (i > 0 && !isLinkDelimiter(text.at(i - 1)))
        --i;
    return block.position() + i;
}

}  // namespace

LinkKind linkKind(const QString& target)
{
    const QString lower = target.toLower();
    for (const KindStarts& k : kKinds)
        for (const char* start : k.starts)
            if (lower.startsWith(QLatin1String(start)))
                return k.kind;
    return LinkKind::Other;
}

QString linkCardTitle(const QString& target)
{
    if (linkKind(target) != LinkKind::Card)
        return target;
    return QString(target).remove(QStringLiteral("card:"), Qt::CaseSensitive);
}

QString linkAddress(const QString& target)
{
    const QString lower = target.toLower();
    if (lower.startsWith(QLatin1String("www.")))
        return QStringLiteral("http://") + target;
    if (lower.startsWith(QLatin1String("ftp.")))
        return QStringLiteral("ftp://") + target;
    return target;
}

bool isLinkDelimiter(QChar c)
{
    switch (c.unicode()) {
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case ',':
    case ';':
        return true;
    default:
        return false;
    }
}

bool detectUrlAndTerminate(QTextCursor& cursor)
{
    // The format the user asked for what comes next (a toggle switched
    // since the last character) is kept: clearing the selection would drop
    // it for the format of the character before.
    const QTextCharFormat typing = cursor.charFormat();
    cursor.clearSelection();
    const QTextBlock block = cursor.block();
    const int end = cursor.position();
    const bool made = linkWord(cursor, wordStart(block, end), end);
    cursor.setCharFormat(plainAfterLink(typing));
    return made;
}

int scanHyperlinks(QTextDocument& document)
{
    int made = 0;
    QTextCursor edit(&document);
    edit.beginEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // Every block end is a line break: the last word of each is detected.
        for (int i = 0; i <= text.size(); ++i) {
            if (i < text.size() && !isLinkDelimiter(text.at(i)))
                continue;
            const int end = block.position() + i;
            if (linkWord(edit, wordStart(block, end), end))
                ++made;
        }
    }
    edit.endEditBlock();
    return made;
}

}  // namespace brevann
