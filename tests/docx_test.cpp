// The DOCX writer: the package it writes, read back part by part with a
// strict XML reader, and the same package opened by LibreOffice.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QXmlStreamReader>

#include <functional>
#include <memory>
#include <vector>

#include "document/CardDocument.h"
#include "export/ExportFile.h"
#include "export/docx/DocxMedia.h"
#include "services/FileError.h"
#include "services/ZipArchive.h"
#include "services/ZipWriter.h"
#include "store/DbError.h"
#include "support/OfficeConvert.h"
#include "support/PartsAhead.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

// ---- fixture: the parts of a joined document -------------------------------

QByteArray jpegBytes()
{
    // A small solid-colour JPEG. Tests compare stored media against a second call, so the same
    // image must give the same bytes each time.
    QImage image(24, 12, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

void insertHeader(QTextCursor& cursor, const QString& title, bool pageBreak)
{
    // Formats the current block as a card header in bold 16-point DejaVu Serif. With pageBreak
    // set, the block also asks for a page break before it.
    QTextBlockFormat block;
    if (pageBreak)
        block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(block);
    QTextCharFormat header;
    header.setFontWeight(QFont::Bold);
    header.setFontPointSize(16);
    header.setFontFamilies({QStringLiteral("DejaVu Serif")});
    cursor.insertText(title, header);
}

void insertRun(QTextCursor& cursor, const QString& text, const std::function<void(QTextCharFormat&)>& shape)
{
    // The format is built from scratch by shape, so no formatting carries over from the previous
    // run.
    QTextCharFormat format;
    shape(format);
    cursor.insertText(text, format);
}

// Card one: every kind of run, a list, a table with merged cells, a PNG
// picture shown smaller than it is, a hyperlink.
std::unique_ptr<QTextDocument> firstCard()
{
    auto doc = std::make_unique<QTextDocument>();
    // Registered before the image names it, so the writer finds its 80 by 40 pixel PNG bytes.
    CardDocument::addPicture(*doc, {QStringLiteral("red.png"), QStringLiteral("png"), test::pngBytes(80, 40)});
    QTextCursor cursor(doc.get());
    insertHeader(cursor, QStringLiteral("Card one: Überschrift"), false);

    // Top margin 6 and left margin 20 are expected in the package as spacing before 90 and left
    // indent 300, fifteen times the Qt value in each case.
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setTopMargin(6);
    centred.setLeftMargin(20);
    cursor.insertBlock(centred);
    insertRun(cursor, QStringLiteral("italic "), [](QTextCharFormat& f) { f.setFontItalic(true); });
    insertRun(cursor, QStringLiteral("underlined "), [](QTextCharFormat& f) { f.setFontUnderline(true); });
    insertRun(cursor, QStringLiteral("struck "), [](QTextCharFormat& f) { f.setFontStrikeOut(true); });
    insertRun(cursor, QStringLiteral("green "), [](QTextCharFormat& f) { f.setForeground(QColor(0, 128, 0)); });
    insertRun(cursor, QStringLiteral("marked "), [](QTextCharFormat& f) { f.setBackground(QColor(255, 255, 0)); });
    // A pure yellow background is expected as a named highlight. 0x123456 is expected as shading
    // fill instead.
    insertRun(cursor, QStringLiteral("tinted"), [](QTextCharFormat& f) { f.setBackground(QColor(0x12, 0x34, 0x56)); });

    cursor.insertBlock(QTextBlockFormat());
    insertRun(cursor, QStringLiteral("see "), [](QTextCharFormat&) {});
    insertRun(cursor, QStringLiteral("the site"), [](QTextCharFormat& f) {
        f.setAnchor(true);
        // The address holds a blank and an ampersand. The relationship target must encode the
        // blank as %20 and keep the ampersand.
        f.setAnchorHref(QStringLiteral("https://example.org/a b?x=1&y=2"));
    });

    QTextListFormat numbered;
    numbered.setStyle(QTextListFormat::ListDecimal);
    cursor.insertList(numbered);
    cursor.insertText(QStringLiteral("first item"), QTextCharFormat());
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("second item"), QTextCharFormat());

    // A plain block after the list, with its format reset and taken out of any list insertBlock
    // carried over, so the table does not sit inside a list item.
    cursor.insertBlock(QTextBlockFormat());
    cursor.setBlockFormat(QTextBlockFormat());
    if (QTextList* list = cursor.currentList())
        list->remove(cursor.block());
    QTextTableFormat tableFormat;
    tableFormat.setBorder(1);
    QTextTable* table = cursor.insertTable(3, 3, tableFormat);
    const char* cells[3][3] = {{"A1", "B1", "C1"}, {"A2", "B2", "C2"}, {"A3", "B3", "C3"}};
    // Each cell gets its own name as text, so the text order later shows how merging moved
    // contents.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            table->cellAt(r, c).firstCursorPosition().insertText(QLatin1String(cells[r][c]));
    table->mergeCells(0, 0, 1, 2);  // A1 over two columns
    table->mergeCells(1, 2, 2, 1);  // C2 over two rows
    // After inserting and filling the table the cursor may still be inside it, so it jumps to the
    // end and the picture paragraph follows the table.
    cursor.movePosition(QTextCursor::End);

    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("picture: "));
    QTextImageFormat image;
    image.setName(QStringLiteral("red.png"));
    // Shown 40 wide, half the picture's 80 pixels. No height is given, so the expected display
    // size keeps the 2:1 ratio at 40 by 20.
    image.setWidth(40);
    cursor.insertImage(image);
    return doc;
}

