// The task-panel pages for the current card, the open file and getting
// started, driven against a real card file in a temporary folder.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "document/CardDocument.h"
#include "gui/taskpanel/CardPropertiesPage.h"
#include "gui/taskpanel/FilePropertiesPage.h"
#include "gui/taskpanel/GettingStartedPage.h"
#include "gui/widgets/BalloonHint.h"
#include "gui/widgets/ColorBox.h"
#include "services/FileHelpers.h"
#include "session/CardFileSession.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"
#include "store/CardRow.h"
#include "support/CardFileBuilder.h"
#include "support/SessionFixture.h"
#include "support/StoredFile.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"

using namespace brevann;

namespace {

// Drives the card, file and getting-started task-panel pages against a session that opens real
// card files written into the fixture's data folder, and checks both what each page shows and what
// it writes back. Each test builds files with newFile(), puts pages on the shared session and then
// acts either on the session (opening, moving rows, locking) or on the page's widgets (typing,
// clicking, choosing). Results are read back through test::StoredFile, so a passing check means
// the value reached the file on disk. The card and file pages are built before their file opens,
// so their checks also show that they follow the session's changes. Small helpers collect list and
// menu texts, find menu actions by text, record signal emissions and click list rows.
class PagesTest : public test::SessionFixture {
protected:
    // newFile() writes into this folder and the getting-started page lists it; the tests append
    // file names to it directly, without adding a separator.
    QString dataFolder() const { return options.dataFolder(); }
};

// Returns the entry texts in display order, so a whole list can be compared in one check; an empty
// list gives an empty QStringList.
QStringList itemTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Separators come out as "-", so a menu's expected layout, gaps included, can be written as one
// string list.
QStringList menuEntries(const QMenu* menu)
{
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return entries;
}

// Matches the exact visible text and returns the first hit. When no entry matches, it records a
// non-fatal failure naming the text and returns nullptr; the callers use the result directly.
QAction* menuAction(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    ADD_FAILURE() << "no menu entry " << text.toStdString();
    return nullptr;
}

// Records the arguments of every emission of a signal (none or one string).
struct Spy {
    // Works for any member signal of Sender whose argument types QVariant can hold. Each emission
    // becomes one entry in calls: a one-argument signal stores its value as text, and a signal
    // without arguments stores an empty string.
    template <typename Sender, typename... Args> Spy(Sender* sender, void (Sender::*signal)(Args...))
    {
        QObject::connect(sender, signal, [this](const Args&... args) {
            // The texts of the arguments are joined with '|', so a single argument is stored as it
            // is.
            const QStringList values{QVariant(args).toString()...};
            calls << values.join(QLatin1Char('|'));
        });
    }
    int count() const { return int(calls.size()); }
    // Entries are in emission order; tests read calls.at(0) for the argument of the first
    // emission.
    QStringList calls;
};

// A left click on a list entry, as the mouse gives it.
void clickRow(QListWidget* list, int row)
{
    // List entries receive mouse input through the viewport, so the click goes to the viewport at
    // the centre of the entry's visual rectangle. The tests show the page first so that this
    // rectangle has been laid out.
    test::click(list->viewport(), list->visualItemRect(list->item(row)).center());
}

// A page at the width of the task panel.
void showAt(QWidget& page, const QSize& size = QSize(260, 600))
{
    // The default of 260 by 600 pixels is the panel size the fit test below measures every control
    // against.
    test::showAt(page, size);
}

// ------------------------------------------------------------ card properties

TEST_F(PagesTest, CardPageShowsTheCurrentCardAndFollowsMoves)
{
    // The second card has a numeric title and no phone or location; it is used below for the guard
    // check and for emptied fields.
    const QString file =
        newFile().cards({{.title = "Alpha", .phone = "555-1234", .location = "Vilnius"}, {.title = "1999"}}).write();
    CardPropertiesPage page(session);
    // The page exists before any file is open, so everything checked after the open comes from the
    // page following the session.
    EXPECT_TRUE(page.fieldPanel()->isHidden()) << "no file, no card";

    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    ASSERT_EQ(session.currentCard()->title, "Alpha");
    EXPECT_FALSE(page.fieldPanel()->isHidden());
    EXPECT_EQ(page.titleEdit()->text(), "Alpha");
    EXPECT_EQ(page.phoneEdit()->text(), "555-1234");
    EXPECT_EQ(page.locationEdit()->text(), "Vilnius");
    // The created and modified stamps are checked only for shape: a zero-padded year.month.day
    // followed by hours:minutes. The exact times depend on when the file was written.
    const QRegularExpression shown("^\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d$");
    EXPECT_TRUE(shown.match(page.createdEdit()->text()).hasMatch()) << page.createdEdit()->text().toStdString();
    EXPECT_TRUE(shown.match(page.modifiedEdit()->text()).hasMatch());
    EXPECT_TRUE(page.createdEdit()->isReadOnly());
    EXPECT_FALSE(page.lockedBox()->isChecked());
    EXPECT_FALSE(page.titleEdit()->isReadOnly());
    // The group list is checked by object name, and for this file it has no entries and is
    // disabled.
    EXPECT_EQ(page.groupList()->objectName(), "clb_groups");
    EXPECT_EQ(page.groupList()->count(), 0);
    EXPECT_FALSE(page.groupList()->isEnabled());

    // A numeric title is stored with its guard, which the field never shows.
    ASSERT_TRUE(session.goToRow(1));
    EXPECT_EQ(page.titleEdit()->text(), "1999");
    EXPECT_EQ(page.phoneEdit()->text(), "");
    EXPECT_EQ(page.locationEdit()->text(), "");
    EXPECT_FALSE(session.hasPendingEdit()) << "showing a card is not editing it";

    // A file without cards hides the fields.
    const QString empty = newFile("empty.qvmdb").write();
    // Opening another file in the same session replaces the current card, and the page updates
    // without being rebuilt.
    ASSERT_TRUE(session.Open_qvmdb(empty, false, false));
    EXPECT_TRUE(page.fieldPanel()->isHidden());
}

TEST_F(PagesTest, CardPageStoresWhatIsTyped)
{
    const QString file = newFile().titles({"Alpha", "Beta"}).write();
    CardPropertiesPage page(session);
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    const QString uid = session.currentUid();

    // editingFinished is emitted by hand here, in place of Return or a focus change; at that point
    // the page writes the field.
    page.phoneEdit()->setText("007");
    emit page.phoneEdit()->editingFinished();
    EXPECT_FALSE(session.hasPendingEdit());
    // The stored phone carries a trailing U+00A0 no-break space after "007", while the field shows
    // "007" without it, so the guard is added on store and stripped on display.
    EXPECT_EQ(test::StoredFile(file).cardByUid(uid).phoneNr, QString("007") + QChar(0x00A0));
    EXPECT_EQ(page.phoneEdit()->text(), "007");

    // A location typed and then left by moving to another card is stored too.
    page.locationEdit()->setText("Kaunas");
    // The location was never confirmed with editingFinished. Moving to row 1 still stores it, and
    // it lands on the card that was being edited (found by uid), not on the card moved to.
    ASSERT_TRUE(session.goToRow(1));
    EXPECT_EQ(test::StoredFile(file).cardByUid(uid).location, "Kaunas");

    ASSERT_TRUE(session.goToRow(0));
    // The card is looked up by uid rather than title because the title is the value being changed.
    page.titleEdit()->setText("Renamed");
    emit page.titleEdit()->editingFinished();
    EXPECT_EQ(test::StoredFile(file).cardByUid(uid).title, "Renamed");
    EXPECT_EQ(page.titleEdit()->text(), "Renamed");
}

TEST_F(PagesTest, LockedCheckBoxStoresTheLockAndGuardsTheFields)
{
    const QString file = newFile().cards({{.title = "Alpha", .phone = "1"}}).write();
    CardPropertiesPage page(session);
    Spy clicked(&page, &CardPropertiesPage::lockedClicked);
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    const QString uid = session.currentUid();

    // click() toggles the box and emits clicked, so each click must give exactly one
    // lockedClicked.
    page.lockedBox()->click();
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(test::StoredFile(file).cardByUid(uid).isLocked());
    EXPECT_TRUE(page.lockedBox()->isChecked());
    // The lock makes all three editable text fields read-only.
    for (QLineEdit* edit : {page.titleEdit(), page.phoneEdit(), page.locationEdit()})
        EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();

    // A temporary unlock lets the fields be edited again.
    session.unlockTemporarily();
    // refresh() is called explicitly before the check. The card stays locked in the file, yet the
    // phone field becomes editable, so read-only follows the session's unlock state.
    page.refresh();
    EXPECT_FALSE(page.phoneEdit()->isReadOnly());

    // A second click clears the stored lock, and the fields become editable again.
    page.lockedBox()->click();
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_FALSE(test::StoredFile(file).cardByUid(uid).isLocked());
    EXPECT_FALSE(page.titleEdit()->isReadOnly());

    // A card that is locked in the file opens with read-only fields.
    ASSERT_TRUE(session.SetCardLocked(true));
    const QString other = newFile("other.qvmdb").titles({"Beta"}).write();
    ASSERT_TRUE(session.Open_qvmdb(other, false, false));
    EXPECT_FALSE(page.titleEdit()->isReadOnly());
    ASSERT_TRUE(session.Open_qvmdb(file, false, false));
    EXPECT_TRUE(page.lockedBox()->isChecked());
    EXPECT_TRUE(page.phoneEdit()->isReadOnly());
}

TEST_F(PagesTest, CompressPicturesButtonsShrinkTheCardOrAskForTheFile)
{
    const QString file = newFile().cards({{.title = "Photo"}}).write();
    CardPropertiesPage cardPage(session);
    FilePropertiesPage filePage(session);
    Spy fileAsked(&filePage, &FilePropertiesPage::compressPicturesRequested);
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    // The card body gets one 1600 by 1200 PNG, stored through the session, so the compress button
    // has a picture to shrink.
    CardDocument body;
    body.html = "<p><img src=\"big.png\" /></p>";
    body.pictures = {{"big.png", "png", test::pngBytes(1600, 1200)}};
    CardRow row = *session.currentCard();
    row.cardB = body.encode();
    ASSERT_TRUE(session.storeCard(row));

    // The card's own button changes the stored card and what the session shows.
    ASSERT_TRUE(cardPage.compressPicturesButton()->isEnabled());
    cardPage.compressPicturesButton()->click();
    const QByteArray stored = test::StoredFile(file).cardByTitle("Photo").cardB;
    // The picture is decoded back out of the stored body; a width below 1600 proves it was
    // recompressed in the file.
    const QSize size = QImage::fromData(CardDocument::decode(stored).pictures.at(0).bytes).size();
    EXPECT_LT(size.width(), 1600);
    // The session's copy of the card equals the stored bytes, so no uncompressed body remains in
    // memory after the click.
    EXPECT_EQ(session.currentCard()->cardB, stored);

    // A locked card offers nothing to compress; the file's button only asks.
    ASSERT_TRUE(session.SetCardLocked(true));
    cardPage.refresh();
    EXPECT_FALSE(cardPage.compressPicturesButton()->isEnabled());
    // The file-wide button stays enabled when the card is locked. Clicking it only emits
    // compressPicturesRequested for its owner to act on.
    filePage.compressPicturesButton()->click();
    EXPECT_EQ(fileAsked.count(), 1);
}

TEST_F(PagesTest, ColourGoesToTheSelectedCardsAndDefaultRemovesIt)
{
    const QString file = newFile().titles({"Alpha", "Beta", "Gamma"}).write();
    CardPropertiesPage page(session);
    // The default is only compared, never decoded. The colour box shows it for any card without a
    // colour of its own.
    const int defaultColor = 0x00C0FFFF;
    page.setDefaultColor(defaultColor);
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    EXPECT_EQ(page.colorBox()->color(), defaultColor);

    // Moving over cards without a colour writes nothing.
    ASSERT_TRUE(session.goToRow(1));
    ASSERT_TRUE(session.goToRow(0));
    const QString alpha = session.rowUid(0), beta = session.rowUid(1), gamma = session.rowUid(2);
    // Alpha's settings are still null after moving away and back, so displaying the default colour
    // did not store it.
    EXPECT_TRUE(test::StoredFile(file).cardByUid(alpha).settings.isNull());

    // Row 0 stays current and row 1 is added to the selection. A colour choice then goes to both
    // cards, while unselected gamma keeps -1, the stored value for no colour.
    session.setRowSelected(1, true);
    const int red = 0x000000FF;
    page.colorBox()->setColor(red);  // what a choice in the colour dialog does
    EXPECT_EQ(test::StoredFile(file).cardByUid(alpha).c_color, red);
    EXPECT_EQ(test::StoredFile(file).cardByUid(beta).c_color, red);
    EXPECT_EQ(test::StoredFile(file).cardByUid(gamma).c_color, -1);
    EXPECT_EQ(page.colorBox()->color(), red);

    // The default button writes -1 to every selected card and puts the default back in the box.
    page.defaultColorButton()->click();
    EXPECT_EQ(test::StoredFile(file).cardByUid(alpha).c_color, -1);
    EXPECT_EQ(test::StoredFile(file).cardByUid(beta).c_color, -1);
    EXPECT_EQ(page.colorBox()->color(), defaultColor);
}

// ------------------------------------------------------------ file properties

TEST_F(PagesTest, FilePageLoadsTheArchiveOptionsWithoutWritingThem)
{
    // settings are written into the file. The other fields are the expected combo text and the
    // enabled and checked state of the end box.
    struct Case {
        QList<QPair<QString, QString>> settings;
        QString shown;
        bool endEnabled;
        bool endChecked;
    };
    // archCopies maps by number to the combo order checked below: 0 never, 1 monthly, 2 weekly, 3
    // daily, and a missing value reads as never. The end box is enabled only when copies are made,
    // but its check follows archTimeEnd == -1 even while disabled.
    const QList<Case> cases = {
        {{{"archCopies", "2"}, {"archTimeEnd", "-1"}}, "weekly", true, true},
        {{{"archCopies", "1"}}, "monthly", true, false},
        {{{"archCopies", "0"}, {"archTimeEnd", "-1"}}, "never", false, true},
        {{}, "never", false, false},
    };
    FilePropertiesPage page(session);
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own file (f0 to f3), so no case can see what an earlier one wrote.
        const QString file = newFile(QString("f%1.qvmdb").arg(n++)).titles({"Card"}).settings(c.settings).write();
        // The second argument is true only for the first open of the loop, while nothing is open
        // yet.
        ASSERT_TRUE(session.Open_qvmdb(file, !session.isOpen(), false));
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(page.archCopiesList()->currentText(), c.shown);
        EXPECT_TRUE(page.archCopiesList()->isEnabled());
        EXPECT_EQ(page.archTimeEndBox()->isEnabled(), c.endEnabled);
        EXPECT_EQ(page.archTimeEndBox()->isChecked(), c.endChecked);
    }
    // Showing a file's options never writes them.
    session.closeFile();
    // After closing, f3 still has no archCopies and f0 still holds 2, so filling the controls on
    // open wrote nothing back to either file.
    EXPECT_EQ(test::StoredFile(dataFolder() + "f3.qvmdb").setting("archCopies"), "");
    EXPECT_EQ(test::StoredFile(dataFolder() + "f0.qvmdb").setting("archCopies"), "2");
}

