/*
 * Tests the header template list, the card header widget that draws one template, and the page
 * that picks and edits templates. The HeaderStylesFiles fixture points the program folder at a
 * fresh temporary directory that holds a two-template file, and it removes the user file before
 * and after each test, so load, save and restore tests start from a known state. The text tests
 * parse and write template text without touching files. The header tests build a CardHeader over a
 * HeaderStyles list and check its height, signals and style-number fallback, while the page tests
 * drive HeaderStylePage and its modal editor through test::WhenModal.
 */
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cmath>

#include "export/header/HeaderStyles.h"
#include "gui/taskpanel/HeaderStylePage.h"
#include "gui/widgets/CardHeader.h"
#include "settings/AppFolders.h"
#include "support/TestSupport.h"
#include "support/WhenModal.h"

using namespace brevann;

namespace {

// Turns a QString into std::string so gtest can stream error texts after a failed assertion.
std::string str(const QString& text)
{
    return text.toStdString();
}

// The template file from the build's program folder, read directly by the text and picture tests
// rather than through the fixture's temporary program folder.
const QString kShippedFile = QStringLiteral(BREVANN_PROGRAM_DIR "/brevann.header.styles");

// A program folder of its own holding a small templates file, and no user
// file, for each test.
class HeaderStylesFiles : public ::testing::Test {
protected:
    // Builds the shipped list from a default HeaderStyles with its first template renamed and a
    // second one appended. It keeps the written text so that tests can compare the user file with
    // it byte for byte.
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test at once when the temporary folder could not be made.
        ASSERT_TRUE(program_.isValid());
        setProgramFolderForTesting(program_.path());
        // With no user file left, a load has to fall back to the program folder's file.
        QFile::remove(HeaderStyles::userFile());
        HeaderStyles shipped;
        shipped.edit(0).name = "Shipped A";
        HeaderStyle second;
        second.name = "Shipped B";
        second.backColor = 0x00FF0000;
        shipped.append(second);
        // Both entries differ from a default template, so a load that ignored the file would not
        // match shippedText_.
        shippedText_ = shipped.toText();
        test::writeAll(programFile(), shippedText_);
    }
    void TearDown() override
    {
        QFile::remove(HeaderStyles::userFile());
        // The empty path clears the testing override, so later tests do not point at a folder that
        // QTemporaryDir is about to delete.
        setProgramFolderForTesting(QString());
    }
    // Removing this file as well leaves the fixture with neither templates file, which is the
    // not-found case.
    QString programFile() const { return program_.path() + "/" + HeaderStyles::fileName(); }

    // Deleted together with its files when the fixture is destroyed.
    QTemporaryDir program_;
    QByteArray shippedText_;
};

// Three quite different templates, used by the header tests.
HeaderStyles threeLooks()
{
    // A new HeaderStyles already holds one default template, so "Big" becomes number 1, "Bare"
    // number 2, and the list has three entries.
    HeaderStyles list;
    HeaderStyle big;
    big.name = "Big";
    big.fontSize = 28;
    big.padding = 12;
    big.borderWidth = 4;
    big.borderColor = 0x000000FF;
    list.append(big);
    HeaderStyle bare;
    bare.name = "Bare";
    bare.fontSize = 9;
    bare.padding = 0;
    bare.borderWidth = 0;
    // Bare has no border and no background, so its height is the laid-out paragraph alone.
    bare.backColor = kNoColor;
    list.append(bare);
    return list;
}

// The rule the header keeps: its height is its laid-out paragraph plus the
// bottom border.
int expectedHeight(const CardHeader& header)
{
    // The border counts only when hasBorder() is true. For example, Big with borderWidth 4 and a
    // document height of 61.3 gives ceil 62 + 4 = 66.
    const int border = header.style().hasBorder() ? header.style().borderWidth : 0;
    // The document height is a qreal, so it is rounded up and no part of the last line is cut off.
    return static_cast<int>(std::ceil(header.document()->size().height())) + border;
}