// Card two: starts a new page; a JPEG at its own size, text beyond the
// basic plane, a tab, a line break and a control character no XML may hold.
std::unique_ptr<QTextDocument> secondCard()
{
    auto doc = std::make_unique<QTextDocument>();
    CardDocument::addPicture(*doc, {QStringLiteral("photo.jpg"), QStringLiteral("jpeg"), jpegBytes()});
    QTextCursor cursor(doc.get());
    // This header asks for a page break, so the second card must start on a new page.
    insertHeader(cursor, QStringLiteral("Card two: Ελληνικά"), true);
    cursor.insertBlock(QTextBlockFormat());
    // The text holds a tab and a line separator. It also holds control character 0x01, which XML
    // 1.0 cannot hold, and an emoji outside the basic plane.
    cursor.insertText(QStringLiteral("tab\tbreak") + QChar(QChar::LineSeparator) + QStringLiteral("after") + QChar(0x01)
                      + QStringLiteral(" \U0001F600 end"));
    cursor.insertBlock();
    QTextImageFormat image;
    image.setName(QStringLiteral("photo.jpg"));
    // No width is set, so the JPEG is shown at its own 24 pixels.
    cursor.insertImage(image);
    QTextCharFormat largeMark;
    largeMark.setFontPointSize(20);
    // The last block is empty but carries a 20-point character format. That format must reach the
    // paragraph mark as w:sz 40 so the line keeps its height.
    cursor.insertBlock(QTextBlockFormat(), largeMark);
    return doc;
}

QString writeDocx(const QString& path, const std::vector<const QTextDocument*>& parts)
{
    // Looks up the writer by file extension; without one the test fails and an empty path is
    // returned. It calls begin, addPart for each part in order, then finish. The QFile closes when
    // it leaves scope, and the path is returned so calls can chain into readPackage.
    const ExportFormat* format = exportFormatFor(QStringLiteral(".docx"));
    if (!format) {
        ADD_FAILURE() << "no writer for .docx";
        return {};
    }
    std::unique_ptr<DocumentWriter> writer = format->makeWriter();
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    writer->begin(out, path);
    for (const QTextDocument* part : parts)
        writer->addPart(*part);
    writer->finish();
    return path;
}

// ---- reading the package back ----------------------------------------------

struct Node {
    // One element of a parsed part, with its children in document order.
    QString name;  // qualified, as written: "w:p"
    QXmlStreamAttributes attributes;
    // The character data directly inside this element, whitespace between children included.
    QString text;
    std::vector<Node> children;

    // Returns an empty string both for a missing attribute and for an empty one. The vMerge check
    // relies on this, since a continued merge carries no w:val.
    QString attribute(const QString& qualified) const
    {
        for (const QXmlStreamAttribute& a : attributes) {
            if (a.qualifiedName() == qualified)
                return a.value().toString();
        }
        return {};
    }
    // Returns the first direct child with that name, or null; deeper elements are not searched.
    const Node* child(const QString& childName) const
    {
        for (const Node& c : children) {
            if (c.name == childName)
                return &c;
        }
        return nullptr;
    }
    // Visits depth-first, parent before children, so results come in document order. Positional
    // indexes into all(), such as cells[4], depend on this.
    void collect(const QString& wanted, std::vector<const Node*>& into) const
    {
        if (name == wanted)
            into.push_back(this);
        for (const Node& c : children)
            c.collect(wanted, into);
    }
    std::vector<const Node*> all(const QString& wanted) const
    {
        std::vector<const Node*> found;
        collect(wanted, found);
        return found;
    }
    QString allText() const
    {
        // Only w:t elements add text, so a w:tab or w:br adds nothing between the words around it.
        QString result = name == QLatin1String("w:t") ? text : QString();
        for (const Node& c : children)
            result += c.allText();
        return result;
    }
};

