#include "export/v4/V4CardWriter.h"
#include "formats/v4/V4CardBody.h"
#include "formats/v4/V4CardFile.h"
#include "import/v4/V4Conversion.h"

#include "document/CardDocument.h"
#include "store/CommaText.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

void PrintTo(const QByteArray& b, std::ostream* os)
{
    *os << '"' << b.toStdString() << '"';
}

namespace brevann {
namespace {

const QByteArray kEmptyFile = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                              "<brevann version=\"4\" subversion=\"02\">\r\n"
                              "<cards />\r\n"
                              "<groups />\r\n"
                              "</brevann>";

const QString kNbsp(QChar(0x00A0));

// A v4 file with the given content inside <cards> and <groups>.
QByteArray v4File(const QByteArray& cards, const QByteArray& groups = QByteArray())
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<brevann version=\"4\" subversion=\"02\">\n<cards>\n" + cards
        + "\n</cards>\n<groups>\n" + groups + "\n</groups>\n</brevann>\n";
}

QStringList lines(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
}

// ---- Empty file and layout

TEST(V4File, EmptyFileIsFiveExactLines)
{
    tCardFile file;
    EXPECT_EQ(file.toBytes(), kEmptyFile);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.qvmx"));
    QString error;
    ASSERT_TRUE(file.save(path, &error)) << error.toStdString();
    EXPECT_EQ(test::readAll(path), kEmptyFile);

    tCardFile back;
    ASSERT_TRUE(back.load(path, &error)) << error.toStdString();
    EXPECT_EQ(back.Cards().count(), 0);
    EXPECT_EQ(back.Groups().count(), 0);
    EXPECT_EQ(back.toBytes(), kEmptyFile);
}

// A fixture of two groups and three cards covering locks, icons, colours,
// escaped titles and a body with formatting and a picture.
class V4RoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        picture = {QStringLiteral("pic1.png"), QStringLiteral("png"), test::pngBytes(3, 2)};
        body.html = QStringLiteral("<html><body>\n<p>plain <b>bold</b> &amp; <img src=\"pic1.png\" /></p>\n<p>\"q\" "
                                   "'a'\ttab</p></body></html>");
        body.pictures = {picture};

        TCard* a = file.Cards().addNew();
        a->setTitle(QStringLiteral("a > b"));
        a->setUID(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
        a->setCreatedAt(QStringLiteral("2020.01.02 03:04:05:006"));
        a->setModifiedAt(QStringLiteral("2021.01.02 03:04:05:006"));
        a->setLocked(true);
        a->setBody(CardDocument::fromPlainText(QStringLiteral("first line\nsecond")), -1);

        TCard* b = file.Cards().addNew();
        b->setTitle(QStringLiteral("x {[gt]} y"));
        b->setUID(QStringLiteral("{AAAAAAAA-2222-3333-4444-555555555555}"));
        b->setIconID(7);
        b->setPhoneNr(QStringLiteral("+1 555"));

        TCard* c = file.Cards().addNew();
        c->setTitle(QStringLiteral("no") + kNbsp + QStringLiteral("break & <tag>"));
        c->setUID(QStringLiteral("cBBBBBBBB-2222-3333-4444-555555555555"));
        c->setBody(body, 0x0000FF);

        tCardGroup* g1 = file.Groups().addNewGroup(QStringLiteral("Work > home"));
        g1->addCard(*a);
        g1->addCard(*c);
        g1->addCard(*a);  // once only
        file.Groups().addNewGroup(QStringLiteral("Empty"));
    }

    tCardFile file;
    CardPicture picture;
    CardDocument body;
};