TEST_F(PagesTest, FilePageWritesTheUsersChoices)
{
    const QString file = newFile().titles({"Card"}).write();
    FilePropertiesPage page(session);
    Spy restore(&page, &FilePropertiesPage::restoreRequested);
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));

    QStringList items;
    for (int i = 0; i < page.archCopiesList()->count(); ++i)
        items << page.archCopiesList()->itemText(i);
    EXPECT_EQ(items, QStringList({"never", "monthly", "weekly", "daily"}));

    // A change of index is written to the file at once: index 3 is stored as "3" and the session
    // reports ArchivePeriod::Daily.
    page.archCopiesList()->setCurrentIndex(3);
    EXPECT_EQ(session.getFileSetting("archCopies"), "3");
    EXPECT_EQ(session.archCopies(), ArchivePeriod::Daily);
    EXPECT_TRUE(page.archTimeEndBox()->isEnabled());
    // Each click toggles the stored archTimeEnd: checked stores "-1" and unchecked stores "0".
    page.archTimeEndBox()->click();
    EXPECT_EQ(session.getFileSetting("archTimeEnd"), "-1");
    page.archTimeEndBox()->click();
    EXPECT_EQ(session.getFileSetting("archTimeEnd"), "0");
    // Choosing "never" stores "0" and disables the end box.
    page.archCopiesList()->setCurrentIndex(0);
    EXPECT_EQ(session.getFileSetting("archCopies"), "0");
    EXPECT_FALSE(page.archTimeEndBox()->isEnabled());

    // The restore button only emits restoreRequested.
    page.restoreButton()->click();
    EXPECT_EQ(restore.count(), 1);
}