// A strict, namespace-aware parse; fails the test on any error.
Node parseXml(const QByteArray& bytes, const QString& partName)
{
    // Builds the tree with a stack of pointers to the open elements. They stay valid because only
    // the innermost open element's children vector grows, and none of its children is still open
    // when it does.
    QXmlStreamReader reader(bytes);
    Node root;
    std::vector<Node*> stack{&root};
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            Node node;
            node.name = reader.qualifiedName().toString();
            node.attributes = reader.attributes();
            // A prefix with no namespace URI was never declared in the part, which this test
            // counts as a failure.
            if (!reader.prefix().isEmpty() && reader.namespaceUri().isEmpty())
                ADD_FAILURE() << partName.toStdString() << ": undeclared prefix on " << node.name.toStdString();
            stack.back()->children.push_back(std::move(node));
            stack.push_back(&stack.back()->children.back());
        } else if (reader.isEndElement()) {
            stack.pop_back();
        } else if (reader.isCharacters()) {
            stack.back()->text += reader.text();
        }
    }
    // Any well-formedness error fails the test with its line number. Parsing stops there and the
    // partial tree is still returned.
    EXPECT_FALSE(reader.hasError()) << partName.toStdString() << ": " << reader.errorString().toStdString()
                                    << " at line " << reader.lineNumber();
    // Returns the document element, the first top-level element, or an empty Node when there is
    // none.
    return root.children.empty() ? Node{} : root.children.front();
}

struct Package {
    // Entry names in archive order, so a test can check which part comes first.
    QStringList names;
    QHash<QString, QByteArray> bytes;

    // Parses the part again on every call. A missing part is parsed from empty bytes.
    Node xml(const QString& name) const { return parseXml(bytes.value(name), name); }
};

Package readPackage(const QString& path)
{
    Package package;
    ZipArchive zip;
    QString error;
    EXPECT_TRUE(zip.open(path, &error)) << error.toStdString();
    // Reads every entry whole. A failed read fails the test, but the entry's name is still
    // recorded.
    for (qint64 i = 0; i < zip.count(); ++i) {
        QByteArray bytes;
        EXPECT_EQ(zip.read(i, bytes, &error), ZipArchive::Unpacked::Ok) << error.toStdString();
        package.names << zip.name(i);
        package.bytes.insert(zip.name(i), bytes);
    }
    return package;
}

// The relationship targets of word/document.xml by id.
QHash<QString, const Node*> relationsById(const Node& rels)
{
    // Maps each Relationship's Id to its element. The rels part uses the default namespace, so its
    // names carry no prefix.
    QHash<QString, const Node*> byId;
    for (const Node* relation : rels.all(QStringLiteral("Relationship")))
        byId.insert(relation->attribute(QStringLiteral("Id")), relation);
    return byId;
}

// Word refuses a file whose property elements are out of the schema's order.
void expectSchemaOrder(const Node& document)
{
    // For each properties element, lists the only children allowed, in the order they must take.
    // The writer need not use every one.
    const std::vector<std::pair<QString, QStringList>> orders = {
        {QStringLiteral("w:rPr"),
         QStringList{"w:rStyle", "w:rFonts", "w:b", "w:bCs", "w:i", "w:iCs", "w:caps", "w:smallCaps", "w:strike",
                     "w:color", "w:sz", "w:szCs", "w:highlight", "w:u", "w:shd", "w:vertAlign"}},
        {QStringLiteral("w:pPr"),
         QStringList{"w:pStyle", "w:keepNext", "w:pageBreakBefore", "w:numPr", "w:shd", "w:bidi", "w:spacing", "w:ind",
                     "w:jc", "w:outlineLvl", "w:rPr"}},
        {QStringLiteral("w:tblPr"),
         QStringList{"w:tblStyle", "w:tblW", "w:jc", "w:tblBorders", "w:shd", "w:tblLayout", "w:tblCellMar"}},
        {QStringLiteral("w:tcPr"), QStringList{"w:tcW", "w:gridSpan", "w:vMerge", "w:shd", "w:vAlign"}},
    };
    for (const auto& [element, order] : orders) {
        for (const Node* properties : document.all(element)) {
            // Positions must strictly increase. An unknown child gets -1 and fails EXPECT_GE, and
            // a repeated or earlier child fails EXPECT_GT.
            int last = -1;
            for (const Node& child : properties->children) {
                const int at = int(order.indexOf(child.name));
                EXPECT_GE(at, 0) << child.name.toStdString() << " not expected in " << element.toStdString();
                EXPECT_GT(at, last) << child.name.toStdString() << " out of order in " << element.toStdString();
                last = at;
            }
        }
    }
}

