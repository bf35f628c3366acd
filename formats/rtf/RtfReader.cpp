/*
 * Turns RTF bytes into a QTextDocument with a single-pass parser: run() reads byte by byte, braces
 * push and pop a stack of GroupState holding the destination and the character and paragraph
 * formats, control words change that state, and text bytes collect per code page until a change of
 * format, group or paragraph flushes them into the document at the cursor. Font, colour and list
 * tables fill members that later text looks up; tables, lists and pictures are built as their
 * paragraphs, rows and groups end. Counts and parameters are capped by the constants at the top.
 * readRtf checks the header, clears the document and runs one parser over it.
 */
#include "formats/rtf/RtfReader.h"

#include "document/CardDocument.h"
#include "services/TextHelpers.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImageReader>
#include <QList>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace brevann {

namespace {

// Limits that keep hostile input from exhausting the stack, memory or time.
constexpr int kMaxDepth = 1000;
// Parameters are clamped to this while their digits are read, so the digit loop stays within
// qint64 and the later cast to int cannot overflow.
constexpr int kMaxNumber = 1'000'000'000;
// Only this many letters of a control word are looked up; no entry in words() is that long, so a
// longer word is treated as unknown.
constexpr int kMaxWordLength = 32;
// Columns per table: \cellx beyond this are not counted, and a \cell past the last column keeps
// its text in the last column.
constexpr int kMaxTableColumns = 64;
constexpr int kMaxTwips = 31680;  // 22 inches, more than any page
// Table limits: QTextTable rebuilds its whole grid after every added row, so
// rows times cells is what costs. A full table takes further rows into its
// last row; beyond the table count, table text becomes plain paragraphs.
constexpr int kMaxTables = 1000;
// Counts every cell any table was given, including those added by new rows and columns; once
// reached, no new table is made and no table grows.
constexpr int kMaxTableCells = 50'000;  // in all tables together
constexpr int kMaxCellsPerTable = 10'000;
constexpr int kMaxTableRows = 1000;
// Further \list and \listoverride entries are ignored, so paragraphs that name them get the disc
// style.
constexpr int kMaxListDefinitions = 10'000;
constexpr int kMaxListOverrides = 100'000;
// QTextList tells every item of a change to the list, so a list's cost grows
// with the square of its items: a longer list goes on in a new one.
constexpr int kMaxListItems = 1000;
// A list paragraph's indentation holds the list's own step per level (Qt's
// default, 40 pixels) and the hanging indent of its marker, which QTextList
// draws by itself.
constexpr double kListIndent = 40;
// Added to a list paragraph's first-line indent, so the negative \fi that RTF uses for the marker
// does not pull the text left: \fi-360 is -24 px, plus 24 gives 0.
constexpr double kMarkerHang = 24;

// Twips (1/1440 inch) to document pixels at 96 dpi.
double twipsToPixels(int twips)
{
    // 1440 twips are one inch and 96 pixels, so the factor is 15: \li720 gives 48 px.
    return twips / 15.0;
}

// ASCII letters only: a control word ends at the first byte outside a-z and A-Z, whatever the
// locale.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Value of a hex digit, or -1, which ends a \'hh escape and makes picture data skip the byte.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Windows code page of a font's \fcharset; 0 means "the document's code page".
int codepageOfCharset(int charset)
{
    // Charsets not listed give 0, so currentCodepage falls back to the document's code page for
    // them.
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return 1252;  // Symbol: no better choice without the font
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

QByteArray encodingName(int codepage)
{
    // Gives a name QStringDecoder knows for a code page; any other number is tried as windows-N,
    // and flushBytes decodes as Windows-1252 when that name is not valid.
    switch (codepage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 10000:
        return "macintosh";
    default:
        return "windows-" + QByteArray::number(codepage);
    }
}

// Where a group's bytes and words go; a group starts with its parent's destination, and a
// destination word changes it for that group and the groups inside it only.
enum class Destination {
    Text,
    Skip,
    FontTable,
    ColorTable,
    FieldInstruction,
    Picture,
    UnicodeAlternative,  // the ANSI half of \upr: dropped in favour of \ud
    ListTable,
    ListOverrideTable,
    LevelText,  // a list level's marker text: gives the bullet character
};

// Character formatting of a group, copied into each new group and restored when it closes;
// charFormat() turns it into a QTextCharFormat. font -1 means none set yet; 24 half points are 12
// points.
struct CharacterState {
    int font = -1;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Hidden text (\v) is dropped, not stored as invisible text.
    bool hidden = false;
    int foreground = 0;  // colour table index; 0 is "auto"
    int background = 0;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    // Target of the HYPERLINK field whose result is being read; \plain keeps it.
    QString href;
};

// Paragraph formatting, lengths in twips; blockFormat() applies it when the paragraph ends, so a
// control word anywhere in the paragraph counts for all of it.
struct ParagraphState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0;
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    // \sl: used only when positive and together with \slmult, as a share of 240.
    int lineSpacing = 0;
    bool lineMultiple = false;
    // \intbl: placeCursor puts the paragraph's text into the current table cell.
    bool inTable = false;
    bool pageBreakBefore = false;
    int list = 0;  // \ls: the list override the paragraph belongs to; 0 for none
    int level = 0;
    int background = 0;  // \cbpat: a colour table index; 0 for none
};

// One entry of the group stack; openGroup pushes a copy of the parent's.
struct GroupState {
    Destination destination = Destination::Text;
    CharacterState character;
    ParagraphState paragraph;
    int unicodeSkip = 1;
};

// codepage 0 means the font's charset gave no code page of its own.
struct Font {
    QString name;
    int codepage = 0;
};

// highNibble holds the first hex digit of a byte until the second arrives; goals are in twips,
// scales in percent.
struct Picture {
    QString format;  // empty: a kind we do not keep
    QByteArray bytes;
    int highNibble = -1;
    int widthGoal = 0;
    int heightGoal = 0;
    int scaleX = 100;
    int scaleY = 100;
};

// bullet is the first character of the level's marker text, 0 until one is seen.
struct ListLevel {
    int numberType = 0;  // \levelnfc
    char16_t bullet = 0;
};

struct ListDefinition {
    int id = 0;
    QList<ListLevel> levels;
};

// listId links an override to a definition; number is what paragraphs name with \ls.
struct ListOverride {
    int listId = 0;
    int number = 0;  // the \ls the text uses
};

// Cell merge flags of a row definition, one byte per cell.
enum MergeFlag : quint8 {
    MergeFirst = 1,
    MergeNext = 2,
    VerticalMergeFirst = 4,
    VerticalMergeNext = 8,
};

// What a row definition asks of its cells besides their text.
struct RowMerges {
    // Index of the table row the definition applies to: m_row when \row was read.
    int row = 0;
    QList<quint8> cells;     // merge flags
    QList<int> backgrounds;  // colour table index, 0 for none
};

// \levelnfc 23 is taken as a bulleted level whose style follows its marker character; number types
// not listed become decimal, bullets not listed a disc.
QTextListFormat::Style listStyleOf(const ListLevel& level)
{
    switch (level.numberType) {
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 23:
        switch (level.bullet) {
        case 0x25E6:
        case 0x25CB:
        case u'o':
            return QTextListFormat::ListCircle;
        case 0x25AA:
        case 0x25A0:
        case 0xA7:
            return QTextListFormat::ListSquare;
        default:
            return QTextListFormat::ListDisc;
        }
    default:
        return QTextListFormat::ListDecimal;
    }
}

// depth is the group stack size when \field was read; closeGroup drops the field once the stack
// shrinks below it.
struct Field {
    QString instruction;
    qsizetype depth = 0;
};

// What a control word means to the parser; several RTF words may share one, as the underline
// variants do.
enum class Word {
    // destinations
    FontTable,
    ColorTable,
    SkipDestination,
    Field,
    FieldInstruction,
    FieldResult,
    Picture,
    ShapePicture,
    Upr,
    Ud,
    ListTableStart,
    ListOverrideTableStart,
    // lists
    List,
    ListLevelStart,
    LevelNumberType,
    LevelTextStart,
    ListId,
    ListOverrideStart,
    ListNumber,
    ListItemLevel,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodepage,
    DefaultFont,
    UnicodeSkip,
    Unicode,
    Bin,
    // font and colour tables
    FontCharset,
    Red,
    Green,
    Blue,
    // pictures
    PngBlip,
    JpegBlip,
    OtherPicture,
    PicWidthGoal,
    PicHeightGoal,
    PicScaleX,
    PicScaleY,
    // characters
    Plain,
    Font,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Hidden,
    Foreground,
    Background,
    Super,
    Sub,
    NoSuperSub,
    // paragraphs
    Pard,
    AlignLeft,
    AlignRight,
    AlignCenter,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    InTable,
    PageBreakBefore,
    CellMergeFirst,
    CellMergeNext,
    CellVerticalMergeFirst,
    CellVerticalMergeNext,
    CellBackground,
    ParagraphBackground,
    Par,
    Line,
    Tab,
    Page,
    Cell,
    Row,
    RowDefinition,
    CellBoundary,
    NestedCell,
    NestedRow,
    // special characters
    EmDash,
    EnDash,
    EmSpace,
    EnSpace,
    QmSpace,
    Bullet,
    LeftQuote,
    RightQuote,
    LeftDoubleQuote,
    RightDoubleQuote,
};

// Built once on first use; a word not in it is ignored, or makes its group skipped when marked
// with \*.
const std::unordered_map<std::string_view, Word>& words()
{
    static const std::unordered_map<std::string_view, Word> table = {
        {"fonttbl", Word::FontTable},
        {"colortbl", Word::ColorTable},
        {"stylesheet", Word::SkipDestination},
        {"info", Word::SkipDestination},
        {"header", Word::SkipDestination},
        {"headerl", Word::SkipDestination},
        {"headerr", Word::SkipDestination},
        {"headerf", Word::SkipDestination},
        {"footer", Word::SkipDestination},
        {"footerl", Word::SkipDestination},
        {"footerr", Word::SkipDestination},
        {"footerf", Word::SkipDestination},
        {"footnote", Word::SkipDestination},
        {"listtable", Word::ListTableStart},
        {"listoverridetable", Word::ListOverrideTableStart},
        {"revtbl", Word::SkipDestination},
        {"listtext", Word::SkipDestination},
        {"pntext", Word::SkipDestination},
        {"listname", Word::SkipDestination},
        {"levelnumbers", Word::SkipDestination},
        {"listpicture", Word::SkipDestination},
        {"list", Word::List},
        {"listlevel", Word::ListLevelStart},
        {"levelnfc", Word::LevelNumberType},
        {"leveltext", Word::LevelTextStart},
        {"listid", Word::ListId},
        {"listoverride", Word::ListOverrideStart},
        {"ls", Word::ListNumber},
        {"ilvl", Word::ListItemLevel},
        {"pagebb", Word::PageBreakBefore},
        {"clmgf", Word::CellMergeFirst},
        {"clmrg", Word::CellMergeNext},
        {"clvmgf", Word::CellVerticalMergeFirst},
        {"clvmrg", Word::CellVerticalMergeNext},
        {"clcbpat", Word::CellBackground},
        {"cbpat", Word::ParagraphBackground},
        {"rsidtbl", Word::SkipDestination},
        {"filetbl", Word::SkipDestination},
        {"xmlnstbl", Word::SkipDestination},
        {"nonshppict", Word::SkipDestination},
        {"objdata", Word::SkipDestination},
        {"themedata", Word::SkipDestination},
        {"colorschememapping", Word::SkipDestination},
        {"datastore", Word::SkipDestination},
        {"latentstyles", Word::SkipDestination},
        {"pgdsctbl", Word::SkipDestination},
        {"xe", Word::SkipDestination},
        {"tc", Word::SkipDestination},
        {"txe", Word::SkipDestination},
        {"pn", Word::SkipDestination},
        {"comment", Word::SkipDestination},
        {"private", Word::SkipDestination},
        {"generator", Word::SkipDestination},
        {"template", Word::SkipDestination},
        {"expandedcolortbl", Word::SkipDestination},
        {"shpinst", Word::SkipDestination},
        {"field", Word::Field},
        {"fldinst", Word::FieldInstruction},
        {"fldrslt", Word::FieldResult},
        {"pict", Word::Picture},
        {"shppict", Word::ShapePicture},
        {"upr", Word::Upr},
        {"ud", Word::Ud},
        {"ansi", Word::Ansi},
        {"mac", Word::Mac},
        {"pc", Word::Pc},
        {"pca", Word::Pca},
        {"ansicpg", Word::AnsiCodepage},
        {"deff", Word::DefaultFont},
        {"uc", Word::UnicodeSkip},
        {"u", Word::Unicode},
        {"bin", Word::Bin},
        {"fcharset", Word::FontCharset},
        {"red", Word::Red},
        {"green", Word::Green},
        {"blue", Word::Blue},
        {"pngblip", Word::PngBlip},
        {"jpegblip", Word::JpegBlip},
        {"emfblip", Word::OtherPicture},
        {"wmetafile", Word::OtherPicture},
        {"macpict", Word::OtherPicture},
        {"dibitmap", Word::OtherPicture},
        {"wbitmap", Word::OtherPicture},
        {"pmmetafile", Word::OtherPicture},
        {"picwgoal", Word::PicWidthGoal},
        {"pichgoal", Word::PicHeightGoal},
        {"picscalex", Word::PicScaleX},
        {"picscaley", Word::PicScaleY},
        {"plain", Word::Plain},
        {"f", Word::Font},
        {"fs", Word::FontSize},
        {"b", Word::Bold},
        {"i", Word::Italic},
        {"ul", Word::Underline},
        {"uld", Word::Underline},
        {"uldash", Word::Underline},
        {"uldashd", Word::Underline},
        {"uldashdd", Word::Underline},
        {"uldb", Word::Underline},
        {"ulhwave", Word::Underline},
        {"ulldash", Word::Underline},
        {"ulth", Word::Underline},
        {"ulthd", Word::Underline},
        {"ulthdash", Word::Underline},
        {"ulthdashd", Word::Underline},
        {"ulthdashdd", Word::Underline},
        {"ulthldash", Word::Underline},
        {"ululdbwave", Word::Underline},
        {"ulw", Word::Underline},
        {"ulwave", Word::Underline},
        {"ulnone", Word::UnderlineNone},
        {"strike", Word::Strike},
        {"striked", Word::Strike},
        {"v", Word::Hidden},
        {"cf", Word::Foreground},
        {"cb", Word::Background},
        {"highlight", Word::Background},
        {"chcbpat", Word::Background},
        {"super", Word::Super},
        {"sub", Word::Sub},
        {"nosupersub", Word::NoSuperSub},
        {"pard", Word::Pard},
        {"ql", Word::AlignLeft},
        {"qr", Word::AlignRight},
        {"qc", Word::AlignCenter},
        {"qj", Word::AlignJustify},
        {"li", Word::LeftIndent},
        {"ri", Word::RightIndent},
        {"fi", Word::FirstIndent},
        {"sb", Word::SpaceBefore},
        {"sa", Word::SpaceAfter},
        {"sl", Word::LineSpacing},
        {"slmult", Word::LineMultiple},
        {"intbl", Word::InTable},
        {"par", Word::Par},
        {"line", Word::Line},
        {"tab", Word::Tab},
        {"page", Word::Page},
        {"sect", Word::Par},
        {"cell", Word::Cell},
        {"row", Word::Row},
        {"trowd", Word::RowDefinition},
        {"cellx", Word::CellBoundary},
        {"nestcell", Word::NestedCell},
        {"nestrow", Word::NestedRow},
        {"emdash", Word::EmDash},
        {"endash", Word::EnDash},
        {"emspace", Word::EmSpace},
        {"enspace", Word::EnSpace},
        {"qmspace", Word::QmSpace},
        {"bullet", Word::Bullet},
        {"lquote", Word::LeftQuote},
        {"rquote", Word::RightQuote},
        {"ldblquote", Word::LeftDoubleQuote},
        {"rdblquote", Word::RightDoubleQuote},
    };
    return table;
}

// The target of a HYPERLINK field instruction; empty for other fields.
QString hyperlinkTarget(const QString& instruction)
{
    // Split into words, a quoted text being one word.
    QStringList tokens;
    // For the instruction HYPERLINK "page.html" \l "part" \o "tip" the tokens are HYPERLINK,
    // page.html, \l, part, \o, tip, and the result is page.html#part.
    const QString text = instruction.trimmed();
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i).isSpace()) {
            ++i;
            continue;
        }
        QString token;
        if (text.at(i) == u'"') {
            // A quote without its closing quote takes the rest of the instruction.
            const qsizetype end = text.indexOf(u'"', i + 1);
            token = text.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? text.size() : end + 1;
        } else {
            const qsizetype start = i;
            while (i < text.size() && !text.at(i).isSpace())
                ++i;
            token = text.mid(start, i - start);
        }
        tokens.append(token);
    }
    // Only HYPERLINK fields, in any letter case, give a target.
    if (tokens.isEmpty() || tokens.first().compare(u"HYPERLINK", Qt::CaseInsensitive) != 0)
        return {};
    QString url;
    QString anchor;
    for (qsizetype k = 1; k < tokens.size(); ++k) {
        const QString& token = tokens.at(k);
        // \l names an anchor that goes after '#'; \o and \t take an argument that is not the
        // target; other switches stand alone.
        if (token == u"\\l" && k + 1 < tokens.size()) {
            anchor = tokens.at(++k);
        } else if ((token == u"\\o" || token == u"\\t") && k + 1 < tokens.size()) {
            ++k;  // tooltip or target frame
        } else if (token.startsWith(u'\\')) {
            continue;
        } else if (url.isEmpty()) {
            url = token;
        }
    }
    if (!anchor.isEmpty())
        url += u'#' + anchor;
    return url;
}