TEST_F(V4RoundTrip, SaveLoadSaveIsByteIdenticalAndKeepsTheModel)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cards.qvmx"));
    QString error;
    ASSERT_TRUE(file.save(path, &error)) << error.toStdString();
    const QByteArray first = test::readAll(path);

    tCardFile back;
    ASSERT_TRUE(back.load(path, &error)) << error.toStdString();
    const QString again = dir.filePath(QStringLiteral("again.qvmx"));
    ASSERT_TRUE(back.save(again, &error)) << error.toStdString();
    EXPECT_EQ(test::readAll(again), first);

    ASSERT_EQ(back.Cards().count(), 3);
    for (int i = 0; i < 3; ++i) {
        const TCard* want = file.Cards().card(i);
        const TCard* got = back.Cards().card(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(got->uid(), want->uid());
        EXPECT_EQ(got->createdAt(), want->createdAt());
        EXPECT_EQ(got->modifiedAt(), want->modifiedAt());
        EXPECT_EQ(got->phoneNr(), want->phoneNr());
        EXPECT_EQ(got->iconID(), want->iconID());
        EXPECT_EQ(got->locked(), want->locked());
    }
    EXPECT_EQ(back.Cards().card(0)->title(), QStringLiteral("a > b"));
    // "{[gt]}" in a title is indistinguishable from an escaped ">".
    EXPECT_EQ(back.Cards().card(1)->title(), QStringLiteral("x > y"));
    EXPECT_EQ(back.Cards().card(2)->title(), file.Cards().card(2)->title());
    EXPECT_TRUE(back.Cards().card(0)->locked());
    EXPECT_EQ(back.Cards().card(1)->iconID(), 7);
    EXPECT_EQ(back.Cards().card(3), nullptr);

    int color = 0;
    const CardDocument gotBody = back.Cards().card(2)->body(&color);
    EXPECT_EQ(color, 0x0000FF);
    EXPECT_EQ(gotBody.html, body.html);
    ASSERT_EQ(gotBody.pictures.size(), 1);
    EXPECT_EQ(gotBody.pictures[0], picture);
    EXPECT_TRUE(gotBody.plainText.contains(QStringLiteral("plain bold &"))) << gotBody.plainText.toStdString();
    back.Cards().card(0)->body(&color);
    EXPECT_EQ(color, -1);

    ASSERT_EQ(back.Groups().count(), 2);
    EXPECT_EQ(back.Groups().group(0)->title(), QStringLiteral("Work > home"));
    EXPECT_EQ(back.Groups().group(0)->members(),
              QStringList({file.Cards().card(0)->uid(), file.Cards().card(2)->uid()}));
    EXPECT_TRUE(back.Groups().group(1)->members().isEmpty());
    EXPECT_EQ(back.Groups().group(2), nullptr);
}

TEST_F(V4RoundTrip, WritesTheFixedLayout)
{
    const QByteArray bytes = file.toBytes();
    EXPECT_FALSE(bytes.endsWith('\n'));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // Every LF belongs to a CR LF pair and no line is indented.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
    const QStringList ls = lines(bytes);
    for (const QString& line : ls)
        EXPECT_TRUE(line.startsWith(u'<')) << line.toStdString();

    EXPECT_EQ(ls[0], QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_EQ(ls[1], QStringLiteral("<brevann version=\"4\" subversion=\"02\">"));
    EXPECT_EQ(ls[2], QStringLiteral("<cards>"));
    EXPECT_TRUE(ls.contains(
        QStringLiteral("<card UID=\"{11111111-2222-3333-4444-555555555555}\" created=\"2020.01.02 03:04:05:006\" "
                       "modified=\"2021.01.02 03:04:05:006\" title=\"a {[gt]} b\" locked=\"Y\">")));
    EXPECT_TRUE(ls.contains(QStringLiteral("</card>")));
    EXPECT_TRUE(ls.contains(QStringLiteral("<group title=\"Work {[gt]} home\">")));
    EXPECT_TRUE(ls.contains(QStringLiteral("<card UID=\"{11111111-2222-3333-4444-555555555555}\" />")));
    EXPECT_TRUE(ls.contains(QStringLiteral("<group title=\"Empty\" />")));
    EXPECT_EQ(ls.last(), QStringLiteral("</brevann>"));

    const QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("title=\"no&nbsp;break &amp; &lt;tag{[gt]}\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("iconID=\"7\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("<document background=\"255\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("<picture name=\"pic1.png\" format=\"png\">")
                              + QString::fromLatin1(picture.bytes.toBase64()) + QStringLiteral("</picture>")));
    EXPECT_TRUE(text.contains(QStringLiteral("&lt;b&gt;bold&lt;/b&gt;")));
}