class DocxTest : public ::testing::Test {
protected:
    // The directory and everything written into it are removed when each test ends.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

}  // namespace

TEST_F(DocxTest, PackageHoldsEveryPartAndTheDocumentsContent)
{
    const auto one = firstCard();
    const auto two = secondCard();
    const Package package = readPackage(writeDocx(path("cards.docx"), {one.get(), two.get()}));

    // These six parts must exist and parse strictly. numbering.xml is expected because the first
    // card has a list.
    for (const char* name : {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/styles.xml",
                             "word/_rels/document.xml.rels", "word/numbering.xml"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(package.names.contains(QLatin1String(name)));
        package.xml(QLatin1String(name));  // parses strictly
    }
    // [Content_Types].xml must be the first entry in the archive.
    EXPECT_EQ(package.names.first(), QStringLiteral("[Content_Types].xml"));

    const Node document = package.xml(QStringLiteral("word/document.xml"));
    const Node* body = document.child(QStringLiteral("w:body"));
    ASSERT_TRUE(body);
    // The section properties must be the body's last child.
    EXPECT_EQ(body->children.back().name, QStringLiteral("w:sectPr"));

    // Every card's text, in order, the characters XML cannot hold left out.
    const QString text = document.allText();
    // The 0x01 character is dropped, leaving "after" followed by the emoji part. Merging moved
    // B1's text into A1's cell and C3's into C2's, so C3 comes before A3.
    const QStringList inOrder = {"Card one: Überschrift",
                                 "italic underlined struck green marked tinted",
                                 "see the site",
                                 "first item",
                                 "second item",
                                 "A1",
                                 "B1",
                                 "C1",
                                 "A2",
                                 "B2",
                                 "C2",
                                 "C3",
                                 "A3",
                                 "B3",
                                 "picture: ",
                                 "Card two: Ελληνικά",
                                 "tab",
                                 "break",
                                 "after \U0001F600 end"};
    // Each piece must be found at or after the previous one's position. A missing piece gives -1,
    // fails, and qMax keeps the search position from moving backwards.
    qsizetype at = 0;
    for (const QString& piece : inOrder) {
        const qsizetype found = text.indexOf(piece, at);
        EXPECT_GE(found, at) << "missing or out of order: " << piece.toStdString();
        at = qMax(at, found);
    }
    EXPECT_FALSE(text.contains(QChar(0x01)));

    // Run formatting.
    std::vector<const Node*> runs = document.all(QStringLiteral("w:r"));
    // Returns the properties of the first run whose whole text equals piece. It returns null when
    // no run matches or the run has no w:rPr.
    auto runWith = [&](const QString& piece) -> const Node* {
        for (const Node* run : runs) {
            if (run->allText() == piece)
                return run->child(QStringLiteral("w:rPr"));
        }
        return nullptr;
    };
    struct RunCase {
        const char* text;
        const char* property;
        const char* attribute;
        const char* value;
    };
    // Expected values: 16 points are w:sz 32 in half-points, and green 0,128,0 is 008000. The
    // yellow background is the named highlight "yellow", and 0x123456 is the shading fill.
    const RunCase cases[] = {
        {"Card one: Überschrift", "w:b", nullptr, nullptr},
        {"Card one: Überschrift", "w:sz", "w:val", "32"},
        {"Card one: Überschrift", "w:rFonts", "w:ascii", "DejaVu Serif"},
        {"italic ", "w:i", nullptr, nullptr},
        {"underlined ", "w:u", "w:val", "single"},
        {"struck ", "w:strike", nullptr, nullptr},
        {"green ", "w:color", "w:val", "008000"},
        {"marked ", "w:highlight", "w:val", "yellow"},
        {"tinted", "w:shd", "w:fill", "123456"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.property);
        const Node* properties = runWith(QString::fromUtf8(c.text));
        ASSERT_TRUE(properties);
        const Node* property = properties->child(QLatin1String(c.property));
        ASSERT_TRUE(property);
        if (c.attribute) {
            EXPECT_EQ(property->attribute(QLatin1String(c.attribute)), QString::fromUtf8(c.value));
        }
    }
    // The header's bold must not leak into the runs that follow.
    EXPECT_FALSE(runWith(QStringLiteral("italic "))->child(QStringLiteral("w:b")));

    // Paragraphs: alignment, indent, spacing, the list, the page break.
    const std::vector<const Node*> paragraphs = document.all(QStringLiteral("w:p"));
    // A paragraph's properties; a paragraph without any has no w:pPr at all.
    static const Node noProperties;
    // Returns the properties of the first paragraph whose text starts with piece. The static empty
    // Node represents a paragraph without w:pPr, so child() on it yields null. Null itself is
    // returned only when no paragraph matches.
    auto paragraphWith = [&](const QString& piece) -> const Node* {
        for (const Node* p : paragraphs) {
            if (p->allText().startsWith(piece)) {
                const Node* properties = p->child(QStringLiteral("w:pPr"));
                return properties ? properties : &noProperties;
            }
        }
        return nullptr;
    };
    const Node* centred = paragraphWith(QStringLiteral("italic"));
    ASSERT_TRUE(centred);
    EXPECT_EQ(centred->child(QStringLiteral("w:jc"))->attribute(QStringLiteral("w:val")), QStringLiteral("center"));
    EXPECT_EQ(centred->child(QStringLiteral("w:ind"))->attribute(QStringLiteral("w:left")), QStringLiteral("300"));
    EXPECT_EQ(centred->child(QStringLiteral("w:spacing"))->attribute(QStringLiteral("w:before")), QStringLiteral("90"));
    // Both list items must share one numId, and that id must be defined by a w:num in
    // numbering.xml.
    const Node* item = paragraphWith(QStringLiteral("second item"));
    ASSERT_TRUE(item && item->child(QStringLiteral("w:numPr")));
    const QString numId =
        item->child(QStringLiteral("w:numPr"))->child(QStringLiteral("w:numId"))->attribute(QStringLiteral("w:val"));
    EXPECT_EQ(paragraphWith(QStringLiteral("first item"))
                  ->child(QStringLiteral("w:numPr"))
                  ->child(QStringLiteral("w:numId"))
                  ->attribute(QStringLiteral("w:val")),
              numId);
    bool numberingDefined = false;
    const Node numbering = package.xml(QStringLiteral("word/numbering.xml"));
    for (const Node* num : numbering.all(QStringLiteral("w:num")))
        numberingDefined |= num->attribute(QStringLiteral("w:numId")) == numId;
    EXPECT_TRUE(numberingDefined);
    // Only the second card's header carries the page break.
    EXPECT_TRUE(paragraphWith(QStringLiteral("Card two"))->child(QStringLiteral("w:pageBreakBefore")));
    EXPECT_FALSE(paragraphWith(QStringLiteral("Card one"))->child(QStringLiteral("w:pageBreakBefore")));
    // The empty last line keeps the height its font gives it.
    const Node* lastMark = paragraphs.back()->child(QStringLiteral("w:pPr"))->child(QStringLiteral("w:rPr"));
    ASSERT_TRUE(lastMark && lastMark->child(QStringLiteral("w:sz")));
    EXPECT_EQ(lastMark->child(QStringLiteral("w:sz"))->attribute(QStringLiteral("w:val")), QStringLiteral("40"));

    // The table: a grid of three, A1 over two columns, C2 over two rows, and
    // every cell ending with a paragraph.
    const std::vector<const Node*> tables = document.all(QStringLiteral("w:tbl"));
    ASSERT_EQ(tables.size(), 1u);
    // The grid has one entry per column, three here, even though the first row has only two cells.
    EXPECT_EQ(tables.front()->child(QStringLiteral("w:tblGrid"))->children.size(), 3u);
    const std::vector<const Node*> cells = tables.front()->all(QStringLiteral("w:tc"));
    ASSERT_EQ(cells.size(), 8u);  // 2 + 3 + 3, the merged C3 still a cell of its row
    // Every cell must end with a paragraph, even the empty continuation cell.
    for (const Node* cell : cells)
        EXPECT_EQ(cell->children.back().name, QStringLiteral("w:p"));
    const Node* a1 = cells[0]->child(QStringLiteral("w:tcPr"));
    EXPECT_EQ(a1->child(QStringLiteral("w:gridSpan"))->attribute(QStringLiteral("w:val")), QStringLiteral("2"));
    // Merging moves the covered cells' text into the merged cell.
    EXPECT_TRUE(cells[4]->allText().startsWith(QStringLiteral("C2")));
    EXPECT_EQ(cells[4]
                  ->child(QStringLiteral("w:tcPr"))
                  ->child(QStringLiteral("w:vMerge"))
                  ->attribute(QStringLiteral("w:val")),
              QStringLiteral("restart"));
    // cells[7] is the third cell of row three, under C2. It continues the merge with a w:vMerge
    // that has no w:val and holds no text.
    const Node* continued = cells[7]->child(QStringLiteral("w:tcPr"))->child(QStringLiteral("w:vMerge"));
    ASSERT_TRUE(continued);
    EXPECT_TRUE(continued->attribute(QStringLiteral("w:val")).isEmpty());
    EXPECT_TRUE(cells[7]->allText().isEmpty());

    // The hyperlink: an external relationship with the address encoded.
    const Node rels = package.xml(QStringLiteral("word/_rels/document.xml.rels"));
    const QHash<QString, const Node*> relations = relationsById(rels);
    const std::vector<const Node*> links = document.all(QStringLiteral("w:hyperlink"));
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links.front()->allText(), QStringLiteral("the site"));
    // The link's r:id must resolve to a relationship of document.xml.
    const Node* link = relations.value(links.front()->attribute(QStringLiteral("r:id")));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->attribute(QStringLiteral("Target")), QStringLiteral("https://example.org/a%20b?x=1&y=2"));
    EXPECT_EQ(link->attribute(QStringLiteral("TargetMode")), QStringLiteral("External"));

    // Pictures: media parts with the original bytes, shown at the document's
    // size (40 pixels wide keeps 2:1), drawing ids unique.
    const std::vector<const Node*> blips = document.all(QStringLiteral("a:blip"));
    // Two pictures in document order, PNG then JPEG. Each r:embed leads to a relationship whose
    // Target is relative to word/.
    ASSERT_EQ(blips.size(), 2u);
    QList<QByteArray> media;
    for (const Node* blip : blips) {
        const Node* relation = relations.value(blip->attribute(QStringLiteral("r:embed")));
        ASSERT_TRUE(relation);
        const QString part = QStringLiteral("word/") + relation->attribute(QStringLiteral("Target"));
        ASSERT_TRUE(package.names.contains(part)) << part.toStdString();
        media << package.bytes.value(part);
    }
    // Stored media must be the original bytes, not a re-encode.
    EXPECT_EQ(media[0], test::pngBytes(80, 40));
    EXPECT_EQ(media[1], jpegBytes());
    const std::vector<const Node*> extents = document.all(QStringLiteral("wp:extent"));
    ASSERT_EQ(extents.size(), 2u);
    // Extents are in EMU at 9525 per pixel: the PNG shown at 40 by 20, the JPEG at its own width
    // of 24.
    EXPECT_EQ(extents[0]->attribute(QStringLiteral("cx")), QString::number(40 * 9525));
    EXPECT_EQ(extents[0]->attribute(QStringLiteral("cy")), QString::number(20 * 9525));
    EXPECT_EQ(extents[1]->attribute(QStringLiteral("cx")), QString::number(24 * 9525));
    QStringList drawingIds;
    for (const Node* docPr : document.all(QStringLiteral("wp:docPr")))
        drawingIds << docPr->attribute(QStringLiteral("id"));
    EXPECT_EQ(drawingIds.size(), 2);
    // A set of the ids must be as large as the list, so no two drawings share an id.
    EXPECT_EQ(QSet<QString>(drawingIds.begin(), drawingIds.end()).size(), drawingIds.size());

    const Node types = package.xml(QStringLiteral("[Content_Types].xml"));
    QSet<QString> defaults;
    for (const Node* type : types.all(QStringLiteral("Default")))
        defaults << type->attribute(QStringLiteral("Extension"));
    // The content types must declare defaults for both picture extensions.
    EXPECT_TRUE(defaults.contains(QStringLiteral("png")) && defaults.contains(QStringLiteral("jpeg")));

    expectSchemaOrder(document);
}