// Holds all state for reading one document; m_data points into the bytes given to the constructor,
// which must stay alive while run() works. Text, tables and pictures go in at m_cursor.
class RtfParser {
public:
    RtfParser(const QByteArray& rtf, QTextDocument& document)
        : m_data(rtf.constData()), m_size(rtf.size()), m_document(document), m_cursor(&document)
    {
    }

    void run();

private:
    // The innermost open group; run() pushes a base entry first and closeGroup never pops below
    // two entries, so the stack is not empty while reading.
    GroupState& state() { return m_groups.last(); }

    void openGroup();
    bool closeGroup();
    void controlSequence();
    void controlWord(std::string_view name, bool hasParam, int param);
    void textByte(char c);
    void textUnit(char16_t unit);
    bool skipping();

    void flushBytes();
    void flushText();
    QTextCharFormat charFormat() const;
    QTextBlockFormat blockFormat() const;
    int currentCodepage() const;

    void placeCursor();
    bool enterTable();
    bool tableFull() const;
    void leaveTable();
    void endParagraph();
    void endCell();
    void endRow();
    void finishPicture();
    void applyList(const QTextBlock& block);
    QTextListFormat::Style listStyle(int number, int level);
    void applyMerges();
    void setLevelBullet(char16_t unit);

    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    QTextDocument& m_document;
    QTextCursor m_cursor;