void settle()
{
    // Several passes are made because events handled in one pass, such as a resize, can post
    // further layout events for the next pass.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

}  // namespace

// ---- the templates file -----------------------------------------------------

TEST_F(HeaderStylesFiles, SavedTemplatesLoadBackEqual)
{
    // Every field takes an edge value: quotes, an equals sign, a comma and non-ASCII text in the
    // name, the maximum size and border, and no background. A field lost or badly escaped by save
    // and load therefore makes the lists differ.
    HeaderStyles list;
    HeaderStyle& first = list.edit(0);
    first.name = "\"Quoted\" = name, ä ✓";
    first.fontFamily = "DejaVu Serif, serif";
    first.fontSize = HeaderStyle::kMaxFontSize;
    first.bold = false;
    first.italic = true;
    first.underline = true;
    first.textColor = static_cast<int>(0xFF000008);  // a system colour
    first.backColor = kNoColor;
    first.alignment = HeaderStyle::AlignRight;
    first.padding = 0;
    first.borderWidth = HeaderStyle::kMaxBorderWidth;
    first.borderColor = 0x00123456;
    // first is not used past here: appending may move the list.
    HeaderStyle second;
    second.name = "'single'";
    second.alignment = HeaderStyle::AlignCenter;
    second.textColor = 0;
    second.backColor = 0x00FFFFFF;
    list.append(second);

    QString error;
    // save() writes to HeaderStyles::userFile(). On failure the error text is shown through str().
    ASSERT_TRUE(list.save(&error)) << str(error);
    HeaderStyles back;
    ASSERT_TRUE(back.loadFrom(HeaderStyles::userFile(), &error)) << str(error);
    EXPECT_EQ(back, list);
    // The name is also checked on its own, so that a mis-escaped name prints its text rather than
    // just a list mismatch.
    EXPECT_EQ(back.at(0).name, "\"Quoted\" = name, ä ✓");
    // Written whole: no temporary file is left beside it.
    const QStringList left = QFileInfo(HeaderStyles::userFile()).dir().entryList(QDir::Files);
    // The folder listing must hold only the templates file itself.
    EXPECT_EQ(left, QStringList{HeaderStyles::fileName()});
}

TEST_F(HeaderStylesFiles, MissingUserFileIsRestoredFromProgramFolder)
{
    ASSERT_FALSE(QFileInfo::exists(HeaderStyles::userFile()));
    HeaderStyles list;
    QString error;
    // The load falls back to the fixture's program file, and the check below shows that the file
    // is also copied byte for byte into the user file.
    ASSERT_TRUE(list.load(&error)) << str(error);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.at(1).name, "Shipped B");
    EXPECT_EQ(list.at(1).backColor, 0x00FF0000);
    EXPECT_EQ(test::readAll(HeaderStyles::userFile()), shippedText_);

    // Neither file: the default template and the not-found text.
    QFile::remove(HeaderStyles::userFile());
    QFile::remove(programFile());
    HeaderStyles none;
    none.edit(0).name = "stale";
    // Because load resets the list even when it fails, the "stale" name set just before must be
    // gone.
    EXPECT_FALSE(none.load(&error));
    EXPECT_TRUE(error.contains("not found")) << str(error);
    EXPECT_EQ(none, HeaderStyles());
}

TEST_F(HeaderStylesFiles, RestoreDefaultsReplacesChangedUserFile)
{
    HeaderStyles list;
    QString error;
    ASSERT_TRUE(list.load(&error)) << str(error);
    // Renaming and removing make the saved user file differ from the shipped text, so restoring
    // has something to replace.
    list.edit(0).name = "Mine";
    list.remove(1);
    ASSERT_TRUE(list.save(&error)) << str(error);
    ASSERT_NE(test::readAll(HeaderStyles::userFile()), shippedText_);

    // restoreDefaults reloads the program folder's two templates and writes them over the user
    // file.
    ASSERT_TRUE(list.restoreDefaults(&error)) << str(error);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.at(0).name, "Shipped A");
    EXPECT_EQ(test::readAll(HeaderStyles::userFile()), shippedText_);
}

