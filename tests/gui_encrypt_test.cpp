/*
 * Drives the password dialog for encrypting a file through its widgets, with a ScriptedPrompts
 * object standing in for the message boxes. The first test fills both fields and the mode box,
 * clicks OK, and compares the result, the visibility and the recorded prompt texts. The second
 * checks the masking, the length limit, the tooltips and the alternative-mode warning, and that a
 * hide and show empties the dialog again.
 */
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "gui/dialogs/Tf_Encrypt.h"
#include "session/ScriptedPrompts.h"

using namespace brevann;

namespace {

// OK checks the entries in a fixed order and closes the dialog only for a
// usable password; every refusal leaves it open with what was typed.
TEST(EncryptDialog, OkChecksTheEntriesInOrder)
{
    // Prompts are recorded as their kind, a colon and their text, so the rows compare against
    // exactly that form.
    const QString mismatch = "error: The passwords you typed do not match. Please type and confirm password again.";
    const QString empty = "error: The password can not be empty. Please type and confirm password again.";
    const QString alternative = "confirmWarning: " + Tf_Encrypt::alternativeModeText;
    struct Case {
        const char* name;
        QString password, confirm;
        bool alternativeMode;
        // Left invalid when no question is expected, so nothing is scripted for it.
        QVariant answer;  // to the alternative mode's question
        bool accepted;
        QStringList messages;
    };
    // The rows fix the order of checks. Fields that differ give the mismatch, even if one is
    // empty. Only matching empty fields give the empty message. The alternative-mode question
    // comes only after both checks pass, and refusing it keeps the dialog open.
    const QList<Case> cases{
        {"both empty: the empty message, not the mismatch", "", "", false, {}, false, {empty}},
        {"mismatch first, even with one empty", "abc", "", false, {}, false, {mismatch}},
        {"case matters", "abc", "ABC", false, {}, false, {mismatch}},
        {"alike", "abc", "abc", false, {}, true, {}},
        {"alternative mode confirmed", "abc", "abc", true, true, true, {alternative}},
        {"alternative mode refused", "abc", "abc", true, false, false, {alternative}},
        {"a mismatch is told before the mode is asked", "abc", "abd", true, {}, false, {mismatch}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts;
        if (c.answer.isValid())
            prompts.answer(c.answer);
        Tf_Encrypt dialog(prompts);
        dialog.show();
        dialog.passwordEdit()->setText(c.password);
        dialog.confirmEdit()->setText(c.confirm);
        dialog.alternativeBox()->setChecked(c.alternativeMode);
        dialog.okButton()->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        // An accepted dialog closes; a refused one stays visible with the typed values kept.
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        EXPECT_EQ(prompts.messages(), c.messages);
        if (c.accepted) {
            EXPECT_EQ(dialog.password(), c.password);
            EXPECT_EQ(dialog.alternativeMode(), c.alternativeMode);
        }
    }
}

TEST(EncryptDialog, FieldsAreMaskedAndTakeEightyCharacters)
{
    ScriptedPrompts prompts;
    Tf_Encrypt dialog(prompts);
    EXPECT_EQ(dialog.windowTitle(), "Encrypt file");
    dialog.show();
    for (QLineEdit* edit : {dialog.passwordEdit(), dialog.confirmEdit()}) {
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        edit->setFocus();
        // Typed as a person types: the field takes keys up to its limit.
        for (int i = 0; i < 81; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
            QApplication::sendEvent(edit, &press);
        }
        EXPECT_EQ(edit->text(), QString(80, 'k'));
    }
    EXPECT_TRUE(dialog.okButton()->isDefault());
    EXPECT_TRUE(dialog.passwordEdit()->toolTip().contains("Protect file by password"));
    EXPECT_TRUE(dialog.alternativeBox()->toolTip().contains("Altertnative encryption mode"));

    // The warning shows with the box; a new showing starts clean.
    EXPECT_FALSE(dialog.alternativeWarning()->isVisible());
    dialog.alternativeBox()->setChecked(true);
    EXPECT_TRUE(dialog.alternativeWarning()->isVisible());
    // Hiding and showing again must clear both fields, untick the box and hide the warning.
    dialog.hide();
    dialog.show();
    EXPECT_TRUE(dialog.passwordEdit()->text().isEmpty());
    EXPECT_TRUE(dialog.confirmEdit()->text().isEmpty());
    EXPECT_FALSE(dialog.alternativeBox()->isChecked());
    EXPECT_FALSE(dialog.alternativeWarning()->isVisible());
}

}  // namespace