    QList<GroupState> m_groups;
    int m_overflowDepth = 0;  // groups opened beyond kMaxDepth, ignored
    bool m_starred = false;   // "\*" seen: skip the group unless the next word is known
    int m_skipCount = 0;      // fallback characters still to drop after \uN

    // Set by \ansi, \mac, \pc, \pca or \ansicpg; text in a font without its own code page is
    // decoded with it.
    int m_documentCodepage = 1252;
    // \deff: the font \plain returns to.
    int m_defaultFont = -1;
    QHash<int, Font> m_fonts;
    // Entry named by \fN inside the font table, which following name bytes and \fcharset belong
    // to; -1 before any.
    int m_fontBeingDefined = -1;
    QByteArray m_fontName;
    QString m_fontNameText;  // the name before m_fontName's bytes, when it holds \uN
    // Colour table entries by index; an entry with no component is an invalid QColor, which the
    // format code treats as auto.
    QList<QColor> m_colors;
    // Components of the colour entry being read: -1 until given, then 0..255.
    int m_red = -1, m_green = -1, m_blue = -1;

    // Text bytes not yet decoded, all in m_pendingCodepage; a change of code page decodes them
    // before the next byte joins.
    QByteArray m_pendingBytes;
    int m_pendingCodepage = 0;
    // Decoded text not yet in the document; flushText inserts it with the format in force when it
    // was read.
    QString m_pendingText;
    // Kept while the code page stays the same; m_decoderCodepage says which one it decodes.
    std::unique_ptr<QStringDecoder> m_decoder;
    int m_decoderCodepage = 0;

    // Fields open at any nesting, innermost last.
    QList<Field> m_fields;
    Picture m_picture;
    // Numbers the picture names, from 1.
    int m_pictureCount = 0;

    // Table that in-table paragraphs go into, or null outside one.
    QTextTable* m_table = nullptr;
    // Cell where the next in-table text goes.
    int m_row = 0;
    int m_column = 0;
    // \row seen: the next in-table text starts a new row.
    bool m_rowEnded = false;
    // \cell seen: enterTable must move the cursor to m_row, m_column.
    bool m_cellMoved = false;
    // \cellx count of the latest row definition, at most kMaxTableColumns.
    int m_rowDefinitionCells = 0;
    // The table's size, kept here: QTextTable recounts its grid after every
    // change, which is slow for big tables.
    int m_rows = 0;
    int m_columns = 0;
    int m_atRow = 0;  // the cell the cursor is in
    int m_atColumn = 0;
    // Tables made and cells given over the whole document, checked against kMaxTables and
    // kMaxTableCells.
    int m_tableCount = 0;
    int m_cellCount = 0;
    quint8 m_cellMerge = 0;          // flags of the cell being defined
    QList<quint8> m_rowMerges;       // of the row definition, per cell
    int m_cellBackground = 0;        // of the cell being defined
    QList<int> m_rowBackgrounds;     // of the row definition, per cell
    QList<RowMerges> m_tableMerges;  // of the current table, applied when it ends

    QList<ListDefinition> m_listDefinitions;
    QList<ListOverride> m_listOverrides;
    QHash<int, int> m_listOfOverride;          // \ls number to \listid
    QHash<int, qsizetype> m_definitionOfList;  // \listid to its definition
    // Sum of override and definition counts when the lookups were built; a different sum rebuilds
    // them.
    qsizetype m_listLookupSize = 0;
    // Keyed by list number times 16 plus level (levels are 0..8); cleared by any paragraph outside
    // a list.
    QHash<qint64, QTextList*> m_openLists;  // by list number and level, while list paragraphs follow
    bool m_breakBeforeBlock = false;        // a \page asked for a break before the next paragraph
};

