// The text import wizard "Import text file": its pages, its live preview,
// and an import run that goes through it.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "support/WhenModal.h"

#include "document/CardDocument.h"
#include "gui/dialogs/GuiPrompts.h"
#include "gui/dialogs/Tdlg_Import_txt.h"
#include "gui/widgets/RadioGroup.h"
#include "import/text/DelimitedText.h"
#include "session/CardFileSession.h"
#include "session/ImportRun.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "store/StoredText.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"

// Readable failure messages for Qt strings.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace brevann;

namespace {

using Choice = DelimitedTextSettings::DelimiterChoice;
using Qualifier = DelimitedTextSettings::TextQualifier;

// Mail of Ann is quoted and holds the delimiter; Bob has no phone; Cy has
// only a name.
const QString kPeople = QStringLiteral("Name;Phone;Mail\r\n"
                                       "Ann;555;\"ann@x; home\"\r\n"
                                       "Bob;;bob.mail\r\n"
                                       "\r\n"
                                       "Cy\r\n");

// Returns an empty list when the title list's model is not a QStringListModel, so a comparison
// fails instead of dereferencing null.
QStringList titlesShown(const Tdlg_Import_txt& dlg)
{
    auto* model = qobject_cast<QStringListModel*>(dlg.titleList()->model());
    return model ? model->stringList() : QStringList();
}

QString cardShown(const Tdlg_Import_txt& dlg)
{
    // The card preview's plain text, with lines separated by LF.
    return dlg.cardView()->toPlainText();
}

// A key press as the keyboard sends it.
void typeKey(QWidget* widget, int key, const QString& text = {})
{
    // Passing the text as well makes a line edit insert the character, as a real key press would.
    test::sendKey(widget, key, Qt::NoModifier, text);
}

void selectTitle(Tdlg_Import_txt& dlg, int row)
{
    // Changing the current index is what makes the card preview show that title's card.
    dlg.titleList()->setCurrentIndex(dlg.titleList()->model()->index(row, 0));
}

QStringList fieldItems(const Tdlg_Import_txt& dlg)
{
    QStringList list;
    for (int i = 0; i < dlg.fieldList()->count(); ++i) {
        const QListWidgetItem* item = dlg.fieldList()->item(i);
        // Each item becomes "+" or "-" by its check state followed by its text, for example
        // "+Name" or "-Phone".
        list << (item->checkState() == Qt::Checked ? "+" : "-") + item->text();
    }
    return list;
}

class ImportWizard : public ::testing::Test {
protected:
    // SetDefaults guesses the settings from the text before the wizard is built. The wizard then
    // edits text's settings in place, so tests read text.settings() after their clicks, and
    // calling open again replaces the dialog.
    void open(const QString& source)
    {
        text.setText(source);
        text.SetDefaults();
        dlg = std::make_unique<Tdlg_Import_txt>(text);
        // Messages are collected here instead of being shown, so the tests can check them.
        dlg->setMessageHandler([this](const QString& message) { messages << message; });
        dlg->show();
    }

    void clickNext() { dlg->nextButton()->click(); }
    void clickBack() { dlg->backButton()->click(); }

