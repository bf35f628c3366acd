// The plain-text export as the window and brevann-cli run it: the dialog's
// choices, the exact bytes written, and a target that cannot be written.

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "document/CardDocument.h"
#include "export/ExportFile.h"
#include "export/text/TextExport.h"
#include "session/ExportRun.h"
#include "store/CardFile.h"
#include "store/CardRow.h"
#include "support/SessionFixture.h"

using namespace brevann;

namespace {

// Each test starts from the same three cards, opened in the session: Banana with every field set
// and a two-line body, Apple with an empty body, and Cherry with plain text. The fixture also
// makes an empty out folder, and clears the prompt record so a test sees only what its own export
// put there.
class TextExportTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // Banana has a value for every field the field line can print. Its times carry seconds and
        // milliseconds, which the field line cuts off.
        test::NewCard full{.title = "Banana",
                           .body = "first line\nsecond line",
                           .locked = true,
                           .created = "2024.03.05 14:07:09:123",
                           .modified = "2025.11.30 08:01:00:000",
                           .phone = "+370 600",
                           .location = "Vilnius"};
        test::NewCard bare{.title = "Apple", .body = ""};
        test::NewCard plain{.title = "Cherry", .body = "cherry text"};
        newFile().cards({full, bare, plain}).openIn(session);
        // ASSERT rather than EXPECT: without the folder every write below would fail for a reason
        // the test is not about.
        ASSERT_TRUE(QDir().mkpath(out()));
        prompts.clear();
    }

    QString out() const { return dir.path() + "/out"; }
    // The default name ends in .txt, the one extension the tests show reaching the text export;
    // upper-case and other extensions are turned away in CancelAndUnknownExtensionsWriteNothing.
    QString target(const QString& name = "cards.txt") const { return out() + "/" + name; }

    // Runs the export with these dialog choices; the cards written.
    std::optional<int> exportWith(const TextExportOptions& options, const QString& path)
    {
        // The dialog answer is queued before the run because exportFile opens the dialog itself; a
        // nullopt answer plays Cancel.
        prompts.answerTextExport(options);
        return ExportRun(session).exportFile(path);
    }

    // Row 0 is made current and then unselected, so the loop starts from a known state. Each row's
    // selection then follows whether its shown title is in the list, so an empty list leaves no
    // row selected and the order of the titles given does not matter.
    void selectTitles(const QStringList& titles)
    {
        session.selectRow(0);
        session.setRowSelected(0, false);
        for (int row = 0; row < session.cardCount(); ++row)
            session.setRowSelected(row, titles.contains(session.view().displayTitle(row)));
    }
};

// Each card is its title line, its body with every \n turned into \r\n, then the separator line.
// Traced for Apple: "Apple\r\n", an empty body giving "\r\n", then "--\r\n". The count of 3 is
// every card, since the card choice is left at its default.
TEST_F(TextExportTest, WritesEachCardOfTheViewAsUtf8LinesEndingInCrLf)
{
    // The list keeps the order the cards were made in.
    TextExportOptions options;
    options.separator = true;
    options.separatorText = "--";
    ASSERT_EQ(exportWith(options, target()), 3);
    EXPECT_EQ(prompts.textExportDialogs(), 1);
    EXPECT_EQ(prompts.messages(), QStringList());
    // An empty body still ends in a line end; no byte-order mark.
    EXPECT_EQ(test::readAll(target()),
              QByteArray("Banana\r\nfirst line\r\nsecond line\r\n--\r\n"
                         "Apple\r\n\r\n--\r\n"
                         "Cherry\r\ncherry text\r\n--\r\n"));
}