void RtfParser::run()
{
    // Inside an edit block the cursor does not lay out the paragraph after
    // every insertion, which would make long paragraphs quadratic.
    m_cursor.beginEditBlock();
    // Base state below the document's own group; its defaults apply to text before any format
    // word.
    m_groups.append(GroupState{});
    while (m_pos < m_size) {
        const char c = m_data[m_pos++];
        // A backslash steps over its next byte, so an escaped brace does not change the count.
        if (m_overflowDepth > 0) {
            // Too deep: only keep count so the matching brace is found.
            if (c == '\\')
                ++m_pos;
            else if (c == '{')
                ++m_overflowDepth;
            else if (c == '}')
                --m_overflowDepth;
            continue;
        }
        switch (c) {
        case '{':
            openGroup();
            break;
        // Text after the document group's closing brace is ignored.
        case '}':
            if (!closeGroup())
                m_pos = m_size;  // the document's own group has ended
            break;
        case '\\':
            controlSequence();
            break;
        // Raw line breaks are not text; only \par, \line or an escaped line break end a line.
        case '\r':
        case '\n':
            break;
        default:
            textByte(c);
            break;
        }
    }
    // A truncated file just stops: what was read so far stays.
    flushText();
    // A table still open at the end is left when the last paragraph is outside it, which applies
    // its merges; when the last paragraph is inside it, only the merges are applied.
    if (m_table && !state().paragraph.inTable)
        leaveTable();
    if (m_table)
        applyMerges();
    // The last paragraph has no \par to set its format, so it gets it here, and it becomes a list
    // item only if it holds text (the length counts the block separator).
    m_cursor.setBlockFormat(blockFormat());
    if (m_cursor.block().length() > 1)
        applyList(m_cursor.block());
    // Drop the empty paragraph the final \par leaves behind.
    QTextCursor end(&m_document);
    end.movePosition(QTextCursor::End);
    // The empty last paragraph is kept when it or the paragraph before it lies in a table.
    if (end.block().length() == 1 && end.blockNumber() > 0 && !end.currentTable()) {
        QTextCursor previous(end.block().previous());
        if (!previous.currentTable() && previous.block().isValid())
            end.deletePreviousChar();
    }
    m_cursor.endEditBlock();
}

void RtfParser::openGroup()
{
    // Pending text belongs to the outer group's format, so it goes in before the state is copied.
    flushText();
    m_skipCount = 0;
    m_starred = false;
    // Beyond kMaxDepth the group and everything inside it are stepped over by run().
    if (m_groups.size() >= kMaxDepth) {
        m_overflowDepth = 1;
        return;
    }
    // The new group starts with its parent's destination and formats.
    m_groups.append(m_groups.last());
}

bool RtfParser::closeGroup()
{
    // Text of the closing group is inserted with that group's format before its state is popped.
    flushText();
    m_skipCount = 0;
    m_starred = false;
    // The document's own group stays, so its last paragraph keeps its format.
    if (m_groups.size() <= 2)
        return false;
    const GroupState closed = m_groups.takeLast();
    // Only the outermost picture group finishes the picture, so groups nested inside \pict do not
    // cut it short.
    if (closed.destination == Destination::Picture && state().destination != Destination::Picture)
        finishPicture();
    if (closed.destination == Destination::FontTable && m_fontBeingDefined >= 0
        && !(m_fontNameText + decodeWindows1252(m_fontName)).trimmed().isEmpty()
        && m_fonts[m_fontBeingDefined].name.isEmpty()) {
        // A font entry closed without its ";".
        m_fonts[m_fontBeingDefined].name = (m_fontNameText + decodeWindows1252(m_fontName)).trimmed();
        m_fontName.clear();
        m_fontNameText.clear();
    }
    // A \field read at stack size 3 is dropped when the stack goes back to 2.
    while (!m_fields.isEmpty() && m_fields.last().depth > m_groups.size())
        m_fields.removeLast();
    return m_groups.size() > 1;
}

bool RtfParser::skipping()
{
    if (m_skipCount > 0) {
        --m_skipCount;
        return true;
    }
    return false;
}

// Reads what follows a backslash: a control symbol, a \'hh byte, or a control word with an
// optional signed number and one delimiting space.
void RtfParser::controlSequence()
{
    if (m_pos >= m_size)
        return;
    const char c = m_data[m_pos];
    if (!isLetter(c)) {
        ++m_pos;
        // \* only marks the next word; any other symbol clears the mark.
        if (c == '*') {
            m_starred = true;
            return;
        }
        m_starred = false;
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            // Up to two hex digits; with fewer, the byte is dropped, as for \'4 followed by a
            // non-hex byte.
            while (digits < 2 && m_pos < m_size && hexValue(m_data[m_pos]) >= 0) {
                value = value * 16 + hexValue(m_data[m_pos++]);
                ++digits;
            }
            if (digits == 2)
                textByte(char(value));
            return;
        }
        // Escaped braces and backslash are text bytes, so they follow the code page and
        // destination rules of any byte.
        if (c == '\\' || c == '{' || c == '}') {
            textByte(c);
            return;
        }
        // Other symbols count as one fallback character and mean something only in body text.
        if (skipping() || state().destination != Destination::Text)
            return;
        switch (c) {
        case '~':
            textUnit(0x00A0);
            break;
        case '_':
            textUnit(0x2011);
            break;
        // A backslash before a raw line break ends the paragraph.
        case '\r':
        case '\n':
            flushText();
            endParagraph();
            break;
        case '\t':
            textUnit(u'\t');
            break;
        default:
            break;  // \- optional hyphen, \| \: and the like
        }
        return;
    }
    const qsizetype start = m_pos;
    while (m_pos < m_size && isLetter(m_data[m_pos]))
        ++m_pos;
    // A view into m_data; no copy is made.
    const std::string_view name(m_data + start, size_t(std::min<qsizetype>(m_pos - start, kMaxWordLength)));
    bool negative = false;
    // A minus counts only with a digit after it: in \b- the word has no parameter and the '-' is a
    // text byte.
    if (m_pos + 1 < m_size && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    bool hasParam = false;
    qint64 value = 0;
    while (m_pos < m_size && isDigit(m_data[m_pos])) {
        hasParam = true;
        // \fs99999999999 reads as 1000000000, which the word's own clamp then narrows.
        value = std::min<qint64>(value * 10 + (m_data[m_pos] - '0'), kMaxNumber);
        ++m_pos;
    }
    // One space ends the word and is not text; a second one would be.
    if (m_pos < m_size && m_data[m_pos] == ' ')
        ++m_pos;
    controlWord(name, hasParam, int(negative ? -value : value));
}