TEST_F(V4RoundTrip, ConvertsToCardRecords)
{
    const CardRow locked = cardRowFromV4(*file.Cards().card(0));
    EXPECT_EQ(locked.uid, QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    EXPECT_EQ(locked.title, QStringLiteral("a > b"));
    EXPECT_EQ(locked.created, QStringLiteral("2020.01.02 03:04:05:006"));
    EXPECT_TRUE(locked.isLocked());
    EXPECT_EQ(locked.icon(), -1);
    EXPECT_EQ(locked.c_color, -1);
    EXPECT_EQ(CardDocument::plainTextOf(locked.cardB), QStringLiteral("first line\nsecond"));

    const CardRow icon = cardRowFromV4(*file.Cards().card(1));
    EXPECT_EQ(icon.icon(), 7);
    EXPECT_FALSE(icon.isLocked());
    EXPECT_EQ(icon.phoneNr, QStringLiteral("+1 555"));

    const CardRow coloured = cardRowFromV4(*file.Cards().card(2));
    EXPECT_EQ(coloured.c_color, 0x0000FF);
    EXPECT_EQ(cardColorOf(coloured.settings), 0x0000FF);
    EXPECT_EQ(CardDocument::decode(coloured.cardB).pictures, body.pictures);

    const ImportedCard imported = importedCardFromV4(*file.Cards().card(1));
    EXPECT_EQ(imported.title, QStringLiteral("x {[gt]} y"));
    EXPECT_EQ(imported.phoneNr, QStringLiteral("+1 555"));
    EXPECT_EQ(imported.modified, file.Cards().card(1)->modifiedAt());

    // Records go back into a new file and come out the same.
    tCardFile out;
    for (const CardRow& row : {locked, icon, coloured})
        addV4Card(out.Cards(), row);
    addV4Group(out.Groups(), out.Cards(), QStringLiteral("Some"),
               {locked.uid.toLower(), QStringLiteral("{not-exported}"), coloured.uid});
    tCardFile back;
    QString error;
    ASSERT_TRUE(back.loadFromBytes(out.toBytes(), &error)) << error.toStdString();
    ASSERT_EQ(back.Cards().count(), 3);
    const CardRow again = cardRowFromV4(*back.Cards().card(2));
    EXPECT_EQ(again.c_color, 0x0000FF);
    EXPECT_EQ(again.title, coloured.title);
    EXPECT_EQ(CardDocument::decode(again.cardB).html, body.html);
    EXPECT_TRUE(cardRowFromV4(*back.Cards().card(0)).isLocked());
    EXPECT_EQ(back.Groups().group(0)->members(), QStringList({locked.uid, coloured.uid}));
}

// ---- Attributes and uids

TEST(V4Card, DefaultsAreLeftOutAndRemoved)
{
    tCardFile file;
    TCard* card = file.Cards().addNew();
    card->setUID(QStringLiteral("u1"));
    card->setModifiedAt(QStringLiteral("2024.01.02 03:04:05:006"));
    card->setTitle(QStringLiteral("T"));
    card->setIconID(3);
    card->setLocked(true);
    card->setPhoneNr(QStringLiteral("1"));
    // Back to the defaults: the attributes go away again.
    card->setCreatedAt(QString());
    card->setIconID(-1);
    card->setLocked(false);
    card->setPhoneNr(QString());
    EXPECT_TRUE(lines(file.toBytes())
                    .contains(QStringLiteral("<card UID=\"u1\" modified=\"2024.01.02 03:04:05:006\" title=\"T\" />")))
        << file.toBytes().toStdString();
    EXPECT_EQ(card->iconID(), -1);
    EXPECT_FALSE(card->locked());
}

TEST(V4Card, FreshUidsHaveTheirKindPrefix)
{
    tCardFile file;
    const QRegularExpression guid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const TCard* card = file.Cards().addNew();
    const tCardGroup* group = file.Groups().addNewGroup(QStringLiteral("G"));
    ASSERT_TRUE(card->uid().startsWith(u'c'));
    ASSERT_TRUE(group->uid().startsWith(u'g'));
    EXPECT_TRUE(guid.match(card->uid().mid(1)).hasMatch()) << card->uid().toStdString();
    EXPECT_TRUE(guid.match(group->uid().mid(1)).hasMatch()) << group->uid().toStdString();
    EXPECT_NE(card->uid(), file.Cards().addNew()->uid());
    // A new card is stamped now; the group's uid is not written.
    EXPECT_FALSE(card->createdAt().isEmpty());
    EXPECT_EQ(card->modifiedAt(), card->createdAt());
    EXPECT_FALSE(file.toBytes().contains(group->uid().toUtf8()));
}

TEST(V4Card, ReadsUidFormsAndMembersTolerantly)
{
    // Upper-case names, reversed attribute order, LF lines with indentation,
    // ignored extras, and a member element named other than "card".
    const QByteArray bytes =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<BREVANN subversion=\"01\" version=\"4\">\n"
        "  <Cards recent=\"c1\">\n"
        "    <CARD Title=\"Second\" uid=\"cAAAAAAAA-0000-0000-0000-000000000001\"></CARD>\n"
        "    <card title=\"Braced\" UID=\"{BBBBBBBB-0000-0000-0000-000000000002}\" />\n"
        "  </Cards>\n"
        "  <default_group />\n"
        "  <groups default=\"x\">\n"
        "    <group UID=\"gCCCCCCCC-0000-0000-0000-000000000003\" title=\"G{[gt]}\" description=\"d\">\n"
        "      <card UID=\"caaaaaaaa-0000-0000-0000-000000000001\" />\n"
        "      <member UID=\"x{[gt]}y\" />\n"
        "      <card />\n"
        "    </group>\n"
        "  </groups>\n"
        "</BREVANN>\n";
    tCardFile file;
    QString error;
    ASSERT_TRUE(file.loadFromBytes(bytes, &error)) << error.toStdString();
    ASSERT_EQ(file.Cards().count(), 2);
    EXPECT_EQ(file.Cards().card(0)->uid(), QStringLiteral("cAAAAAAAA-0000-0000-0000-000000000001"));
    EXPECT_EQ(file.Cards().card(0)->title(), QStringLiteral("Second"));
    EXPECT_EQ(file.Cards().cardByUid(QStringLiteral("{bbbbbbbb-0000-0000-0000-000000000002}")), file.Cards().card(1));
    EXPECT_EQ(file.Cards().cardByUid(QStringLiteral("missing")), nullptr);

    ASSERT_EQ(file.Groups().count(), 1);
    const tCardGroup* group = file.Groups().group(0);
    EXPECT_EQ(group->uid(), QStringLiteral("gCCCCCCCC-0000-0000-0000-000000000003"));
    EXPECT_EQ(group->title(), QStringLiteral("G>"));
    EXPECT_EQ(group->description(), QStringLiteral("d"));
    // Member uids are raw: no "{[gt]}" restoration, no case change.
    EXPECT_EQ(group->members(),
              QStringList({QStringLiteral("caaaaaaaa-0000-0000-0000-000000000001"), QStringLiteral("x{[gt]}y")}));

    // Writing puts subversion "02" after version.
    EXPECT_TRUE(lines(file.toBytes()).contains(QStringLiteral("<BREVANN version=\"4\" subversion=\"02\">")));
}

TEST(V4Card, ReadsAttributeValues)
{
    struct Case {
        const char* attributes;
        QString title;
        int icon;
        bool locked;
    };
    const Case cases[] = {
        {"", QString(), -1, false},
        {"title=\"a{[gt]}b{[gt]}\"", QStringLiteral("a>b>"), -1, false},
        {"title=\"a&gt;b\"", QStringLiteral("a>b"), -1, false},
        {"title=\"{[GT]}\"", QStringLiteral("{[GT]}"), -1, false},  // case-sensitive
        {"title=\"&nbsp;x&#160;\"", kNbsp + QStringLiteral("x") + kNbsp, -1, false},
        {"title=\"&quot;q&apos; &amp; &lt;\"", QStringLiteral("\"q' & <"), -1, false},
        {"TITLE=\"Upper\" ICONID=\"4\" LOCKED=\"Y\"", QStringLiteral("Upper"), 4, true},
        {"iconID=\"12\"", QString(), 12, false},
        {"iconID=\"x\"", QString(), -1, false},
        {"iconID=\"\"", QString(), -1, false},
        {"locked=\"y\"", QString(), -1, false},
        {"locked=\"N\"", QString(), -1, false},
        {"locked=\"Yes\"", QString(), -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        tCardFile file;
        QString error;
        ASSERT_TRUE(file.loadFromBytes(v4File(QByteArray("<card ") + c.attributes + " />"), &error))
            << error.toStdString();
        ASSERT_EQ(file.Cards().count(), 1);
        const TCard* card = file.Cards().card(0);
        EXPECT_EQ(card->title(), c.title);
        EXPECT_EQ(card->iconID(), c.icon);
        EXPECT_EQ(card->locked(), c.locked);
    }
}

TEST(V4Card, WritesAttributeValuesEscapedAndReadsThemBack)
{
    struct Case {
        QString value;
        QString written;
        QString readBack;
    };
    const Case cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("a>b"), QStringLiteral("a{[gt]}b"), QStringLiteral("a>b")},
        {QStringLiteral("a{[gt]}b"), QStringLiteral("a{[gt]}b"), QStringLiteral("a>b")},
        {QStringLiteral("& < \" '"), QStringLiteral("&amp; &lt; &quot; &apos;"), QStringLiteral("& < \" '")},
        {kNbsp, QStringLiteral("&nbsp;"), kNbsp},
        {QStringLiteral("two\r\nlines\ttab"), QStringLiteral("two&#13;&#10;lines&#9;tab"),
         QStringLiteral("two\r\nlines\ttab")},
        {QStringLiteral("bell\x07!"), QStringLiteral("bell!"), QStringLiteral("bell!")},
        {QStringLiteral("äö€ 漢"), QStringLiteral("äö€ 漢"), QStringLiteral("äö€ 漢")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        tCardFile file;
        TCard* card = file.Cards().addNew();
        card->setUID(QStringLiteral("u"));
        card->setCreatedAt(QString());
        card->setModifiedAt(QString());
        card->setTitle(c.value);
        const QByteArray bytes = file.toBytes();
        EXPECT_EQ(lines(bytes)[3], QStringLiteral("<card UID=\"u\" title=\"") + c.written + QStringLiteral("\" />"));
        tCardFile back;
        QString error;
        ASSERT_TRUE(back.loadFromBytes(bytes, &error)) << error.toStdString();
        ASSERT_EQ(back.Cards().count(), 1);
        EXPECT_EQ(back.Cards().card(0)->title(), c.readBack);
    }
}

// ---- Bad input

TEST(V4File, MalformedXmlFailsWithAnError)
{
    const QByteArray cases[] = {
        "",
        "not xml at all",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<brevann version=\"4\">\r\n<cards>",
        "<brevann><cards></groups></brevann>",
        "<brevann><cards><card title=\"a\" title=\"b\" /></cards></brevann>",
        "<brevann><cards><card title=\"&bogus;\" /></cards></brevann>",
        "<brevann/><second/>",
        QByteArray(5000, '<'),
        // Well formed but nested deeper than any card file.
        QByteArray("<a>").repeated(2000) + QByteArray("</a>").repeated(2000),
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.left(80).toStdString());
        tCardFile file;
        file.Cards().addNew();
        QString error;
        EXPECT_FALSE(file.loadFromBytes(bytes, &error));
        EXPECT_FALSE(error.isEmpty());
        // The model is left empty and usable.
        EXPECT_EQ(file.Cards().count(), 0);
        EXPECT_EQ(file.toBytes(), kEmptyFile);
    }
}