TEST_F(PagesTest, ReadOnlyFileDisablesWhatWouldWrite)
{
    const QString file = newFile().titles({"Card"}).setting("archCopies", "2").write();
    // The file is made read-only before opening, so the session opens it read-only and every
    // control that would write must be disabled.
    setReadOnly(file);
    FilePropertiesPage filePage(session);
    CardPropertiesPage cardPage(session);
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    ASSERT_TRUE(session.isReadOnly());

    // The stored setting is still loaded and shown even though the combo is disabled.
    EXPECT_EQ(filePage.archCopiesList()->currentText(), "weekly");
    EXPECT_FALSE(filePage.archCopiesList()->isEnabled());
    EXPECT_FALSE(filePage.archTimeEndBox()->isEnabled());
    EXPECT_FALSE(cardPage.colorBox()->isEnabled());
    EXPECT_FALSE(cardPage.defaultColorButton()->isEnabled());
    EXPECT_FALSE(cardPage.lockedBox()->isEnabled());
    EXPECT_FALSE(cardPage.compressPicturesButton()->isEnabled());
    EXPECT_FALSE(filePage.compressPicturesButton()->isEnabled());
    EXPECT_TRUE(cardPage.titleEdit()->isReadOnly());
    EXPECT_TRUE(cardPage.phoneEdit()->isReadOnly());
    session.closeFile();
    clearReadOnly(file);
}