void RtfParser::controlWord(std::string_view name, bool hasParam, int param)
{
    const auto found = words().find(name);
    const bool known = found != words().end();
    const bool starred = m_starred;
    m_starred = false;
    GroupState& group = state();

    if (known && found->second == Word::Bin) {
        // Binary data: never read as RTF, whatever the destination.
        const qsizetype length = std::clamp<qsizetype>(hasParam ? param : 0, 0, m_size - m_pos);
        if (group.destination == Destination::Picture && m_skipCount == 0)
            m_picture.bytes.append(m_data + m_pos, length);
        // The binary data counts as the whole fallback.
        m_skipCount = 0;
        m_pos += length;
        return;
    }
    // Skipped groups ignore every word but \bin, whose bytes must still be stepped over.
    if (group.destination == Destination::Skip)
        return;
    if (group.destination == Destination::UnicodeAlternative) {
        if (known && found->second == Word::Ud)
            group.destination = Destination::Text;
        return;
    }
    // An unknown word is ignored, but after \* it makes the whole group skipped.
    if (!known) {
        if (starred)
            group.destination = Destination::Skip;
        return;
    }
    const Word word = found->second;
    if (word != Word::Unicode && skipping())
        return;
    if (word != Word::Unicode)
        flushText();

    CharacterState& chr = group.character;
    ParagraphState& para = group.paragraph;
    // A toggle without a parameter or with a non-zero one is on: \b and \b1 set bold, \b0 clears
    // it.
    const bool on = !hasParam || param != 0;
    // Lengths clamped to low..kMaxTwips: indents may be negative, spacing and picture goals start
    // at 0.
    const auto twips = [&](int low) { return std::clamp(param, low, kMaxTwips); };
    const bool inText = group.destination == Destination::Text;

    switch (word) {
    case Word::FontTable:
        group.destination = Destination::FontTable;
        break;
    case Word::ColorTable:
        group.destination = Destination::ColorTable;
        break;
    case Word::SkipDestination:
        group.destination = Destination::Skip;
        break;
    case Word::Field:
        // Remembers the stack size of the \field group, so closeGroup can end the field with it.
        m_fields.append(Field{QString(), m_groups.size()});
        break;
    case Word::FieldInstruction:
        group.destination = Destination::FieldInstruction;
        break;
    case Word::FieldResult:
        // The field result is body text; a HYPERLINK instruction makes it a link for this group.
        group.destination = Destination::Text;
        if (!m_fields.isEmpty()) {
            const QString target = hyperlinkTarget(m_fields.last().instruction);
            if (!target.isEmpty())
                chr.href = target;
        }
        break;
    case Word::Picture:
        group.destination = Destination::Picture;
        m_picture = Picture{};
        break;
    // \shppict adds nothing itself; the \pict inside it is read, while \nonshppict beside it is in
    // the skip list.
    case Word::ShapePicture:
        break;  // holds the \pict we want
    case Word::ListTableStart:
        group.destination = Destination::ListTable;
        break;
    case Word::ListOverrideTableStart:
        group.destination = Destination::ListOverrideTable;
        break;
    case Word::List:
        // Levels go into the newest definition, at most 9 each.
        if (group.destination == Destination::ListTable && m_listDefinitions.size() < kMaxListDefinitions)
            m_listDefinitions.append(ListDefinition{});
        break;
    case Word::ListLevelStart:
        if (group.destination == Destination::ListTable && !m_listDefinitions.isEmpty()
            && m_listDefinitions.last().levels.size() < 9)
            m_listDefinitions.last().levels.append(ListLevel{});
        break;
    case Word::LevelNumberType:
        if (group.destination == Destination::ListTable && !m_listDefinitions.isEmpty()
            && !m_listDefinitions.last().levels.isEmpty())
            m_listDefinitions.last().levels.last().numberType = param;
        break;
    case Word::LevelTextStart:
        // Marker text outside a list table is skipped.
        group.destination = group.destination == Destination::ListTable ? Destination::LevelText : Destination::Skip;
        break;
    case Word::ListId:
        // \listid belongs to the definition or the override being read, by which table the group
        // is in.
        if (group.destination == Destination::ListTable && !m_listDefinitions.isEmpty())
            m_listDefinitions.last().id = param;
        else if (group.destination == Destination::ListOverrideTable && !m_listOverrides.isEmpty())
            m_listOverrides.last().listId = param;
        break;
    case Word::ListOverrideStart:
        if (group.destination == Destination::ListOverrideTable && m_listOverrides.size() < kMaxListOverrides)
            m_listOverrides.append(ListOverride{});
        break;
    case Word::ListNumber:
        // In the override table \ls numbers the override; in text it picks the paragraph's list, a
        // negative value meaning none.
        if (group.destination == Destination::ListOverrideTable) {
            if (!m_listOverrides.isEmpty())
                m_listOverrides.last().number = param;
        } else {
            para.list = std::max(param, 0);
        }
        break;
    case Word::ListItemLevel:
        // Levels 0..8, the nine a definition keeps.
        para.level = std::clamp(param, 0, 8);
        break;
    case Word::PageBreakBefore:
        para.pageBreakBefore = on;
        break;
    // Merge flags and the cell background collect for the cell being defined until its \cellx
    // stores them.
    case Word::CellMergeFirst:
        m_cellMerge |= MergeFirst;
        break;
    case Word::CellMergeNext:
        m_cellMerge |= MergeNext;
        break;
    case Word::CellVerticalMergeFirst:
        m_cellMerge |= VerticalMergeFirst;
        break;
    case Word::CellVerticalMergeNext:
        m_cellMerge |= VerticalMergeNext;
        break;
    case Word::CellBackground:
        m_cellBackground = std::max(param, 0);
        break;
    case Word::Upr:
        group.destination = Destination::UnicodeAlternative;
        break;
    case Word::Ud:
        group.destination = Destination::Text;
        break;

    case Word::Ansi:
        m_documentCodepage = 1252;
        break;
    case Word::Mac:
        m_documentCodepage = 10000;
        break;
    case Word::Pc:
        m_documentCodepage = 437;
        break;
    case Word::Pca:
        m_documentCodepage = 850;
        break;
    case Word::AnsiCodepage:
        // Only 1..65535 are taken; other values keep the previous code page.
        if (param > 0 && param < 65536)
            m_documentCodepage = param;
        break;
    case Word::DefaultFont:
        // \deff also gives its font to the group it is in when no \f came first.
        m_defaultFont = param;
        if (chr.font < 0)
            chr.font = param;
        break;
    case Word::UnicodeSkip:
        group.unicodeSkip = std::clamp(param, 0, 10);
        break;
    case Word::Unicode:
        if (hasParam) {
            const int unit = param < 0 ? param + 65536 : param;
            if (unit >= 0 && unit < 65536)
                textUnit(char16_t(unit));
            m_skipCount = group.unicodeSkip;
        }
        break;
    case Word::Bin:
        break;

    case Word::FontCharset:
        // Only for an entry opened by \f inside the font table.
        if (group.destination == Destination::FontTable && m_fontBeingDefined >= 0)
            m_fonts[m_fontBeingDefined].codepage = codepageOfCharset(param);
        break;
    case Word::Red:
        // Components clamped to 0..255; a ';' in textByte closes the entry.
        m_red = std::clamp(param, 0, 255);
        break;
    case Word::Green:
        m_green = std::clamp(param, 0, 255);
        break;
    case Word::Blue:
        m_blue = std::clamp(param, 0, 255);
        break;

    // Only PNG and JPEG keep their data; other kinds clear the format, so textByte drops their
    // hex.
    case Word::PngBlip:
        m_picture.format = QStringLiteral("png");
        break;
    case Word::JpegBlip:
        m_picture.format = QStringLiteral("jpeg");
        break;
    case Word::OtherPicture:
        m_picture.format.clear();
        break;
    case Word::PicWidthGoal:
        m_picture.widthGoal = twips(0);
        break;
    case Word::PicHeightGoal:
        m_picture.heightGoal = twips(0);
        break;
    case Word::PicScaleX:
        // Scales in percent, 1..1000.
        m_picture.scaleX = std::clamp(param, 1, 1000);
        break;
    case Word::PicScaleY:
        m_picture.scaleY = std::clamp(param, 1, 1000);
        break;

    case Word::Plain: {
        // \plain resets the character format to the defaults and the default font but keeps an
        // active link.
        const QString href = chr.href;
        chr = CharacterState{};
        chr.font = m_defaultFont;
        chr.href = href;
        break;
    }
    case Word::Font:
        // In the font table \fN starts entry N, replacing an earlier entry with that number.
        if (group.destination == Destination::FontTable) {
            m_fontBeingDefined = param;
            m_fontName.clear();
            m_fontNameText.clear();
            m_fonts.insert(param, Font{});
        } else {
            chr.font = param;
        }
        break;
    case Word::FontSize:
        // Half points: without a parameter 24 (12 points); otherwise 2..3276, that is 1 to 1638
        // points.
        chr.halfPoints = hasParam ? std::clamp(param, 2, 3276) : 24;
        break;
    case Word::Bold:
        chr.bold = on;
        break;
    case Word::Italic:
        chr.italic = on;
        break;
    case Word::Underline:
        chr.underline = on;
        break;
    case Word::UnderlineNone:
        chr.underline = false;
        break;
    case Word::Strike:
        chr.strike = on;
        break;
    case Word::Hidden:
        chr.hidden = on;
        break;
    case Word::Foreground:
        chr.foreground = std::max(param, 0);
        break;
    case Word::Background:
        chr.background = std::max(param, 0);
        break;
    case Word::Super:
        chr.vertical = QTextCharFormat::AlignSuperScript;
        break;
    case Word::Sub:
        chr.vertical = QTextCharFormat::AlignSubScript;
        break;
    case Word::NoSuperSub:
        chr.vertical = QTextCharFormat::AlignNormal;
        break;

    case Word::Pard:
        // \pard resets \intbl and \ls as well, so the paragraph is outside tables and lists unless
        // they are given again.
        para = ParagraphState{};
        break;
    case Word::AlignLeft:
        para.alignment = Qt::AlignLeft;
        break;
    case Word::AlignRight:
        para.alignment = Qt::AlignRight;
        break;
    case Word::AlignCenter:
        para.alignment = Qt::AlignHCenter;
        break;
    case Word::AlignJustify:
        para.alignment = Qt::AlignJustify;
        break;
    case Word::LeftIndent:
        para.left = twips(-kMaxTwips);
        break;
    case Word::RightIndent:
        para.right = twips(-kMaxTwips);
        break;
    case Word::FirstIndent:
        para.first = twips(-kMaxTwips);
        break;
    case Word::SpaceBefore:
        para.before = twips(0);
        break;
    case Word::SpaceAfter:
        para.after = twips(0);
        break;
    case Word::LineSpacing:
        // A negative \sl is kept, but blockFormat uses the value only when positive and with
        // \slmult.
        para.lineSpacing = twips(-kMaxTwips);
        break;
    case Word::LineMultiple:
        para.lineMultiple = on;
        break;
    case Word::InTable:
        para.inTable = on;
        break;
    case Word::ParagraphBackground:
        para.background = std::max(param, 0);
        break;
    case Word::RowDefinition:
        // A new row definition forgets the cells, merges and backgrounds of the last one.
        m_rowDefinitionCells = 0;
        m_rowMerges.clear();
        m_cellMerge = 0;
        m_rowBackgrounds.clear();
        m_cellBackground = 0;
        break;
    case Word::CellBoundary:
        // Each \cellx closes a cell definition: the column count grows up to kMaxTableColumns and
        // the cell's flags are stored.
        m_rowDefinitionCells = std::min(m_rowDefinitionCells + 1, kMaxTableColumns);
        if (m_rowMerges.size() < kMaxTableColumns) {
            m_rowMerges.append(m_cellMerge);
            m_rowBackgrounds.append(m_cellBackground);
        }
        m_cellMerge = 0;
        m_cellBackground = 0;
        break;

    default:
        // The words below act only in body text, not in font, colour or list tables nor in field
        // instructions.
        if (!inText)
            break;
        switch (word) {
        case Word::Par:
            endParagraph();
            break;
        case Word::Page:
            // A break inside a paragraph ends it; the next paragraph starts
            // the new page.
            placeCursor();
            // In a table \page only ends the paragraph; no page break is set.
            if (m_table) {
                endParagraph();
                break;
            }
            // Outside a table, a paragraph with text ends first; the break then goes before the
            // next paragraph.
            if (m_cursor.block().length() > 1)
                endParagraph();
            m_breakBeforeBlock = true;
            break;
        case Word::Cell:
            endCell();
            break;
        case Word::Row:
            endRow();
            break;
        case Word::Line:
            textUnit(0x2028);
            break;
        case Word::Tab:
        // Nested tables are flattened: a nested cell ends in a tab and a nested row in a line
        // separator within the outer cell.
        case Word::NestedCell:
            textUnit(u'\t');
            break;
        case Word::NestedRow:
            textUnit(0x2028);
            break;
        case Word::EmDash:
            textUnit(0x2014);
            break;
        case Word::EnDash:
            textUnit(0x2013);
            break;
        case Word::EmSpace:
            textUnit(0x2003);
            break;
        case Word::EnSpace:
            textUnit(0x2002);
            break;
        case Word::QmSpace:
            textUnit(0x2005);
            break;
        case Word::Bullet:
            textUnit(0x2022);
            break;
        case Word::LeftQuote:
            textUnit(0x2018);
            break;
        case Word::RightQuote:
            textUnit(0x2019);
            break;
        case Word::LeftDoubleQuote:
            textUnit(0x201C);
            break;
        case Word::RightDoubleQuote:
            textUnit(0x201D);
            break;
        default:
            break;
        }
        break;
    }
}