TEST(HeaderStylesText, DamagedTextLoadsWithDefaults)
{
    // Each case gives its input text, the expected template count and the expected first template.
    // Fields the reader rejects stay at the defaults held in d.
    const HeaderStyle d;
    struct Case {
        const char* what;
        QByteArray text;
        int count;
        HeaderStyle first;
    };
    HeaderStyle named = d;
    named.name = "Kept";
    HeaderStyle sized = d;
    sized.fontSize = 20;
    HeaderStyle coloured = d;
    coloured.textColor = 0x00332211;
    coloured.backColor = kNoColor;
    // Covers these cases: keys outside any section are dropped, a section with no keys still makes
    // a default template, keys of a foreign section do not reach the previous template, and
    // section headers or values padded with blanks or quotes, CR LF endings and a leading BOM are
    // still read.
    const Case cases[] = {
        {"empty file", "", 1, d},
        {"binary garbage", QByteArray("\x00\xff\xfe[\x01=\n==\n[", 11), 1, d},
        {"keys before any section are nobody's", "Name=Loose\n[Template 0]\n", 1, d},
        {"bad numbers keep the defaults",
         "[Template 0]\nFontSize=huge\nPadding=-4\nBorderWidth=99999999999\nAlignment=diagonal\n"
         "Bold=maybe\nTextColor=#12\nBackColor=0x7FFFFFFF\nBorderColor=#GGGGGG\n",
         1, d},
        {"unknown keys and lines are skipped, good keys kept",
         "garbage line\n[Template 0]\nShadow=3\n= no key\nName=Kept\n[Template 1]\n", 2, named},
        {"a foreign section does not reach the template before it",
         "[Template 0]\nFontSize=20\n[Other]\nFontSize=30\nName=Other\n", 1, sized},
        {"CR LF, a BOM, blanks and quotes",
         "\xEF\xBB\xBF[ template 7 ]\r\n  TextColor = \"#112233\" \r\nBackColor=NONE\r\n", 1, coloured},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case's description.
        SCOPED_TRACE(c.what);
        const HeaderStyles list = HeaderStyles::fromText(c.text);
        ASSERT_EQ(list.count(), c.count);
        EXPECT_EQ(list.at(0), c.first);
    }
}

TEST(HeaderStylesText, ShippedTemplatesReadCompletely)
{
    // Written back, the shipped file must come out byte for byte: a key the
    // reader does not know or a value it rejects would show up here.
    const QByteArray shipped = test::readAll(kShippedFile);
    ASSERT_FALSE(shipped.isEmpty()) << str(kShippedFile);
    const HeaderStyles list = HeaderStyles::fromText(shipped);
    // The shipped file is expected to hold 12 templates, the first named "Default"; writing them
    // back must give the same bytes.
    EXPECT_EQ(list.count(), 12);
    EXPECT_EQ(list.at(0).name, "Default");
    EXPECT_EQ(list.toText(), shipped);
}

// ---- the header -------------------------------------------------------------

TEST(CardHeaderLook, StyleNumberOutsideTemplatesBecomesZero)
{
    HeaderStyles twelve;
    // One default plus 11 appended gives 12, so the valid style numbers are 0 to 11.
    for (int i = 1; i < 12; ++i)
        twelve.append(HeaderStyle{});
    ASSERT_EQ(twelve.count(), 12);
    CardHeader header;
    header.setTemplates(&twelve);
    QList<int> adjusted;
    // Records each number the header forces back, in order, so the test can check that every
    // fallback is reported.
    QObject::connect(&header, &CardHeader::styleNumberAdjusted, [&](int n) { adjusted.append(n); });

    // 11 is the last valid number, so it is kept and no adjustment is recorded.
    header.setStyleNumber(11);
    EXPECT_EQ(header.styleNumber(), 11);
    // Probes far out of range, one past the end, and negative. Each falls back to 0 and adds one
    // entry to adjusted.
    for (int bad : {999, 12, -1}) {
        header.setStyleNumber(bad);
        EXPECT_EQ(header.styleNumber(), 0) << bad;
    }
    EXPECT_EQ(adjusted, (QList<int>{0, 0, 0}));

    // A number that goes away with the templates falls back as well.
    header.setStyleNumber(11);
    // Removing the last template makes 11 invalid. updateHeader re-checks the number against the
    // list that the header points at.
    twelve.remove(11);
    header.updateHeader();
    EXPECT_EQ(header.styleNumber(), 0);
}

