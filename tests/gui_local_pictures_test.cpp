// The window's editor on a card whose body names a picture file outside the
// card: it shows the missing picture there, never the file, and the card's
// own picture beside it.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "document/CardDocument.h"
#include "gui/Tf_Main.h"
#include "gui/editor/CardEditor.h"
#include "session/CardFileSession.h"
#include "settings/AppFolders.h"
#include "support/CardFileBuilder.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"

using namespace brevann;

namespace {

class LocalPicturesWindowTest : public ::testing::Test {
protected:
    // The program folder is set once for the whole suite and cleared again afterwards, so suites
    // run later in the same process do not inherit it.
    static void SetUpTestSuite() { setProgramFolderForTesting(BREVANN_PROGRAM_DIR); }
    static void TearDownTestSuite() { setProgramFolderForTesting({}); }

    void SetUp() override
    {
        // Each test starts with no user settings and an empty default data folder, so the card
        // file written below is the only one there.
        test::removeUserSettingsFile();
        QDir(getDefaultDataFolder()).removeRecursively();
        // A temporary folder that could not be created stops the test here, before any file is
        // written into it.
        ASSERT_TRUE(dir.isValid());
    }

    // The window is destroyed here, before the fixture's members go, so it closes its card file
    // while the temporary folder still exists.
    void TearDown() override { window.reset(); }

    static void settle()
    {
        // Several rounds are run because events handled in one round, such as layout or painting,
        // can post further events.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    QTemporaryDir dir;
    std::unique_ptr<Tf_Main> window;
};

TEST_F(LocalPicturesWindowTest, TheEditorShowsAPictureFileOutsideTheCardAsMissing)
{
    // The picture sits in the test's temporary folder, outside the card. Its colour is magenta, so
    // any pixel of it on screen can be counted.
    const QString outside = dir.filePath("secret.png");
    test::writeAll(outside, test::pngBytes(37, 23, Qt::magenta));
    CardDocument body;
    // The first picture is named by its absolute path. The second has a bare name that matches an
    // entry in the card's own pictures.
    body.html = "<p>before <img src=\"" + outside + "\" /> and <img src=\"kept.png\" /></p>";
    // The plain text keeps the blanks around each picture, so two blanks stand where the first
    // picture was.
    body.plainText = "before  and ";
    body.pictures = {{"kept.png", "png", test::pngBytes(29, 31, Qt::cyan)}};
    const QString file = test::CardFileBuilder(getDefaultDataFolder() + "cards.qvmdb")
                             .cards({{.title = "Picture", .cardB = body.encode()}})
                             .write();

    // The arguments mirror a command line: the program name first, then the file to open.
    window = std::make_unique<Tf_Main>(QStringList{"brevann", file});
    window->openStartupFile();
    test::showAt(*window, QSize(1000, 600));
    settle();
    ASSERT_TRUE(window->session().goToCardByTitle("Picture"));
    settle();

    // Grabbing the viewport renders what the editor shows right now, pictures included.
    const QImage shown = window->editor()->viewport()->grab().toImage();
    // No magenta pixel at all means the outside file was never drawn. At least one cyan pixel
    // shows the card's own picture was drawn.
    EXPECT_EQ(test::pixelsOfColour(shown, Qt::magenta), 0);
    EXPECT_GT(test::pixelsOfColour(shown, Qt::cyan), 0);
}

}  // namespace