TEST(V4File, ForeignRootLoadsNoCards)
{
    tCardFile file;
    QString error;
    ASSERT_TRUE(file.loadFromBytes(
        "<other><cards><card title=\"x\" /></cards><groups><group title=\"g\" /></groups></other>", &error));
    EXPECT_EQ(file.Cards().count(), 0);
    EXPECT_EQ(file.Groups().count(), 0);
}

TEST(V4File, FileErrorsAreReported)
{
    QTemporaryDir dir;
    tCardFile file;
    QString error;
    EXPECT_FALSE(file.load(dir.filePath(QStringLiteral("missing.qvmx")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.qvmx")));

    const QString bad = dir.filePath(QStringLiteral("bad.qvmx"));
    test::writeAll(bad, "<brevann>");
    error.clear();
    EXPECT_FALSE(file.load(bad, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("bad.qvmx")));

    error.clear();
    EXPECT_FALSE(file.save(dir.filePath(QStringLiteral("no/such/folder/x.qvmx")), &error));
    EXPECT_FALSE(error.isEmpty());
}

// ---- Body

TEST(V4Body, ToleratesMissingAndDamagedParts)
{
    tCardFile file;
    QString error;
    ASSERT_TRUE(
        file.loadFromBytes(v4File("<card title=\"none\" />\r\n"
                                  "<card title=\"bad\"><document background=\"red\"><html>&lt;p&gt;hi&lt;/p&gt;</html>"
                                  "<picture name=\"a.png\">!!!</picture><picture format=\"png\">AAAA</picture>"
                                  "<picture name=\"b.png\">AAAA</picture></document></card>"),
                           &error))
        << error.toStdString();
    int color = 0;
    EXPECT_EQ(file.Cards().card(0)->body(&color), CardDocument());
    EXPECT_EQ(color, -1);
    const CardDocument bad = file.Cards().card(1)->body(&color);
    EXPECT_EQ(color, -1);
    EXPECT_EQ(bad.html, QStringLiteral("<p>hi</p>"));
    EXPECT_EQ(bad.plainText, QStringLiteral("hi"));
    ASSERT_EQ(bad.pictures.size(), 1);
    EXPECT_EQ(bad.pictures[0].name, QStringLiteral("b.png"));
    EXPECT_EQ(bad.pictures[0].bytes, QByteArray(3, '\0'));
}

TEST(V4Body, SettingTheBodyReplacesTheOldOne)
{
    tCardFile file;
    TCard* card = file.Cards().addNew();
    card->setBody(CardDocument::fromPlainText(QStringLiteral("old")), 5);
    const CardDocument next = CardDocument::fromPlainText(QStringLiteral("new"));
    card->setBody(next, -1);
    EXPECT_EQ(card->XMLtag()->children().size(), 1u);
    int color = 0;
    EXPECT_EQ(card->body(&color).html, next.html);
    EXPECT_EQ(color, -1);
}

}  // namespace
}  // namespace brevann