// Parts without lists, links or pictures are written ahead on the thread
// pool; the document must not change for it, also where the joining
// foresaw a page break wrongly.
TEST_F(DocxTest, PartsWrittenAheadGiveTheSameDocument)
{
    const auto rich = firstCard();
    const auto other = secondCard();
    // Four plain parts with no lists, links or pictures, so all of them may be written ahead.
    // plainBreak's second argument gives it the page break its text names.
    const auto plainA = test::plainPart("Plain one\nits second line\ttabbed");
    const auto plainBreak = test::plainPart("ends with a page break", true);
    const auto plainB = test::plainPart("after the break");
    const auto plainC = test::plainPart("after card two");
    const std::vector<const QTextDocument*> parts = {plainA.get(), rich.get(),  plainBreak.get(),
                                                     plainB.get(), other.get(), plainC.get()};
    struct Case {
        const char* what;
        std::vector<PartPlace> places;
    };
    // Each flag marks a part the joining foresaw a page break for. "Right" marks only the part
    // after plainBreak, and "wrong" marks the first and last parts but not that one. Both must
    // give document.xml byte for byte equal to the direct write.
    const std::vector<Case> cases = {
        {"foreseen right", {{false}, {false}, {false}, {true}, {false}, {false}}},
        {"foreseen wrong", {{true}, {false}, {false}, {false}, {false}, {true}}},
    };
    // The reference document: every part written in order by writeDocx.
    const QByteArray direct = readPackage(writeDocx(path("direct.docx"), parts)).bytes.value("word/document.xml");
    ASSERT_FALSE(direct.isEmpty());
    for (const Case& c : cases) {
        const QString ahead = path(QString::fromLatin1(c.what) + ".docx");
        {
            // The braces end the writer and close the file before the package is read back.
            std::unique_ptr<DocumentWriter> writer = exportFormatFor(QStringLiteral(".docx"))->makeWriter();
            QFile out(ahead);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            writer->begin(out, ahead);
            test::addPartsAhead(*writer, parts, c.places);
            writer->finish();
        }
        EXPECT_EQ(readPackage(ahead).bytes.value("word/document.xml"), direct) << c.what;
    }
}