// Routes one plain byte by destination: body text collects it undecoded, the tables build names
// and entries, a picture takes hex digits, and the other destinations drop it.
void RtfParser::textByte(char c)
{
    m_starred = false;
    GroupState& group = state();
    switch (group.destination) {
    case Destination::Text:
        if (skipping() || group.character.hidden)
            return;
        // When the code page changes, for example with a font that has its own, the bytes so far
        // are decoded with the old one before the new byte joins.
        if (!m_pendingBytes.isEmpty() && m_pendingCodepage != currentCodepage())
            flushBytes();
        m_pendingCodepage = currentCodepage();
        m_pendingBytes.append(c);
        return;
    case Destination::FontTable:
        if (skipping())
            return;
        // ';' ends a font name; a longer name keeps its first 256 bytes.
        if (c == ';') {
            if (m_fontBeingDefined >= 0)
                m_fonts[m_fontBeingDefined].name = (m_fontNameText + decodeWindows1252(m_fontName)).trimmed();
            m_fontName.clear();
            m_fontNameText.clear();
        } else if (m_fontName.size() < 256) {
            m_fontName.append(c);
        }
        return;
    case Destination::ColorTable:
        if (c == ';') {
            // \red255; with green and blue missing gives (255, 0, 0); an entry with no component
            // is invalid and reads as auto.
            m_colors.append(m_red < 0 && m_green < 0 && m_blue < 0
                                ? QColor()
                                : QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
            m_red = m_green = m_blue = -1;
        }
        return;
    case Destination::FieldInstruction:
        if (skipping())  // the fallback of a \uN in the instruction
            return;
        if (!m_fields.isEmpty() && m_fields.last().instruction.size() < 65536)
            m_fields.last().instruction += QChar(uchar(c));
        return;
    case Destination::Picture: {
        // A picture of a kind not kept, or with no format word yet, ignores its data.
        if (m_picture.format.isEmpty())
            return;
        const int nibble = hexValue(c);
        if (nibble < 0)
            return;
        // Two hex digits make one byte; other bytes between them are skipped, and an unpaired last
        // digit is dropped.
        if (m_picture.highNibble < 0) {
            m_picture.highNibble = nibble;
        } else {
            m_picture.bytes.append(char(m_picture.highNibble * 16 + nibble));
            m_picture.highNibble = -1;
        }
        return;
    }
    case Destination::LevelText:
        // The first printable character other than ';' becomes the bullet.
        if (!skipping() && uchar(c) >= 0x20 && c != ';')
            setLevelBullet(char16_t(uchar(c)));
        return;
    case Destination::Skip:
    case Destination::UnicodeAlternative:
    case Destination::ListTable:
    case Destination::ListOverrideTable:
        return;
    }
}

void RtfParser::textUnit(char16_t unit)
{
    GroupState& group = state();
    if (group.destination == Destination::FieldInstruction) {
        if (!m_fields.isEmpty())
            m_fields.last().instruction += QChar(unit);
        return;
    }
    if (group.destination == Destination::LevelText) {
        setLevelBullet(unit);
        return;
    }
    if (group.destination == Destination::FontTable) {
        if (m_fontNameText.size() + m_fontName.size() < 256) {
            // Bytes before the unit are decoded first so the name keeps its order; the name stops
            // growing at 256 characters.
            m_fontNameText += decodeWindows1252(m_fontName) + QChar(unit);
            m_fontName.clear();
        }
        return;
    }
    if (group.destination != Destination::Text || group.character.hidden)
        return;
    // Pending bytes go in before the unit, keeping the text in order.
    flushBytes();
    m_pendingText += QChar(unit);
}

// The code page of the group's font when it has one, otherwise the document's.
int RtfParser::currentCodepage() const
{
    const int font = m_groups.last().character.font;
    const auto found = m_fonts.constFind(font);
    if (found != m_fonts.constEnd() && found->codepage != 0)
        return found->codepage;
    return m_documentCodepage;
}

void RtfParser::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    // The decoder is rebuilt only when the code page changes; Windows-1252 needs none.
    if (m_pendingCodepage != 1252 && m_decoderCodepage != m_pendingCodepage) {
        m_decoder = std::make_unique<QStringDecoder>(encodingName(m_pendingCodepage).constData());
        m_decoderCodepage = m_pendingCodepage;
    }
    // A code page whose name QStringDecoder does not know is decoded as Windows-1252.
    if (m_pendingCodepage == 1252 || !m_decoder || !m_decoder->isValid()) {
        m_pendingText += decodeWindows1252(m_pendingBytes);
    } else {
        // Each run is decoded on its own, so half a multibyte character left by the last run does
        // not join this one.
        m_decoder->resetState();
        m_pendingText += m_decoder->decode(m_pendingBytes);
    }
    m_pendingBytes.clear();
}

