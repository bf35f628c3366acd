// A card shows only the pictures stored with it. A name that points at a
// file (a path, a file: URL, a name relative to the working folder) or at a
// web address loads nothing: the card's document shows the missing picture,
// keeps the name in its HTML and stores no picture for it, and so do the
// session's runs that rewrite bodies (Replace All, repair, compress
// pictures). A style sheet a body links to is not read either. The picture
// outside the card is magenta, the card's own cyan.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

#include "document/CardDocument.h"
#include "document/CardTextDocument.h"
#include "session/FindReplace.h"
#include "session/Maintenance.h"
#include "session/OffscreenEditor.h"
#include "support/SessionFixture.h"
#include "support/StoredFile.h"

using namespace brevann;

namespace {

QByteArray outsidePicture()
{
    return test::pngBytes(37, 23, Qt::magenta);
}

QByteArray keptPicture()
{
    return test::pngBytes(29, 31, Qt::cyan);
}

// A body that shows `name` and its own picture "kept.png", and links to
// the style sheet when one is given.
CardDocument bodyNaming(const QString& name, const QString& sheet = {})
{
    CardDocument body;
    body.html = "<p>find me <img src=\"" + name.toHtmlEscaped() + "\" /> and <img src=\"kept.png\" /></p>";
    if (!sheet.isEmpty())
        body.html = "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"" + sheet + "\" /></head><body>"
            + body.html + "</body></html>";
    body.plainText = "find me  and ";
    body.pictures = {{"kept.png", "png", keptPicture()}};
    return body;
}

QStringList pictureNames(const CardDocument& body)
{
    QStringList names;
    for (const CardPicture& picture : body.pictures)
        names << picture.name;
    return names;
}

// The document as the editor paints it.
QImage painted(QTextDocument& document)
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter);
    return image;
}

class CardPicturesTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        outsideFolder = dir.path() + "/outside";
        outside = outsideFolder + "/secret.png";
        test::writeAll(outside, outsidePicture());
        sheet = outsideFolder + "/style.css";
        test::writeAll(sheet, "p { color: #ff00ff; }");
    }

    QString outsideFolder;
    QString outside;
    QString sheet;
};

TEST_F(CardPicturesTest, ANameOutsideTheCardShowsTheMissingPictureAndStaysANameOnly)
{
    // A relative name is what Qt's own document would look for in the
    // working folder.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(outsideFolder));
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });

    const QString names[] = {outside, QUrl::fromLocalFile(outside).toString(), "secret.png",
                             "http://127.0.0.1:9/secret.png"};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        CardTextDocument document;
        bodyNaming(name).toTextDocument(document);

        EXPECT_TRUE(CardTextDocument::isMissingPicture(document.resource(QTextDocument::ImageResource, QUrl(name))));
        const QImage screen = painted(document);
        EXPECT_EQ(test::pixelsOfColour(screen, Qt::magenta), 0);
        EXPECT_EQ(test::pixelsOfColour(screen, Qt::cyan), 29 * 31);

        const CardDocument back = CardDocument::fromTextDocument(document);
        EXPECT_EQ(pictureNames(back), QStringList("kept.png"));
        EXPECT_TRUE(back.html.contains(name.toHtmlEscaped())) << back.html.toStdString();
    }
}

TEST_F(CardPicturesTest, APictureInADataUrlIsTheCardsOwn)
{
    const QString name = "data:image/png;base64," + QString::fromLatin1(outsidePicture().toBase64());
    CardTextDocument document;
    bodyNaming(name).toTextDocument(document);

    EXPECT_EQ(test::pixelsOfColour(painted(document), Qt::magenta), 37 * 23);
    const CardDocument back = CardDocument::fromTextDocument(document);
    ASSERT_EQ(back.pictures.size(), 2);
    EXPECT_EQ(back.pictures[0], (CardPicture{name, "png", outsidePicture()}));
}

TEST_F(CardPicturesTest, AStyleSheetOutsideTheCardIsNotRead)
{
    CardTextDocument document;
    bodyNaming("kept.png", sheet).toTextDocument(document);
    ASSERT_TRUE(document.toPlainText().startsWith("find me"));
    EXPECT_NE(document.begin().begin().fragment().charFormat().foreground().color(), QColor(Qt::magenta));
}

TEST_F(CardPicturesTest, RunsThatRewriteBodiesLoadNothingForANameOutsideTheCard)
{
    struct Case {
        const char* name;
        std::function<bool(CardFileSession&, ScriptedPrompts&)> run;
    };
    const Case cases[] = {
        {"Replace All",
         [](CardFileSession& session, ScriptedPrompts& prompts) {
             OffscreenEditor editor(session);
             FindReplace find(session);
             find.setEditor(editor.findTarget());
             prompts.answer(true);  // go on past the shown card
             return find.replaceAll("find me", "found you", {}) == 1;
         }},
        {"repair",
         [](CardFileSession& session, ScriptedPrompts& prompts) {
             prompts.answer(true);
             return Maintenance(session).repairAllCards();
         }},
        {"compress pictures",
         [](CardFileSession& session, ScriptedPrompts& prompts) {
             prompts.answer(true);
             return Maintenance(session).compressAllPictures();
         }},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = newFile(QStringLiteral("c%1.qvmdb").arg(++made))
                                 .cards({{.title = "Picture", .cardB = bodyNaming(outside, sheet).encode()}})
                                 .openIn(session);
        ASSERT_TRUE(session.selectRow(0));
        prompts.clear();

        EXPECT_TRUE(c.run(session, prompts)) << prompts.texts().join("; ").toStdString();
        session.closeFile();

        const CardDocument stored = CardDocument::decode(test::StoredFile(file).cardByTitle("Picture").cardB);
        EXPECT_EQ(pictureNames(stored), QStringList("kept.png"));
        EXPECT_TRUE(stored.html.contains(outside)) << stored.html.toStdString();
        EXPECT_FALSE(stored.html.contains("#ff00ff")) << stored.html.toStdString();
    }
}

}  // namespace