TEST_F(DocxTest, NothingToWriteStillGivesAnOpenableDocument)
{
    const QTextDocument empty;
    // With no part or one empty part, document.xml must still hold a paragraph. No numbering part
    // is written, since nothing is a list.
    for (const bool withPart : {false, true}) {
        SCOPED_TRACE(withPart ? "one empty part" : "no part");
        std::vector<const QTextDocument*> parts;
        if (withPart)
            parts.push_back(&empty);
        const Package package = readPackage(writeDocx(path(withPart ? "part.docx" : "none.docx"), parts));
        const Node document = package.xml(QStringLiteral("word/document.xml"));
        EXPECT_FALSE(document.all(QStringLiteral("w:p")).empty());
        EXPECT_FALSE(package.names.contains(QStringLiteral("word/numbering.xml")));
    }
}

TEST_F(DocxTest, AFailedWriteNamesTheTarget)
{
    // A buffer opened read-only makes every write fail.
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    std::unique_ptr<DocumentWriter> writer = exportFormatFor(QStringLiteral(".docx"))->makeWriter();
    const auto card = firstCard();
    try {
        // The error must name the path passed as the target's name; the buffer itself has no file
        // name.
        writeWholeDocument(*writer, *card, readOnly, QStringLiteral("/somewhere/cards.docx"));
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_TRUE(error.text().startsWith(QStringLiteral("Could not write /somewhere/cards.docx: ")))
            << error.text().toStdString();
    }
}