TEST(CardHeaderLook, ShowsTitleWithoutNumberGuard)
{
    CardHeader header;
    // U+00A0 is a no-break space; one at the end of the title is dropped from the shown text.
    header.setTitle(QStringLiteral("2023") + QChar(0x00A0));
    EXPECT_EQ(header.document()->toRawText(), "2023");
    EXPECT_EQ(header.shownTitle(), "2023");
    // A guard inside a title is text, not a guard.
    header.setTitle(QStringLiteral("a") + QChar(0x00A0) + "b");
    EXPECT_EQ(header.document()->toRawText(), QStringLiteral("a") + QChar(0x00A0) + "b");
}

TEST(CardHeaderLook, HeightFollowsDocumentAsWidthTextAndStyleChange)
{
    const HeaderStyles looks = threeLooks();
    QWidget window;
    // A vertical layout ending in a stretch gives the header its heightForWidth height instead of
    // stretching it.
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new CardHeader(&window);
    layout->addWidget(header);
    layout->addStretch();
    header->setTemplates(&looks);
    header->setStyleNumber(1);  // big type, thick border
    header->setTitle("A rather long card title that has to wrap over several lines "
                     "when the header is narrow");
    window.resize(700, 500);
    window.show();
    settle();

    // Measured at the 700-pixel width after the window has settled.
    const int wide = header->height();
    EXPECT_EQ(wide, expectedHeight(*header));
    EXPECT_EQ(header->heightForWidth(header->width()), wide);

    window.resize(220, 500);
    settle();
    // The layout margins are zero, so the header's width equals the window's width; later
    // comparisons rely on this.
    ASSERT_EQ(header->width(), 220);
    const int narrow = header->height();
    EXPECT_EQ(narrow, expectedHeight(*header));
    // At 220 pixels the long title wraps onto more lines, so the header must be taller.
    EXPECT_GT(narrow, wide);
    // The layout was asked before: heightForWidth agrees with the fit.
    EXPECT_EQ(header->heightForWidth(700), wide);

    // A smaller template and a shorter text shrink it again.
    header->setStyleNumber(2);
    // Checked without settle(): a style change is expected to resize the header at once.
    EXPECT_EQ(header->height(), expectedHeight(*header));
    EXPECT_LT(header->height(), narrow);
    const int small = header->height();
    header->setTitle("x");
    EXPECT_EQ(header->height(), expectedHeight(*header));
    // A single "x" may already have fitted on one line, so the height may only stay the same or
    // shrink.
    EXPECT_LE(header->height(), small);

    // The unlock button takes room from the title.
    header->setStyleNumber(1);
    header->setTitle("Several words of a title that almost fills the header");
    window.resize(520, 500);
    settle();
    // Measured with the unlock button hidden, at a width where the title nearly fills one line.
    const int without = header->height();
    header->setUnlockVisible(true);
    settle();
    EXPECT_EQ(header->height(), expectedHeight(*header));
    // The visible button narrows the title's room, which may make it wrap, so the height may grow
    // but never shrink.
    EXPECT_GE(header->height(), without);
    EXPECT_TRUE(header->unlockButton()->isVisible());
    // The button must lie fully inside the header.
    EXPECT_LE(header->unlockButton()->geometry().right(), header->width());
}