// A table over textFieldLine. Each field printed ends in a space. Times are cut to minutes, so
// "2024.03.05 14:07:09:123" prints as "2024.03.05 14:07", and a locked card prints just "Locked".
// Empty times still print their labels, giving "Created:  Modified:  ", while an empty phone or
// location and an unlocked card print nothing.
TEST(TextFieldLine, HoldsTheCheckedFieldsThatHaveAValueInFixedOrder)
{
    CardRow full;
    full.created = "2024.03.05 14:07:09:123";
    full.modified = "2025.11.30 08:01:00:000";
    full.phoneNr = "+370 600";
    full.locked = 1;
    full.location = "Vilnius";
    const CardRow bare;
    TextExportOptions all;
    all.created = all.modified = all.phoneNr = all.locked = all.location = true;
    TextExportOptions phone;
    phone.phoneNr = true;
    TextExportOptions lockedAndLocation;
    lockedAndLocation.locked = lockedAndLocation.location = true;
    struct Case {
        const char* name;
        // Held by reference: each case names full or bare, which outlive the array.
        const CardRow& row;
        TextExportOptions options;
        const char* expected;
    };
    const Case cases[] = {
        {"every field", full, all,
         "Created: 2024.03.05 14:07 Modified: 2025.11.30 08:01 Phone Nr: +370 600 Locked Location: Vilnius "},
        {"nothing checked", full, {}, ""},
        {"phone only, card without one", bare, phone, ""},
        {"empty times stay empty", bare, all, "Created:  Modified:  "},
        {"not locked, no location", bare, lockedAndLocation, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textFieldLine(c.row, c.options), QString(c.expected));
    }
}

// The field line goes between the title and the body, trailing space and all. Apple and Cherry
// have no phone, so no blank line is put in for them.
TEST_F(TextExportTest, ACardWithoutFieldLineGetsNoEmptyLine)
{
    TextExportOptions phone;
    phone.phoneNr = true;
    ASSERT_EQ(exportWith(phone, target()), 3);
    EXPECT_EQ(test::readAll(target()),
              QByteArray("Banana\r\nPhone Nr: +370 600 \r\nfirst line\r\nsecond line\r\nApple\r\n\r\n"
                         "Cherry\r\ncherry text\r\n"));
}

// The same Selected export runs twice, over a target reset each time to "old text\r\n". Replacing
// leaves only Cherry, while appending keeps the old bytes in front of it.
TEST_F(TextExportTest, AppendAddsToTheTargetAndOtherwiseReplacesIt)
{
    TextExportOptions selected;
    selected.cards = TextExportOptions::Selected;
    selectTitles({"Cherry"});
    for (bool append : {false, true}) {
        SCOPED_TRACE(append ? "append" : "replace");
        test::writeAll(target(), "old text\r\n");
        selected.append = append;
        ASSERT_EQ(exportWith(selected, target()), 1);
        const QByteArray cherry = "Cherry\r\ncherry text\r\n";
        EXPECT_EQ(test::readAll(target()), append ? "old text\r\n" + cherry : cherry);
    }
}

// Zero cards returns 0, not nullopt, so an empty selection is no failure. When replacing, the
// target is still made, empty; when appending, the bytes already there are left as they were.
TEST_F(TextExportTest, SelectedWithNothingSelectedWritesNoCard)
{
    selectTitles({});
    ASSERT_EQ(session.GetSelectedCardsCount(), 0);
    TextExportOptions selected;
    selected.cards = TextExportOptions::Selected;
    ASSERT_EQ(exportWith(selected, target()), 0);
    EXPECT_TRUE(QFile::exists(target()));
    EXPECT_EQ(test::readAll(target()), QByteArray());

    selected.append = true;
    test::writeAll(target(), "kept");
    ASSERT_EQ(exportWith(selected, target()), 0);
    EXPECT_EQ(test::readAll(target()), QByteArray("kept"));
}

// The selection is given as Cherry then Apple, yet the file holds Apple first: cards go out in
// list order.
TEST_F(TextExportTest, SelectedCardsAreWrittenInListOrder)
{
    selectTitles({"Cherry", "Apple"});
    TextExportOptions selected;
    selected.cards = TextExportOptions::Selected;
    ASSERT_EQ(exportWith(selected, target()), 2);
    EXPECT_EQ(test::readAll(target()), QByteArray("Apple\r\n\r\nCherry\r\ncherry text\r\n"));
}