// Inserts the pending text where the paragraph belongs, with the current format; called before any
// change of format, group or paragraph.
void RtfParser::flushText()
{
    flushBytes();
    if (m_pendingText.isEmpty())
        return;
    placeCursor();
    m_cursor.insertText(m_pendingText, charFormat());
    m_pendingText.clear();
}

// Font family only for a known font with a name; colours only for a valid table entry above index
// 0.
QTextCharFormat RtfParser::charFormat() const
{
    const CharacterState& chr = m_groups.last().character;
    QTextCharFormat format;
    const auto font = m_fonts.constFind(chr.font);
    if (font != m_fonts.constEnd() && !font->name.isEmpty())
        format.setFontFamilies({font->name});
    // \fs21 gives 10.5 points.
    format.setFontPointSize(chr.halfPoints / 2.0);
    format.setFontWeight(chr.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chr.italic);
    format.setFontUnderline(chr.underline);
    format.setFontStrikeOut(chr.strike);
    if (chr.foreground > 0 && chr.foreground < m_colors.size() && m_colors.at(chr.foreground).isValid())
        format.setForeground(m_colors.at(chr.foreground));
    if (chr.background > 0 && chr.background < m_colors.size() && m_colors.at(chr.background).isValid())
        format.setBackground(m_colors.at(chr.background));
    format.setVerticalAlignment(chr.vertical);
    if (!chr.href.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(chr.href);
    }
    return format;
}