TEST(CardHeaderLook, DoubleClickAsksForRenameAndUnlockButtonSignals)
{
    CardHeader header;
    header.setTitle("Title");
    header.resize(300, header.height());
    header.show();
    int renames = 0;
    int unlocks = 0;
    QObject::connect(&header, &CardHeader::renameRequested, [&] { ++renames; });
    QObject::connect(&header, &CardHeader::unlockClicked, [&] { ++unlocks; });

    const QPointF at(20, 5);
    // sendEvent delivers the event synchronously, so the counters can be checked right after it.
    QMouseEvent right(QEvent::MouseButtonDblClick, at, header.mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&header, &right);
    // A right-button double click does not ask for a rename.
    EXPECT_EQ(renames, 0);
    QMouseEvent left(QEvent::MouseButtonDblClick, at, header.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&header, &left);
    EXPECT_EQ(renames, 1);

    EXPECT_EQ(header.objectName(), "rv_header");
    EXPECT_EQ(header.unlockButton()->objectName(), "b_tempunlock");
    EXPECT_EQ(header.unlockButton()->text(), "Unlock");
    // The unlock button starts hidden until setUnlockVisible(true).
    EXPECT_FALSE(header.unlockButton()->isVisible());
    header.setUnlockVisible(true);
    header.unlockButton()->click();
    EXPECT_EQ(unlocks, 1);
}

// ---- the page ---------------------------------------------------------------

TEST_F(HeaderStylesFiles, PageKeepsNumberAndListInStep)
{
    HeaderStyles list;
    QString error;
    // The fixture's shipped file gives a list of two templates.
    ASSERT_TRUE(list.load(&error)) << str(error);
    HeaderStylePage page;
    page.setTemplates(&list);
    QList<int> numbers;
    QObject::connect(&page, &HeaderStylePage::styleNumberChanged, [&](int n) { numbers.append(n); });

    EXPECT_EQ(page.objectName(), "pg_headerStyle");
    EXPECT_EQ(page.windowTitle(), "Header style");
    QSpinBox* number = page.styleNumberBox();
    EXPECT_EQ(number->objectName(), "se_headerStyleNr");
    // A user setting kept by the window's settings, not a control's state.
    EXPECT_FALSE(number->property("persistTag").isValid());
    // The maximum allows numbers beyond the list; 999 below selects no item but is still emitted.
    EXPECT_EQ(number->maximum(), 1000);
    QListWidget* items = page.templateList();
    ASSERT_EQ(items->count(), 2);

    // Choosing an item sets the number; the number selects the item.
    items->setCurrentRow(1);
    EXPECT_EQ(page.styleNumber(), 1);
    page.setStyleNumber(0);
    EXPECT_EQ(items->currentRow(), 0);
    page.setStyleNumber(999);
    EXPECT_TRUE(items->selectedItems().isEmpty());
    // One signal per change, including changes made through setStyleNumber and through the list.
    EXPECT_EQ(numbers, (QList<int>{1, 0, 999}));

    // Restoring the defaults reads the program folder's list again and tells
    // the header.
    list.edit(0).name = "Changed";
    list.append(HeaderStyle{});
    // The user file now holds three changed templates, which restoring must replace.
    ASSERT_TRUE(list.save(&error)) << str(error);
    int changes = 0;
    QObject::connect(&page, &HeaderStylePage::templatesChanged, [&] { ++changes; });
    ASSERT_TRUE(page.restoreDefaultTemplates(&error)) << str(error);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(items->count(), 2);
    EXPECT_EQ(list.at(0).name, "Shipped A");
    // Restoring the defaults emits templatesChanged once and leaves the page unmodified.
    EXPECT_FALSE(page.isModified());
}