    DelimitedText text;
    std::unique_ptr<Tdlg_Import_txt> dlg;
    QStringList messages;
};

TEST_F(ImportWizard, OpensWithTheFileGuessesAndTheFilePreview)
{
    // Quoted comma-separated text leads to guesses of Comma and a double quote.
    open(QStringLiteral("\"Name\",\"Phone\"\r\n\"Ann\",\"555\"\r\n"));
    EXPECT_EQ(dlg->windowTitle(), "Import text file");
    EXPECT_EQ(dlg->currentPageName(), "pg_first");
    EXPECT_EQ(dlg->delimiterGroup()->objectName(), "rg_Delimiter");
    EXPECT_EQ(dlg->delimiterGroup()->title(), "Choose the delimiter that separates Fields");
    EXPECT_EQ(dlg->delimiterGroup()->items(), QStringList({"Semicolon", "Comma", "Tab", "Other"}));
    // Four columns: the choices stand side by side.
    EXPECT_EQ(dlg->delimiterGroup()->button(0)->y(), dlg->delimiterGroup()->button(3)->y());
    EXPECT_LT(dlg->delimiterGroup()->button(0)->x(), dlg->delimiterGroup()->button(3)->x());
    // Comma is picked by the guesses, not set by the test.
    EXPECT_EQ(dlg->delimiterGroup()->itemIndex(), int(Choice::Comma));
    EXPECT_EQ(dlg->delimiterEdit()->objectName(), "e_Delimiter");
    EXPECT_EQ(dlg->delimiterEdit()->text(), ",");
    // The delimiter box can be edited only when Other is chosen.
    EXPECT_FALSE(dlg->delimiterEdit()->isEnabled());
    EXPECT_EQ(dlg->firstRowBox()->objectName(), "chb_FirstRow");
    EXPECT_EQ(dlg->firstRowBox()->text(), "First &Row Contains Field Names");
    EXPECT_TRUE(dlg->firstRowBox()->isChecked());
    EXPECT_EQ(dlg->qualifierBox()->objectName(), "cb_TextQualifier");
    QStringList qualifiers;
    for (int i = 0; i < dlg->qualifierBox()->count(); ++i)
        qualifiers << dlg->qualifierBox()->itemText(i);
    EXPECT_EQ(qualifiers, QStringList({"{none}", "\"", "'"}));
    EXPECT_EQ(dlg->qualifierBox()->currentText(), "\"");
    EXPECT_TRUE(dlg->filePreview()->isReadOnly());
    // The preview shows CR LF as LF, with no empty line after the last record.
    EXPECT_EQ(dlg->filePreview()->toPlainText(), "\"Name\",\"Phone\"\n\"Ann\",\"555\"");

    EXPECT_FALSE(dlg->backButton()->isEnabled());
    EXPECT_EQ(dlg->backButton()->text(), "Back");
    EXPECT_EQ(dlg->nextButton()->text(), "Next");
    EXPECT_EQ(dlg->cancelButton()->text(), "Cancel");
    EXPECT_EQ(dlg->cancelButton()->objectName(), "b_Cancel");

    // Every label of the three pages, as the user reads it.
    QStringList labels;
    // All three pages are children of the dialog even when hidden, so one search finds every
    // label.
    for (const QLabel* label : dlg->findChildren<QLabel*>())
        labels << label->text();
    for (const char* label : {"Text &Qualifier:", "Preview file:", "Select fields you want to import to the cards:",
                              "Select Card Title field:", "Preview Cards:"})
        EXPECT_TRUE(labels.contains(label)) << label;
    for (const char* name :
         {"pg_first", "pg_fields", "pg_last", "chlb_fields", "cb_TitleField", "chb_IncludeFieldNames",
          "chb_IncludeTitleField", "chb_IgnoreEmptyLines", "lb_titles", "m_Card", "b_back", "b_next"})
        EXPECT_NE(dlg->findChild<QWidget*>(name), nullptr) << name;
}

TEST_F(ImportWizard, PagesAreWalkedAndTheFieldPageIsSkippedWithoutFieldNames)
{
    open(kPeople);
    clickNext();
    EXPECT_EQ(dlg->currentPageName(), "pg_fields");
    EXPECT_TRUE(dlg->backButton()->isEnabled());
    EXPECT_EQ(fieldItems(*dlg), QStringList({"+Name", "+Phone", "+Mail"}));
    EXPECT_EQ(dlg->titleFieldBox()->currentText(), "Name");
    clickNext();
    EXPECT_EQ(dlg->currentPageName(), "pg_last");
    EXPECT_EQ(dlg->nextButton()->text(), "Finish");
    // Field names can be included only when the first row holds them.
    EXPECT_TRUE(dlg->includeFieldNamesBox()->isEnabled());
    clickBack();
    EXPECT_EQ(dlg->currentPageName(), "pg_fields");
    EXPECT_EQ(dlg->nextButton()->text(), "Next");
    clickBack();
    EXPECT_EQ(dlg->currentPageName(), "pg_first");
    EXPECT_FALSE(dlg->backButton()->isEnabled());

    // Without field names the record 0 is a card and there are no fields
    // to choose.
    dlg->firstRowBox()->click();
    EXPECT_FALSE(text.settings().firstRowHasFieldNames);
    clickNext();
    EXPECT_EQ(dlg->currentPageName(), "pg_last");
    EXPECT_FALSE(dlg->includeFieldNamesBox()->isEnabled());
    // Four titles from five lines: the empty line does not become a card.
    EXPECT_EQ(titlesShown(*dlg), QStringList({"Name", "Ann", "Bob", "Cy"}));
    clickBack();
    EXPECT_EQ(dlg->currentPageName(), "pg_first");

    // Finish closes the wizard with OK.
    clickNext();
    // From the first page the first Next reaches the last page, so the second Next is Finish.
    clickNext();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(ImportWizard, PreviewFollowsQualifierBodyOptionsAndSelection)
{
    open(kPeople);
    // kPeople quotes only one field, and the guess for it is no qualifier.
    EXPECT_EQ(dlg->qualifierBox()->currentText(), "{none}");
    clickNext();
    clickNext();
    EXPECT_EQ(titlesShown(*dlg), QStringList({"Ann", "Bob", "Cy"}));
    EXPECT_EQ(dlg->titleList()->currentIndex().row(), 0);
    // Without a qualifier the quoted mail splits; its rest has no field name.
    EXPECT_EQ(cardShown(*dlg), "Ann\n555\n\"ann@x\n");

    clickBack();
    clickBack();
    dlg->qualifierBox()->setCurrentIndex(int(Qualifier::DoubleQuote));
    clickNext();
    clickNext();
    EXPECT_EQ(cardShown(*dlg), "Ann\n555\nann@x; home\n");

    // Field names are written before each value, followed by a colon and three spaces.
    dlg->includeFieldNamesBox()->click();
    EXPECT_EQ(cardShown(*dlg), "Name:   Ann\nPhone:   555\nMail:   ann@x; home\n");
    // Leaving out the title field removes the Name line from the body.
    dlg->includeTitleFieldBox()->click();
    EXPECT_EQ(cardShown(*dlg), "Phone:   555\nMail:   ann@x; home\n");
    selectTitle(*dlg, 1);
    // Bob's Phone is empty and empty lines are ignored by default, so only Mail is left.
    EXPECT_EQ(cardShown(*dlg), "Mail:   bob.mail\n");
    dlg->ignoreEmptyLinesBox()->click();
    // Once empty lines are no longer ignored, Bob's empty Phone shows as a bare label.
    EXPECT_EQ(cardShown(*dlg), "Phone:   \nMail:   bob.mail\n");
    selectTitle(*dlg, 2);
    // Cy has only the title field, which is excluded, so his card is empty.
    EXPECT_EQ(cardShown(*dlg), "");

    const DelimitedTextSettings& s = text.settings();
    EXPECT_TRUE(s.includeFieldNames);
    EXPECT_FALSE(s.includeTitleField);
    EXPECT_FALSE(s.ignoreEmptyLines);

    // Coming back to the last page starts again at the first title.
    clickBack();
    clickNext();
    EXPECT_EQ(dlg->titleList()->currentIndex().row(), 0);
    EXPECT_EQ(cardShown(*dlg), "Phone:   555\nMail:   ann@x; home\n");
}

// A title whose capital carries an accent shows it whole in the list.
TEST_F(ImportWizard, AccentsAboveCapitalsFitTheirRow)
{
    // The two capitals carry marks above the letter; the header row is followed by two cards.
    open(QString::fromUtf8("Name;Phone\n\xc3\x96lpreis;1\n\xc3\x85ngstr\xc3\xb6m;2\n"));
    clickNext();
    clickNext();
    QListView* list = dlg->titleList();
    ASSERT_EQ(titlesShown(*dlg).value(0), QString::fromUtf8("\xc3\x96lpreis"));
    const QFontMetrics metrics(list->font());
    const QRect row = list->visualRect(list->model()->index(0, 0));
    // The text is centred in its row: the top of the accent must lie inside.
    const int baseline = (row.height() - metrics.height()) / 2 + metrics.ascent();
    for (const char* capital : {"\xc3\x96", "\xc3\x85"})
        EXPECT_GE(baseline + metrics.tightBoundingRect(QString::fromUtf8(capital)).top(), 0) << capital;
}

TEST_F(ImportWizard, TitleFieldMustBeAnImportedField)
{
    open(kPeople);
    // Set on the settings directly before the field page, which reads them when it is entered.
    text.settings().qualifier = Qualifier::DoubleQuote;
    clickNext();
    dlg->titleFieldBox()->setCurrentIndex(2);
    EXPECT_EQ(text.settings().titleField, 2);
    clickNext();
    // Cy has no Mail field, so his title is "undefined".
    EXPECT_EQ(titlesShown(*dlg), QStringList({"ann@x; home", "bob.mail", "undefined"}));
    EXPECT_EQ(cardShown(*dlg), "Ann\n555\nann@x; home\n");

    // Back on the field page everything starts over, as when first entered.
    clickBack();
    EXPECT_EQ(fieldItems(*dlg), QStringList({"+Name", "+Phone", "+Mail"}));
    EXPECT_EQ(dlg->titleFieldBox()->currentText(), "Name");
    // Mail is chosen again as the title, so unchecking Mail below can be seen to move the title
    // away.
    dlg->titleFieldBox()->setCurrentIndex(2);

    // Unchecking the title's field sends the title back to the first field.
    dlg->fieldList()->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(dlg->titleFieldBox()->currentIndex(), 0);
    EXPECT_EQ(text.settings().titleField, 0);
    // Choosing an unchecked field as the title is refused the same way.
    dlg->titleFieldBox()->setCurrentIndex(2);
    EXPECT_EQ(dlg->titleFieldBox()->currentIndex(), 0);
    dlg->titleFieldBox()->setCurrentIndex(1);
    EXPECT_EQ(text.settings().titleField, 1);
    clickNext();
    // Bob's empty Phone gives an empty title; the card leaves out the unchecked Mail.
    EXPECT_EQ(titlesShown(*dlg), QStringList({"555", "", "undefined"}));
    EXPECT_EQ(cardShown(*dlg), "Ann\n555\n");

    clickBack();
    dlg->findChild<QPushButton*>("b_UncheckAll")->click();
    EXPECT_EQ(fieldItems(*dlg), QStringList({"-Name", "-Phone", "-Mail"}));
    clickNext();
    // With no field checked, the card has nothing to show.
    EXPECT_EQ(cardShown(*dlg), "");
    clickBack();
    dlg->findChild<QPushButton*>("b_CheckAll")->click();
    EXPECT_EQ(fieldItems(*dlg), QStringList({"+Name", "+Phone", "+Mail"}));
    // The checked state is mirrored one-for-one in the settings' fieldChecked list.
    EXPECT_EQ(text.settings().fieldChecked, QList<bool>({true, true, true}));
}

TEST_F(ImportWizard, DelimiterChoicesAndTheOtherCharacter)
{
    // Each line holds a bar, a comma and a semicolon, so every choice splits differently; the
    // guess is Semicolon.
    open(QStringLiteral("a|b,c;d\r\n1|2,3;4\r\n"));
    ASSERT_EQ(dlg->delimiterGroup()->itemIndex(), int(Choice::Semicolon));
    QLineEdit* edit = dlg->delimiterEdit();
    struct Step {
        Choice choice;
        QString box;
        QStringList titles;
    };
    // Only one title appears because row 0 holds field names. Tab splits nothing, so the whole
    // line becomes the title.
    const QList<Step> steps = {
        {Choice::Comma, ",", {"1|2"}},
        {Choice::Tab, "\t", {"1|2,3;4"}},
        {Choice::Semicolon, ";", {"1|2,3"}},
    };
    for (const Step& step : steps) {
        dlg->delimiterGroup()->button(int(step.choice))->click();
        EXPECT_EQ(edit->text(), step.box);
        EXPECT_FALSE(edit->isEnabled());
        clickNext();
        clickNext();
        EXPECT_EQ(titlesShown(*dlg), step.titles) << step.box.toStdString();
        clickBack();
        clickBack();
    }

    // "Other" keeps the character and lets it be typed.
    dlg->delimiterGroup()->button(int(Choice::Other))->click();
    EXPECT_TRUE(edit->isEnabled());
    // Other keeps the last delimiter, ";", in the box.
    EXPECT_EQ(edit->text(), ";");
    edit->selectAll();
    // With the text selected, typing replaces it, and the typed character becomes the delimiter at
    // once.
    typeKey(edit, Qt::Key_Bar, "|");
    EXPECT_EQ(edit->text(), "|");
    EXPECT_EQ(text.settings().delimiter, QLatin1Char('|'));
    clickNext();
    EXPECT_EQ(fieldItems(*dlg), QStringList({"+a", "+b,c;d"}));
    clickNext();
    EXPECT_EQ(titlesShown(*dlg), QStringList({"1"}));
    EXPECT_EQ(cardShown(*dlg), "1\n2,3;4\n");
    clickBack();
    clickBack();

    // An empty box is refused with a message and ";" comes back.
    edit->setCursorPosition(1);
    // Deleting the only character leaves the box empty, which is refused with the message below.
    typeKey(edit, Qt::Key_Backspace);
    EXPECT_EQ(messages, QStringList({"Delimiter should not be empty"}));
    EXPECT_EQ(edit->text(), ";");
    EXPECT_EQ(text.settings().delimiter, QLatin1Char(';'));
    // The refused edit restores ";" but the choice stays Other.
    EXPECT_EQ(text.settings().delimiterChoice, Choice::Other);
}

TEST_F(ImportWizard, EmptyFileAndOneLineFile)
{
    // An empty file and a file holding only field names both give no cards, yet Finish still
    // accepts.
    for (const QString& source : {QString(), QStringLiteral("Name;Phone\r\n")}) {
        open(source);
        clickNext();
        clickNext();
        EXPECT_EQ(dlg->currentPageName(), "pg_last");
        EXPECT_TRUE(titlesShown(*dlg).isEmpty());
        EXPECT_EQ(cardShown(*dlg), "");
        clickNext();
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
    }
}

TEST_F(ImportWizard, EveryTestFileWalksToItsCards)
{
    const QString folder = QStringLiteral(BREVANN_TESTDATA_DIR "/csv");
    const QStringList files = QDir(folder).entryList({"*.csv", "*.tsv", "*.txt"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        DelimitedText loaded;
        QString error;
        // Loaded separately from the fixture's text, and its text is then passed to open, where
        // SetDefaults guesses the settings afresh.
        ASSERT_TRUE(loaded.load(folder + "/" + name, &error)) << error.toStdString();
        open(loaded.text());
        // Next is clicked until the last page is reached, whichever pages each file's guesses
        // skip.
        while (dlg->currentPage() != Tdlg_Import_txt::LastPage)
            clickNext();
        const QStringList titles = text.titles();
        EXPECT_EQ(titlesShown(*dlg), titles);
        QString title;
        QString body;
        // The first card is record 1 when row 0 holds field names and record 0 otherwise.
        if (!titles.isEmpty() && text.GetCard(text.settings().firstRowHasFieldNames ? 1 : 0, title, body)) {
            // GetCard's body may use CR LF, so it is converted to LF to match the preview.
            EXPECT_EQ(cardShown(*dlg), body.replace("\r\n", "\n"));
        }
    }
}

TEST_F(ImportWizard, LargeFileShowsEveryTitleAndItsLastCard)
{
    QString source = QStringLiteral("Name;Phone;Mail\r\n");
    for (int i = 0; i < 100000; ++i)
        source += QStringLiteral("Person %1;%2;p%1@mail\r\n").arg(i).arg(555000 + i);
    open(source);
    clickNext();
    clickNext();
    ASSERT_EQ(titlesShown(*dlg).size(), 100000);
    dlg->includeFieldNamesBox()->click();
    selectTitle(*dlg, 99999);
    EXPECT_EQ(cardShown(*dlg), "Name:   Person 99999\nPhone:   654999\nMail:   p99999@mail\n");
    clickBack();
    // Returning to the last page must rebuild the full list of titles.
    clickNext();
    EXPECT_EQ(titlesShown(*dlg).size(), 100000);
}

// ---- through an import run ------------------------------------------------

using test::WhenModal;

class ImportWizardRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        test::useDataFolder(options, dir.path() + "/data/");
        mainWindow.resize(800, 600);
        mainWindow.show();
        // The new card file starts with one card, "Kept", so an import that adds nothing can be
        // told apart from an empty file.
        ASSERT_TRUE(session.createNewFile(options.e_dbdir + "cards.qvmdb"));
        ASSERT_TRUE(session.AddNewCard("Kept", "kept"));
        csv = dir.path() + "/people.csv";
        test::writeAll(csv, kPeople.toUtf8());
    }

    // Imports the file; the action gets the wizard when it is up.
    void importWith(const std::function<void(Tdlg_Import_txt*)>& action)
    {
        // If the modal is some other dialog, it is rejected so ImportFile can return instead of
        // waiting.
        WhenModal when([&](QWidget* w) {
            auto* wizard = qobject_cast<Tdlg_Import_txt*>(w);
            if (!wizard) {
                ADD_FAILURE() << "not the import wizard: " << w->metaObject()->className();
                static_cast<QDialog*>(w)->reject();
                return;
            }
            action(wizard);
        });
        // ImportFile returns false for a text import even when cards are added.
        EXPECT_FALSE(session.importer().ImportFile(csv)) << "a text import never counts";
        EXPECT_TRUE(when.fired());
    }

    QString bodyOf(const QString& title)
    {
        return CardDocument::plainTextOf(test::cardByTitle(session.file(), title).cardB);
    }

    QTemporaryDir dir;
    Options options;
    QWidget mainWindow;
    GuiPrompts prompts{&mainWindow};
    // Declared after prompts and options, so both are built before the session that takes them.
    CardFileSession session{prompts, options};
    QString csv;
};

TEST_F(ImportWizardRun, CancelImportsNothing)
{
    importWith([](Tdlg_Import_txt* wizard) {
        EXPECT_EQ(wizard->windowTitle(), "Import text file");
        EXPECT_TRUE(wizard->isModal());
        wizard->nextButton()->click();
        wizard->cancelButton()->click();
    });
    // Cancel leaves only the card that was there before.
    EXPECT_EQ(test::titlesInStorageOrder(session.db()), QStringList({"Kept"}));
    EXPECT_EQ(session.state_current(), Activity::Idle);
}

TEST_F(ImportWizardRun, FinishImportsTheCardsAsChosen)
{
    importWith([](Tdlg_Import_txt* wizard) {
        wizard->qualifierBox()->setCurrentIndex(int(Qualifier::DoubleQuote));
        wizard->nextButton()->click();
        wizard->fieldList()->item(1)->setCheckState(Qt::Unchecked);
        wizard->titleFieldBox()->setCurrentIndex(2);
        wizard->nextButton()->click();
        wizard->includeFieldNamesBox()->click();
        wizard->nextButton()->click();
    });
    // Mail is the title field, and Cy, who has no Mail, gets the title "undefined".
    EXPECT_EQ(test::titlesInStorageOrder(session.db()), QStringList({"Kept", "ann@x; home", "bob.mail", "undefined"}));
    EXPECT_EQ(bodyOf("ann@x; home"), "Name:   Ann\nMail:   ann@x; home\n");
    // Phone was unchecked and Cy has no Mail, so his body holds only Name.
    EXPECT_EQ(bodyOf("undefined"), "Name:   Cy\n");
    EXPECT_EQ(session.cardCount(), 4) << "the list is rebuilt after the run";
}

// The same run answered by a script, as the session tests answer it: the
// wizard is asked once per file with the file's guesses.
TEST(ImportWizardScripted, AskedWithTheGuessesAndAnsweredOrCancelled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Options options;
    test::useDataFolder(options, dir.path() + "/data/");
    ScriptedPrompts prompts;
    CardFileSession session{prompts, options};
    ASSERT_TRUE(session.createNewFile(options.e_dbdir + "cards.qvmdb"));
    const QString csv = dir.path() + "/people.csv";
    test::writeAll(csv, kPeople.toUtf8());

    // The scripted prompt records the wizard's settings and then cancels, so nothing is imported.
    prompts.cancelTextWizard();
    session.importer().ImportFile(csv);
    EXPECT_EQ(session.file().cardCount(), 0);
    ASSERT_EQ(prompts.textWizards().size(), 1);
    EXPECT_EQ(prompts.textWizards()[0].delimiter, QLatin1Char(';'));
    EXPECT_EQ(prompts.textWizards()[0].qualifier, Qualifier::None);
    // The importText prompt is given the file's first line.
    EXPECT_EQ(prompts.texts("importText"), QStringList({"Name;Phone;Mail"}));
    EXPECT_TRUE(prompts.texts("progress").isEmpty()) << "nothing runs after Cancel";

    prompts.clear();
    // The answer switches to double quotes and picks Mail as the title field by name; the lambda
    // returns what setTitleFieldByName returns.
    prompts.answerTextWizard([](DelimitedText& text) {
        text.settings().qualifier = Qualifier::DoubleQuote;
        return text.setTitleFieldByName("Mail");
    });
    session.importer().ImportFile(csv);
    EXPECT_EQ(test::titlesInStorageOrder(session.db()), QStringList({"ann@x; home", "bob.mail", "undefined"}));
    // One step per record: the field-name row, Ann, Bob and Cy.
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.shown()[1].kind, "progress");
    EXPECT_EQ(prompts.shown()[1].caption, "Importing file");
    EXPECT_EQ(prompts.shown()[1].text, "3");

    // Without an answer the guesses are taken.
    prompts.clear();
    QFile::remove(csv);
    // A comma-separated file, with no scripted answer after clear(), so the wizard's guesses are
    // used as they stand.
    test::writeAll(csv, "Title,Text\r\nZed,z\r\n");
    session.importer().ImportFile(csv);
    EXPECT_EQ(prompts.textWizards().size(), 1);
    CardRow zed;
    // Stored titles are looked up in their guarded form.
    ASSERT_TRUE(session.file().readCardByTitle(guardTitle("Zed"), zed));
    // By default the body holds every field, the title included, with no field names.
    EXPECT_EQ(CardDocument::plainTextOf(zed.cardB), "Zed\nz\n");
}

}  // namespace