TEST_F(DocxTest, LibreOfficeOpensTheDocumentWithItsTextPagesAndPictures)
{
    const auto one = firstCard();
    const auto two = secondCard();
    const QString docx = writeDocx(path("joined.docx"), {one.get(), two.get()});

    QString error;
    // LibreOffice converts the package to PDF in the temporary directory. An empty result means
    // the conversion failed, with the reason in error.
    const QString pdf = test::convertWithOffice(docx, QStringLiteral("pdf"), dir.path(), &error);
    ASSERT_FALSE(pdf.isEmpty()) << error.toStdString();

    // Every card's text in order; the second card starts a page of its own.
    const QString text = test::pdfText(pdf, &error, true);
    ASSERT_FALSE(text.isEmpty()) << error.toStdString();
    // "\f" sits between "picture:" and the second header, so the page break falls exactly between
    // the two cards.
    const QStringList inOrder = {"Card one: Überschrift",
                                 "italic underlined struck green marked tinted",
                                 "see the site",
                                 "first item",
                                 "second item",
                                 "A1",
                                 "B3",
                                 "picture:",
                                 "\f",
                                 "Card two: Ελληνικά",
                                 "tab",
                                 "after"};
    qsizetype at = 0;
    for (const QString& piece : inOrder) {
        const qsizetype found = text.indexOf(piece, at);
        EXPECT_GE(found, at) << "missing or out of order: " << piece.toStdString() << "\n" << text.toStdString();
        at = qMax(at, found);
    }
    // Two form feeds stand for the two pages, so the second card's page break is the only one.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2) << "two pages";

    // Both pictures survive.
    const QStringList images = test::pdfImages(pdf, &error);
    // Both pictures must reach the PDF as images.
    EXPECT_EQ(images.size(), 2) << error.toStdString() << images.join(QLatin1Char('\n')).toStdString();
}