TEST(HeaderStylePageEditor, OkTakesTheEditedListAndCancelLeavesIt)
{
    HeaderStyles list;
    // The page is built over a default list holding one template.
    HeaderStylePage page(&list);
    page.setStyleNumber(0);
    int modifiedSignals = 0;
    QObject::connect(&page, &HeaderStylePage::modified, [&] { ++modifiedSignals; });

    // Edits in the editor once it is up, then closes it with Ok or Cancel.
    auto editThen = [&](bool accept) {
        // When manageTemplates opens the editor modally, this handler adds a template, sets its
        // padding and alignment, duplicates it, and then presses Ok or Cancel.
        test::WhenModal when([accept](QWidget* dialog) {
            dialog->findChild<QPushButton*>("b_add")->click();
            dialog->findChild<QSpinBox*>("se_padding")->setValue(17);
            dialog->findChild<QComboBox*>("cb_alignment")->setCurrentIndex(2);
            dialog->findChild<QPushButton*>("b_duplicate")->click();
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        page.manageTemplates();
        // fired() shows that the modal editor appeared, so the edits really ran.
        EXPECT_TRUE(when.fired());
    };

    editThen(false);
    // Cancel throws away all the editor's edits: the list stays a default one, and no modified
    // signal is sent.
    EXPECT_EQ(list, HeaderStyles());
    EXPECT_FALSE(page.isModified());
    EXPECT_EQ(modifiedSignals, 0);

    editThen(true);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.at(0), HeaderStyle{});
    EXPECT_EQ(list.at(1).name, "New template");
    EXPECT_EQ(list.at(1).padding, 17);
    // Alignment index 2 in the editor's combo box is expected to map to AlignRight.
    EXPECT_EQ(list.at(1).alignment, HeaderStyle::AlignRight);
    // The duplicate copies the padding and gets " (copy)" appended to its name.
    EXPECT_EQ(list.at(2).name, "New template (copy)");
    EXPECT_EQ(list.at(2).padding, 17);
    EXPECT_TRUE(page.isModified());
    EXPECT_EQ(modifiedSignals, 1);
    EXPECT_EQ(page.templateList()->count(), 3);
}

// Pictures of the page and of a header in three looks, for a person to look
// at: set BREVANN_SCREENSHOT_DIR to a folder to have them written.
TEST(HeaderPictures, GrabPageAndHeaders)
{
    const QString folder = qEnvironmentVariable("BREVANN_SCREENSHOT_DIR");
    // The test is skipped unless the screenshot variable names a folder.
    if (folder.isEmpty())
        GTEST_SKIP() << "BREVANN_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    // Read straight from the shipped file; the looks array below assumes it holds at least 11
    // templates.
    HeaderStyles list = HeaderStyles::fromText(test::readAll(kShippedFile));

    HeaderStylePage page;
    page.setTemplates(&list);
    page.setStyleNumber(2);
    page.resize(250, 900);
    page.show();
    settle();
    EXPECT_TRUE(page.grab().save(folder + "/header-page.png"));

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QList<CardHeader*> headers;
    // The indexes chosen from the shipped list; look 3 gets a long wrapping title and look 4 a
    // right-to-left one.
    const int looks[] = {0, 2, 3, 4, 8, 10};
    for (int look : looks) {
        auto* header = new CardHeader(&window);
        header->setTemplates(&list);
        header->setStyleNumber(look);
        QString title = list.at(look).name + QStringLiteral(" - card title");
        if (look == 3)
            title = "Meeting notes, 14 March: budget, hiring and the new office plan";
        if (look == 4) {
            title = QString::fromUtf8("כרטיס חדש - \xD7\xA8\xD7\xA9\xD7\x99\xD7\x9E\xD7\x94");
            header->setTitleDirection(Qt::RightToLeft);
        }
        header->setTitle(title);
        // The unlock button is shown only on looks 0 and 2, so some pictures show it and some do
        // not.
        header->setUnlockVisible(look == 0 || look == 2);
        layout->addWidget(header);
        auto* gap = new QWidget(&window);
        // A fixed 12-pixel gap keeps adjacent headers apart in the picture.
        gap->setFixedHeight(12);
        layout->addWidget(gap);
    }
    layout->addStretch();
    window.resize(460, 520);
    window.show();
    settle();
    EXPECT_TRUE(window.grab().save(folder + "/header-looks.png"));

    // The template editor, closed again as soon as it is shown.
    test::WhenModal when([&](QWidget* dialog) {
        dialog->grab().save(folder + "/header-editor.png");
        // Closing the dialog lets manageTemplates return so the test can end.
        dialog->close();
    });
    page.manageTemplates();
}