TEST_F(PagesTest, BalloonHintsShowWhileTheMouseIsOverThem)
{
    FilePropertiesPage page(session);
    struct Case {
        BalloonHint* hint;
        QString title;
        QString text;
    };
    // Both texts use \r\n line breaks and end with a blank line. The balloon label is checked
    // against only the first line.
    const QList<Case> cases = {
        {page.archCopiesHint(), "Create backup files periodically",
         "Then you can manually restore older file of selected date.\r\n"
         "Calendar data is included in archive file name.\r\n"
         "Archive files are located in Backup folder (set in \"Open and Save\" in Options).\r\n"
         "Manually clean Backup folder - many files can accumulate over time.\r\n\r\n"},
        {page.archTimeEndHint(), "When to make archive backup copies",
         "Uncheck to create archive file once on the begining of selected period (files open faster).\r\n"
         "Check to overwrite selected period archive file every time on file open and close.\r\n\r\n"},
    };
    showAt(page);
    for (const Case& c : cases) {
        EXPECT_EQ(c.hint->title(), c.title);
        EXPECT_EQ(c.hint->text(), c.text);
        EXPECT_FALSE(c.hint->isBalloonShown());
        // The enter event is sent straight to the hint, with local point (2, 2) and its global
        // mapping, so no real mouse movement is needed.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), c.hint->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(c.hint, &enter);
        EXPECT_TRUE(c.hint->isBalloonShown());
        const auto* title = c.hint->balloon()->findChild<QLabel*>("balloonTitle");
        const auto* text = c.hint->balloon()->findChild<QLabel*>("balloonText");
        ASSERT_TRUE(title && text);
        EXPECT_EQ(title->text(), c.title);
        // The label must begin with the first line followed by a plain "\n", so the \r\n breaks of
        // the stored text reach the label as \n.
        EXPECT_TRUE(text->text().startsWith(c.text.section("\r\n", 0, 0) + "\n"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c.hint, &leave);
        EXPECT_FALSE(c.hint->isBalloonShown());
    }
}

// ------------------------------------------------------------ getting started

TEST_F(PagesTest, RecentListShowsLiveSlotsBelowTheCount)
{
    QStringList files;
    // One file sits in a subfolder. Entries are shown as their path relative to the data folder,
    // without the extension.
    for (const QString name : {"one.qvmdb", "two.qvmdb", "Old/three.qvmdb", "four.qvmdb"})
        files << newFile(name).write();
    // Opening each file in turn fills the recent list, and the last one opened comes first.
    for (const QString& file : files)
        ASSERT_TRUE(session.Open_qvmdb(file, !session.isOpen(), false));
    GettingStartedPage page(session, options);
    QListWidget* recent = page.recentList();
    EXPECT_EQ(itemTexts(recent), QStringList({"four", "Old/three", "two", "one"}));
    for (int row = 0; row < recent->count(); ++row)
        EXPECT_EQ(recent->item(row)->data(GettingStartedPage::SlotRole).toInt(), row);
    const int fourHigh = page.recentPanel()->height();

    // With the count lowered to 2, only the first two slots show, and the panel shrinks to fit
    // fewer entries.
    options.se_MRUcount = 2;
    page.refreshStartLists();
    EXPECT_EQ(itemTexts(recent), QStringList({"four", "Old/three"}));
    EXPECT_LT(page.recentPanel()->height(), fourHigh);

    // A file gone from the disk drops out of the list at once.
    options.se_MRUcount = 10;
    ASSERT_TRUE(QFile::remove(files[1]));
    page.refreshStartLists();
    EXPECT_EQ(itemTexts(recent), QStringList({"four", "Old/three", "one"}));
}

TEST_F(PagesTest, RecentListLinksCanBeDeleted)
{
    QStringList files;
    for (const QString name : {"one.qvmdb", "two.qvmdb", "three.qvmdb"})
        files << newFile(name).write();
    for (const QString& file : files)
        ASSERT_TRUE(session.Open_qvmdb(file, !session.isOpen(), false));
    GettingStartedPage page(session, options);
    Spy edited(&page, &GettingStartedPage::recentFilesEdited);
    QListWidget* recent = page.recentList();
    ASSERT_EQ(recent->count(), 3);

    recent->setCurrentRow(1);
    // contextMenuFor() returns the menu the given list would pop up, with its entries prepared for
    // the current selection. The recent list gets recentMenu().
    QMenu* menu = page.contextMenuFor(recent);
    ASSERT_EQ(menu, page.recentMenu());
    // Deleting row 1 empties slot 1 without moving the other links up: "three" stays in slot 0 and
    // "one" in slot 2.
    menuAction(menu, "Delete link")->trigger();
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(session.recentFiles().slot(0), files[2]);
    EXPECT_EQ(session.recentFiles().slot(1), "");
    EXPECT_EQ(session.recentFiles().slot(2), files[0]);

    menu = page.contextMenuFor(recent);
    // "Delete all links" empties every slot, and each command emits recentFilesEdited once.
    menuAction(menu, "Delete all links")->trigger();
    EXPECT_EQ(edited.count(), 2);
    for (int slot = 0; slot < RecentFiles::kSlots; ++slot)
        EXPECT_EQ(session.recentFiles().slot(slot), "") << slot;
    // The list is refilled explicitly before its count and panel height are checked.
    page.fillRecentList();
    EXPECT_EQ(recent->count(), 0);
    EXPECT_EQ(page.recentPanel()->height(), 30);
}

TEST_F(PagesTest, ContextMenusHoldTheirCommands)
{
    GettingStartedPage page(session, options);
    EXPECT_EQ(
        menuEntries(page.recentMenu()),
        QStringList({"Refresh", "-", "Go to folder", "Open in new window", "-", "Delete link", "Delete all links"}));
    // The available-files menu has the same commands as the recent menu, minus the two delete
    // entries.
    EXPECT_EQ(menuEntries(page.availableMenu()), QStringList({"Refresh", "-", "Go to folder", "Open in new window"}));
    EXPECT_EQ(page.availableList()->toolTip(), "Files in default folder");
}

TEST_F(PagesTest, AvailableFilesListTheDataFolder)
{
    newFile("alpha.qvmdb").write();
    newFile("Old/name.qvmdb").write();
    // A file with an upper-case extension, a file under a dot folder and a non-card file are all
    // left out of the list below.
    test::writeAll(dataFolder() + "notes.QVMDB", "x");
    test::writeAll(dataFolder() + ".git/hidden.qvmdb", "x");
    test::writeAll(dataFolder() + "readme.txt", "x");
    GettingStartedPage page(session, options);
    QListWidget* available = page.availableList();
    // Files in the folder itself come before those in subfolders, each group in name order here.
    EXPECT_EQ(itemTexts(available), QStringList({"alpha", "Old/name"}));

    newFile("beta.qvmdb").write();
    // The new file appears only after Refresh, and the menu is prepared through contextMenuFor()
    // before its Refresh entry is triggered.
    page.contextMenuFor(available);
    menuAction(page.availableMenu(), "Refresh")->trigger();
    EXPECT_EQ(itemTexts(available), QStringList({"alpha", "beta", "Old/name"}));

    showAt(page);
    Spy open(&page, &GettingStartedPage::openRequested);
    Spy folder(&page, &GettingStartedPage::openFolderRequested);
    Spy newWindow(&page, &GettingStartedPage::openInNewWindowRequested);
    // Row 2 is Old/name. A click emits openRequested with the full path in the data folder.
    clickRow(available, 2);
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.calls.at(0), dataFolder() + "Old/name.qvmdb");

    QMenu* menu = page.contextMenuFor(available);
    // Both commands act on the entry selected by the click: "Go to folder" gives its containing
    // folder and "Open in new window" gives its full path.
    menuAction(menu, "Go to folder")->trigger();
    menuAction(menu, "Open in new window")->trigger();
    ASSERT_EQ(folder.count(), 1);
    EXPECT_EQ(folder.calls.at(0), dataFolder() + "Old");
    ASSERT_EQ(newWindow.count(), 1);
    EXPECT_EQ(newWindow.calls.at(0), dataFolder() + "Old/name.qvmdb");

    // Without a selected entry the entry commands have nothing to act on.
    available->clearSelection();
    menu = page.contextMenuFor(available);
    EXPECT_FALSE(menuAction(menu, "Go to folder")->isEnabled());
    // With no selection, triggering "Open in new window" emits nothing, so the count stays at 1.
    menuAction(menu, "Open in new window")->trigger();
    EXPECT_EQ(newWindow.count(), 1);
}