// Cancel returns nullopt, shows no message and makes no file. The extension check is
// case-sensitive, so cards.TXT fails just like cards.odt: one error, no dialog, no file.
TEST_F(TextExportTest, CancelAndUnknownExtensionsWriteNothing)
{
    prompts.answerTextExport(std::nullopt);
    EXPECT_EQ(ExportRun(session).exportFile(target()), std::nullopt);
    EXPECT_EQ(prompts.messages(), QStringList());
    EXPECT_FALSE(QFile::exists(target()));

    // The extension is compared as typed; no dialog is shown for it.
    for (const char* name : {"cards.TXT", "cards.Txt", "cards.odt"}) {
        SCOPED_TRACE(name);
        prompts.clear();
        EXPECT_EQ(ExportRun(session).exportFile(target(name)), std::nullopt);
        EXPECT_EQ(prompts.messages(), QStringList({"error: this format not supported yet"}));
        EXPECT_EQ(prompts.textExportDialogs(), 0);
        EXPECT_FALSE(QFile::exists(target(name)));
    }
}

// First, the target's folder is a plain file. The run returns nullopt, shows one error that begins
// with "Could not write" and the path, and no progress window is left open. Second, Export_txt
// runs with a progress callback that throws. The old target must come through byte for byte, and
// the folder must hold nothing new.
TEST_F(TextExportTest, AnUnwritableTargetIsNamedAndTheOldTargetStaysWhole)
{
    // A folder that is a file cannot take the file written beside the
    // target (a read-only folder would not stop the root user tests run as).
    test::writeAll(target("blocker"), "a file, not a folder");
    const QString blocked = target("blocker") + "/cards.txt";
    EXPECT_EQ(exportWith({}, blocked), std::nullopt);
    ASSERT_EQ(prompts.texts("error").size(), 1);
    EXPECT_TRUE(prompts.texts("error")[0].startsWith("Could not write " + blocked))
        << prompts.texts("error")[0].toStdString();
    EXPECT_FALSE(prompts.progressActive());

    // A writer that fails half way leaves the old target byte for byte.
    const QByteArray old("old\0bytes", 9);
    test::writeAll(target(), old);
    {
        // The job names one card; the callback throws the first time progress is reported, before
        // the write can finish.
        ExportJob job{session.file(), target(), {{0, "no such card"}}, {}};
        job.progress = [](int) { throw std::runtime_error("stopped half way"); };
        EXPECT_THROW(Export_txt(job), std::runtime_error);
    }
    EXPECT_EQ(test::readAll(target()), old);
    // QDir::Hidden lists dot-named files too, so a leftover file written beside the target would
    // show up here.
    EXPECT_EQ(QDir(out()).entryList(QDir::Files | QDir::Hidden), QStringList({"blocker", "cards.txt"}));
}

// Banana's stored body is cut to the first 30 bytes of an encoded document. The run still counts 3
// cards and gives one warning ending in a line break and "Banana", and Banana is written as its
// title plus an empty line.
TEST_F(TextExportTest, ACardWithADamagedBodyIsNamedAndTheOthersAreWritten)
{
    CardRow banana = test::cardByTitle(session.file(), "Banana");
    banana.cardB = CardDocument::fromPlainText("x").encode().left(30);
    session.file().storeCard(banana);
    ASSERT_EQ(exportWith({}, target()), 3);
    EXPECT_EQ(prompts.texts("warning").size(), 1);
    EXPECT_TRUE(prompts.texts("warning").value(0).endsWith("\r\nBanana"));
    EXPECT_EQ(test::readAll(target()), QByteArray("Banana\r\n\r\nApple\r\n\r\nCherry\r\ncherry text\r\n"));
}

}  // namespace