// A text run is marked to keep its blanks only where a reader would
// otherwise drop or fold them, and a plain paragraph has no empty
// properties; LibreOffice reads every blank back.
TEST_F(DocxTest, BlanksAreKeptWhereAReaderWouldDropThem)
{
    struct Case {
        QString text;
        bool kept;
    };
    // Leading, trailing and doubled blanks must be marked xml:space="preserve". Single blanks
    // between words and a non-breaking space are expected without the mark.
    const QList<Case> cases = {{"plain words", false},
                               {"  leading", true},
                               {"trailing  ", true},
                               {"two  inside", true},
                               {"nb\u00A0sp", false}};
    QStringList lines;
    for (const Case& c : cases)
        lines << c.text;
    // Each line becomes a paragraph of its own, with one run and one w:t.
    const auto part = test::plainPart(lines.join(u'\n'));
    const QString docx = writeDocx(path("blanks.docx"), {part.get()});

    const Node document = readPackage(docx).xml(QStringLiteral("word/document.xml"));
    // Paragraphs without properties of their own carry no empty w:pPr.
    EXPECT_TRUE(document.all(QStringLiteral("w:pPr")).empty());
    const std::vector<const Node*> texts = document.all(QStringLiteral("w:t"));
    ASSERT_EQ(texts.size(), size_t(cases.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i]->text, cases[int(i)].text);
        EXPECT_EQ(texts[i]->attribute(QStringLiteral("xml:space")) == u"preserve", cases[int(i)].kept)
            << cases[int(i)].text.toStdString();
    }

    QString error;
    // LibreOffice's text export must show every line with its blanks intact.
    const QString txt = test::convertWithOffice(docx, QStringLiteral("txt"), dir.path(), &error);
    ASSERT_FALSE(txt.isEmpty()) << error.toStdString();
    const QString read = QString::fromUtf8(test::readAll(txt));
    for (const Case& c : cases)
        EXPECT_TRUE(read.contains(c.text)) << c.text.toStdString() << " in\n" << read.toStdString();
}

TEST_F(DocxTest, PicturesKeepTheirBytesOrBecomePng)
{
    // A PPM image, a format the writer is expected to convert to PNG rather than store as is.
    QImage image(5, 7, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray ppm;
    {
        QBuffer buffer(&ppm);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PPM");
    }
    struct Case {
        const char* what;
        QByteArray bytes;
        QString format;
        QString name;  // empty: left out
        bool sameBytes;
    };
    // Names are numbered in the order pictures are accepted, image1 to image4. The extension
    // follows the given format, or the bytes when no format is given, and PPM becomes PNG. Bytes
    // that are no picture get no name.
    const Case cases[] = {
        {"png", test::pngBytes(), QStringLiteral("png"), QStringLiteral("media/image1.png"), true},
        {"jpeg", jpegBytes(), QStringLiteral("jpeg"), QStringLiteral("media/image2.jpeg"), true},
        {"format unknown, bytes tell", test::pngBytes(), QString(), QStringLiteral("media/image3.png"), true},
        {"a format word processors may not show", ppm, QStringLiteral("ppm"), QStringLiteral("media/image4.png"),
         false},
        {"no picture at all", QByteArray("not a picture"), QString(), QString(), false},
    };
    docx::DocxMedia media;
    QString error;
    // The media store is opened on a file path before any picture is added. addTo then copies what
    // it holds into the ZIP.
    ASSERT_TRUE(media.open(path("media.bin"), &error)) << error.toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(media.add(c.bytes, c.format), c.name);
    }
    ZipWriter zip;
    ASSERT_TRUE(zip.create(path("media.zip"), &error));
    ASSERT_TRUE(media.addTo(zip, &error)) << error.toStdString();
    ASSERT_TRUE(zip.commit(&error)) << error.toStdString();
    const Package package = readPackage(path("media.zip"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.name.isEmpty())
            continue;
        // Media names are relative to word/, so each picture lives under word/media/.
        const QByteArray stored = package.bytes.value(QStringLiteral("word/") + c.name);
        if (c.sameBytes)
            EXPECT_EQ(stored, c.bytes);
        else
            EXPECT_EQ(QImage::fromData(stored, "PNG").size(), image.size());
    }
    // contentTypes maps a file extension to the MIME type declared for it.
    EXPECT_EQ(media.contentTypes().value(QStringLiteral("jpeg")), QStringLiteral("image/jpeg"));
}