// For a list paragraph the list's own indent per level comes off the left margin and the marker's
// hang goes on the first line: \li720 at level 0 gives 48 - 40 = 8 px.
QTextBlockFormat RtfParser::blockFormat() const
{
    const ParagraphState& para = m_groups.last().paragraph;
    QTextBlockFormat format;
    format.setAlignment(para.alignment);
    double left = twipsToPixels(para.left);
    double first = twipsToPixels(para.first);
    if (para.list > 0) {
        left = std::max(0.0, left - kListIndent * (para.level + 1));
        first += kMarkerHang;
    }
    format.setLeftMargin(left);
    format.setRightMargin(twipsToPixels(para.right));
    format.setTextIndent(first);
    // Set by a \page before this paragraph or by its own \pagebb.
    if (para.pageBreakBefore || m_breakBeforeBlock)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    format.setTopMargin(twipsToPixels(para.before));
    format.setBottomMargin(twipsToPixels(para.after));
    // \sl360\slmult1 gives 150%; an exact \sl without \slmult is not applied.
    if (para.lineMultiple && para.lineSpacing > 0)
        format.setLineHeight(para.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    if (para.background > 0 && para.background < m_colors.size() && m_colors.at(para.background).isValid())
        format.setBackground(m_colors.at(para.background));
    return format;
}

// Puts the cursor inside or after the current table, as the paragraph asks.
void RtfParser::placeCursor()
{
    // Into a table when the paragraph is \intbl and a table can be had; otherwise any open table
    // is left first.
    if (state().paragraph.inTable && enterTable())
        return;
    if (m_table)
        leaveTable();
}

// Moves into the current cell, making the table, row or column it needs;
// false when no more tables may be made.
bool RtfParser::enterTable()
{
    if (!m_table) {
        // No new table past the document's limits; its text then goes on as plain paragraphs.
        if (m_tableCount >= kMaxTables || m_cellCount >= kMaxTableCells)
            return false;
        QTextTableFormat format;
        format.setBorder(1);
        format.setCellPadding(2);
        format.setCellSpacing(0);
        // Columns from the latest row definition, at least one; later rows may add more.
        const int columns = std::max(m_rowDefinitionCells, 1);
        // The paragraph before the table has ended, leaving the cursor in an
        // empty one; a table inserted there would keep it as an empty line.
        if (m_cursor.block().length() == 1 && m_cursor.blockNumber() > 0 && !m_cursor.currentTable()) {
            const QTextBlockFormat previous = m_cursor.block().previous().blockFormat();
            // Deleting the separator joins the empty paragraph to the one before, which then gets
            // back its own format.
            m_cursor.deletePreviousChar();
            m_cursor.setBlockFormat(previous);
        }
        m_table = m_cursor.insertTable(1, columns, format);
        m_rows = 1;
        m_columns = columns;
        ++m_tableCount;
        m_cellCount += columns;
        m_row = 0;
        m_column = 0;
        m_rowEnded = false;
        m_cellMoved = false;
        // m_atRow and m_atColumn track where the cursor is, so cellAt is called only on a change
        // of cell.
        m_cursor = m_table->cellAt(0, 0).firstCursorPosition();
        m_atRow = 0;
        m_atColumn = 0;
        return true;
    }
    // First in-table text after \row opens a new row, widening the table when the new definition
    // has more cells.
    if (m_rowEnded) {
        m_rowEnded = false;
        m_column = 0;
        m_cellMoved = true;
        if (tableFull()) {
            // The rest of the table goes on in its last row.
            m_column = m_atColumn;
            m_cellMoved = false;
        } else {
            m_table->appendRows(1);
            ++m_row;
            ++m_rows;
            m_cellCount += m_columns;
            if (m_rowDefinitionCells > m_columns) {
                // New columns reach every row, including the one just added: 3 rows of 2 columns
                // widened to 4 add 2 * 3 cells.
                m_cellCount += (m_rowDefinitionCells - m_columns) * m_rows;
                m_table->appendColumns(m_rowDefinitionCells - m_columns);
                m_columns = m_rowDefinitionCells;
            }
        }
    }
    if (m_cellMoved) {
        // A \cell past the last column adds one column when the limits allow; otherwise the text
        // stays in the last column.
        if (m_column >= m_columns) {
            if (m_columns < kMaxTableColumns && !tableFull()) {
                m_cellCount += m_rows;
                m_table->appendColumns(1);
                ++m_columns;
            }
            m_column = std::min(m_column, m_columns - 1);
        }
        if (m_row != m_atRow || m_column != m_atColumn) {
            m_cursor = m_table->cellAt(m_row, m_column).firstCursorPosition();
            m_atRow = m_row;
            m_atColumn = m_column;
        }
        m_cellMoved = false;
    }
    return true;
}

bool RtfParser::tableFull() const
{
    // Full when the cell total, this table's cells or its rows reach their limit.
    return m_cellCount >= kMaxTableCells || m_rows * m_columns >= kMaxCellsPerTable || m_rows >= kMaxTableRows;
}

void RtfParser::leaveTable()
{
    // Merges are applied once the table's rows are all known; the cursor then goes to the
    // paragraph after the table.
    applyMerges();
    m_cursor = m_table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_table = nullptr;
}

// Sets the paragraph's format and list at its end, then starts the next paragraph.
void RtfParser::endParagraph()
{
    placeCursor();
    const QTextBlockFormat format = blockFormat();
    m_cursor.setBlockFormat(format);
    applyList(m_cursor.block());
    m_breakBeforeBlock = false;
    // The next paragraph sets its own format when it ends; until then it
    // must not carry this one's page break.
    QTextBlockFormat next = format;
    next.clearProperty(QTextFormat::PageBreakPolicy);
    // The new paragraph takes the current character format, so an empty one still gets the right
    // font.
    m_cursor.insertBlock(next, charFormat());
}

// Makes the paragraph an item of its list, or ends the run of lists.
void RtfParser::applyList(const QTextBlock& block)
{
    const ParagraphState& para = state().paragraph;
    // A paragraph outside a list, or in a table, ends every open list, so a list resumed after it
    // starts again.
    if (para.list <= 0 || para.inTable) {
        m_openLists.clear();
        return;
    }
    // \ls2 at \ilvl1 has key 33.
    const qint64 key = qint64(para.list) * 16 + para.level;
    QTextList* list = m_openLists.value(key);
    // A list that already has kMaxListItems items gives way to a new list of the same format.
    if (list && list->count() < kMaxListItems) {
        list->add(block);
        return;
    }
    QTextListFormat format;
    format.setStyle(listStyle(para.list, para.level));
    // QTextList indents by this, which blockFormat takes back off the left margin.
    format.setIndent(para.level + 1);
    list = QTextCursor(block).createList(format);
    m_openLists.insert(key, list);
}

QTextListFormat::Style RtfParser::listStyle(int number, int level)
{
    // The tables come before the text, so the lookups are made once; a file
    // with tables further on only makes them again.
    if (m_listLookupSize != m_listOverrides.size() + m_listDefinitions.size()) {
        m_listOfOverride.clear();
        m_definitionOfList.clear();
        for (const ListOverride& override : std::as_const(m_listOverrides))
            m_listOfOverride.insert(override.number, override.listId);
        for (qsizetype i = 0; i < m_listDefinitions.size(); ++i)
            m_definitionOfList.insert(m_listDefinitions.at(i).id, i);
        m_listLookupSize = m_listOverrides.size() + m_listDefinitions.size();
    }
    const auto listId = m_listOfOverride.constFind(number);
    if (listId == m_listOfOverride.constEnd())
        return QTextListFormat::ListDisc;
    const auto definition = m_definitionOfList.constFind(*listId);
    if (definition == m_definitionOfList.constEnd())
        return QTextListFormat::ListDisc;
    const QList<ListLevel>& levels = m_listDefinitions.at(*definition).levels;
    // A level beyond those defined uses the definition's last level.
    return levels.isEmpty() ? QTextListFormat::ListDisc : listStyleOf(levels.value(level, levels.last()));
}

void RtfParser::setLevelBullet(char16_t unit)
{
    // Only the first character of a level's marker text is kept.
    if (!m_listDefinitions.isEmpty() && !m_listDefinitions.last().levels.isEmpty()
        && m_listDefinitions.last().levels.last().bullet == 0)
        m_listDefinitions.last().levels.last().bullet = unit;
}

// Merges the cells the row definitions asked to merge, once the table is
// complete: a merge reaches as far as the cells that continue it. Then the
// cells get their backgrounds.
void RtfParser::applyMerges()
{
    // Flags per table row; a row recorded twice keeps its later definition.
    QHash<int, QList<quint8>> byRow;
    for (const RowMerges& row : std::as_const(m_tableMerges))
        byRow.insert(row.row, row.cells);
    const auto flagsAt = [&](int row, int column) -> quint8 {
        const auto found = byRow.constFind(row);
        return found == byRow.constEnd() ? 0 : found->value(column, 0);
    };
    for (auto it = byRow.cbegin(); it != byRow.cend(); ++it) {
        const int row = it.key();
        for (int column = 0; column < it->size() && column < m_columns && row < m_rows; ++column) {
            const quint8 flags = it->at(column);
            int columns = 1;
            if (flags & MergeFirst) {
                // Flags MergeFirst, MergeNext, 0 in row 0 merge the cell at 0,0 across 2 columns.
                while (column + columns < m_columns && (flagsAt(row, column + columns) & MergeNext))
                    ++columns;
            }
            int rows = 1;
            if (flags & VerticalMergeFirst) {
                while (row + rows < m_rows && (flagsAt(row + rows, column) & VerticalMergeNext))
                    ++rows;
            }
            if (rows == 1 && columns == 1)
                continue;
            const QTextTableCell cell = m_table->cellAt(row, column);
            // cellAt returns the covering cell for a cell already inside a span; such cells are
            // left as they are.
            if (cell.row() == row && cell.column() == column && cell.rowSpan() == 1 && cell.columnSpan() == 1)
                m_table->mergeCells(row, column, rows, columns);
        }
    }
    for (const RowMerges& row : std::as_const(m_tableMerges)) {
        for (int column = 0; column < row.backgrounds.size() && column < m_columns && row.row < m_rows; ++column) {
            const int index = row.backgrounds.at(column);
            // Index 0 or an invalid colour leaves the cell's background as it is.
            if (index <= 0 || index >= m_colors.size() || !m_colors.at(index).isValid())
                continue;
            QTextTableCell cell = m_table->cellAt(row.row, column);
            // Only a cell not covered by another's span gets its colour.
            if (cell.row() != row.row || cell.column() != column)
                continue;
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            format.setBackground(m_colors.at(index));
            cell.setFormat(format);
        }
    }
    // Emptied for the next table.
    m_tableMerges.clear();
}

void RtfParser::endCell()
{
    // When no table may be made, cells become tab-separated text.
    if (!enterTable()) {
        textUnit(u'\t');
        return;
    }
    // The cell's paragraph takes its format now, as \cell ends it.
    m_cursor.setBlockFormat(blockFormat());
    m_breakBeforeBlock = false;
    // The move waits for the next in-table text, so a trailing \cell adds no column by itself.
    ++m_column;
    m_cellMoved = true;
}

void RtfParser::endRow()
{
    // Word repeats the row definition after the last \cell, so \row must not
    // open another cell.
    if (!m_table && !enterTable()) {
        endParagraph();
        return;
    }
    // Merges and backgrounds of the row definition in force at \row are stored for this row, at
    // most kMaxTableRows entries.
    if (!m_rowMerges.isEmpty() && m_tableMerges.size() < kMaxTableRows)
        m_tableMerges.append(RowMerges{m_row, m_rowMerges, m_rowBackgrounds});
    // The new row opens only with the next in-table text, so a table that ends here has no empty
    // last row.
    m_rowEnded = true;
    m_cellMoved = false;
}

void RtfParser::finishPicture()
{
    // Taken out first so the member is reset whatever happens below.
    Picture picture = std::move(m_picture);
    m_picture = Picture{};
    if (picture.format.isEmpty() || picture.bytes.isEmpty())
        return;
    // Damaged data would only show as a broken-image box.
    QBuffer buffer(&picture.bytes);
    buffer.open(QIODevice::ReadOnly);
    if (!QImageReader(&buffer).canRead())
        return;
    ++m_pictureCount;
    // The third kept picture, if JPEG, is named rtf-picture-3.jpg.
    const QString name = QStringLiteral("rtf-picture-%1.%2")
                             .arg(m_pictureCount)
                             .arg(picture.format == u"jpeg" ? QStringLiteral("jpg") : picture.format);
    CardDocument::addPicture(m_document, CardPicture{name, picture.format, picture.bytes});
    QTextImageFormat image;
    image.setName(name);
    // \picwgoal2880\picscalex50 gives 192 * 0.5 = 96 px; without a goal no size is set on the
    // image format.
    if (picture.widthGoal > 0)
        image.setWidth(twipsToPixels(picture.widthGoal) * picture.scaleX / 100.0);
    if (picture.heightGoal > 0)
        image.setHeight(twipsToPixels(picture.heightGoal) * picture.scaleY / 100.0);
    placeCursor();
    m_cursor.insertImage(image);
}

}  // namespace

// Accepts spaces, tabs and line breaks before {\rtf.
bool looksLikeRtf(const QByteArray& bytes)
{
    qsizetype i = 0;
    while (i < bytes.size()
           && (bytes.at(i) == ' ' || bytes.at(i) == '\t' || bytes.at(i) == '\r' || bytes.at(i) == '\n'))
        ++i;
    return QByteArrayView(bytes).sliced(i).startsWith("{\\rtf");
}

bool readRtf(const QByteArray& rtf, QTextDocument& document, QString* error)
{
    if (!looksLikeRtf(rtf)) {
        if (error)
            *error = QStringLiteral("The text is not in RTF format.");
        return false;
    }
    // The document's earlier content is gone before parsing starts.
    document.clear();
    // Reading is not an edit the user could undo.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    // looksLikeRtf has found a '{' after the blanks, so the parser starts at the document group.
    const QByteArray body = rtf.sliced(rtf.indexOf('{'));
    RtfParser parser(body, document);
    parser.run();
    document.setUndoRedoEnabled(undo);
    if (error)
        error->clear();
    // A file that stops early still counts as read; only the header decides failure.
    return true;
}

}  // namespace brevann