TEST_F(PagesTest, ClicksOnRecentEntriesOpenAllButTheOpenFile)
{
    const QString one = newFile("one.qvmdb").write();
    const QString two = newFile("two.qvmdb").write();
    ASSERT_TRUE(session.Open_qvmdb(one, true, false));
    // Two is opened last, so it fills slot 0 and is the open file.
    ASSERT_TRUE(session.Open_qvmdb(two, false, false));
    GettingStartedPage page(session, options);
    Spy open(&page, &GettingStartedPage::openRequested);
    // This local Spy named newFile hides the fixture's newFile() for the rest of the test.
    Spy newFile(&page, &GettingStartedPage::newFileRequested);
    Spy sample(&page, &GettingStartedPage::sampleTutorialRequested);
    showAt(page);

    // Clicking the open file's entry emits nothing; clicking the other entry asks to open "one" by
    // its path.
    clickRow(page.recentList(), 0);
    EXPECT_EQ(open.count(), 0);
    clickRow(page.recentList(), 1);
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.calls.at(0), one);

    page.newFileButton()->click();
    page.sampleButton()->click();
    EXPECT_EQ(newFile.count(), 1);
    EXPECT_EQ(sample.count(), 1);
}

// ------------------------------------------------------------------ looks

// Every page fits a narrow task panel: no visible control pokes out of the
// page or gets squeezed to nothing. With BREVANN_GRAB_DIR set, the pages are
// also saved as pictures to look at.
TEST_F(PagesTest, PagesFitANarrowTaskPanel)
{
    // The card has a longer phone and a location, and the second file name has a folder and a
    // space, so the fields and list entries carry realistic widths.
    const QString f1 = newFile("Household.qvmdb")
                           .cards({{.title = "Plumber", .phone = "+370 600 12345", .location = "Vilnius"}})
                           .setting("archCopies", "2")
                           .write();
    const QString f2 = newFile("Work/Projects 2024.qvmdb").write();
    newFile("Recipes.qvmdb").write();
    // Opening f2 and then f1 puts both in the recent list, while Recipes appears only among the
    // available files.
    ASSERT_TRUE(session.Open_qvmdb(f2, true, false));
    ASSERT_TRUE(session.Open_qvmdb(f1, false, false));
    CardPropertiesPage card(session);
    FilePropertiesPage fileProps(session);
    GettingStartedPage start(session, options);
    const QString grabDir = qEnvironmentVariable("BREVANN_GRAB_DIR");
    for (QWidget* page :
         {static_cast<QWidget*>(&card), static_cast<QWidget*>(&fileProps), static_cast<QWidget*>(&start)}) {
        SCOPED_TRACE(page->objectName().toStdString());
        showAt(*page);
        const QRect inside = page->rect();
        for (const QWidget* child : page->findChildren<QWidget*>()) {
            // Hidden controls and separate top-level windows are skipped, since neither is laid
            // out inside the page.
            if (!child->isVisibleTo(page) || child->isWindow())
                continue;
            // The child's rectangle is mapped into page coordinates, so controls nested in panels
            // are measured against the page itself.
            const QRect r(child->mapTo(page, QPoint(0, 0)), child->size());
            EXPECT_TRUE(inside.contains(r))
                << child->objectName().toStdString() << " " << child->metaObject()->className();
            EXPECT_GT(r.width(), 0);
            EXPECT_GT(r.height(), 0);
        }
        if (!grabDir.isEmpty()) {
            page->grab().save(grabDir + "/" + page->objectName() + ".png");
            for (BalloonHint* hint : page->findChildren<BalloonHint*>()) {
                // Each hint's balloon is shown only long enough to be saved as its own picture,
                // named after the hint.
                hint->showBalloon();
                hint->balloon()->grab().save(grabDir + "/" + hint->objectName() + ".png");
                hint->hideBalloon();
            }
        }
        page->hide();
    }
}

}  // namespace
