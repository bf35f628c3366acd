/*
 * Shows the session's current card in a field panel and sends the user's edits back through the
 * session. refresh and refreshGroups write into the controls with m_refreshing set, so the
 * controls' change signals are not taken for the user's. Each handler calls the session and then
 * refreshes, so the controls show what was actually stored. Session signals about the current
 * card, the list, the file and the groups drive both refresh methods. Phone and location go into
 * the row from editCurrentCard on each keystroke and are posted when editing finishes. The title
 * is renamed only when editing finishes.
 */
#include "gui/taskpanel/CardPropertiesPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/ColorBox.h"
#include "services/TimeStamps.h"
#include "session/CardFileSession.h"
#include "session/Maintenance.h"
#include "store/StoredText.h"

namespace brevann {

namespace {

// White: what an uncoloured card shows until the main window says otherwise.
constexpr int kWhite = 0x00FFFFFF;

// The buddy lets the label's mnemonic move focus to the field.
QLabel* fieldLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

CardPropertiesPage::CardPropertiesPage(CardFileSession& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_defaultColor(kWhite)
{
    setObjectName(QStringLiteral("pg_cardProperties"));
    setWindowTitle(QStringLiteral("Card properties"));

    m_fields = new QWidget(this);
    m_fields->setObjectName(QStringLiteral("pn_cardFields"));

    // Every field is parented to m_fields, so hiding that panel when there is no card hides them
    // all together.
    auto makeEdit = [this](const char* name) {
        auto* edit = new QLineEdit(m_fields);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    m_title = makeEdit("e_title");
    m_created = makeEdit("e_created");
    m_modified = makeEdit("e_modified");
    m_phone = makeEdit("e_phoneNr");
    m_location = makeEdit("e_location");
    // The time stamps are kept by the store rule, never typed.
    for (QLineEdit* stamp : {m_created, m_modified}) {
        stamp->setReadOnly(true);
        // With ClickFocus, Tab skips the read-only stamps, but a click still lets the user select
        // and copy their text.
        stamp->setFocusPolicy(Qt::ClickFocus);
    }

    m_locked = new QCheckBox(QStringLiteral("Locked"), m_fields);
    m_locked->setObjectName(QStringLiteral("chb_locked"));

    m_color = new ColorBox(m_fields);
    m_color->setObjectName(QStringLiteral("RVColorCombo_cardColor"));
    m_defaultColorButton = new QPushButton(QStringLiteral("Default"), m_fields);
    m_defaultColorButton->setObjectName(QStringLiteral("b_card_defaultColor"));

    // One checkable entry per group, checked where the card is a member.
    m_groups = new QListWidget(m_fields);
    m_groups->setObjectName(QStringLiteral("clb_groups"));
    // Stays disabled until refreshGroups finds a card, a writable file and at least one group.
    m_groups->setEnabled(false);
    m_groups->setMinimumHeight(60);

    m_compressPictures = new QPushButton(QStringLiteral("Compress Pictures"), m_fields);
    m_compressPictures->setObjectName(QStringLiteral("b_compressPic"));
    m_compressPictures->setToolTip(QStringLiteral("Compress the pictures of this card by the picture options"));

    auto* stamps = new QHBoxLayout;
    stamps->setSpacing(6);
    auto* createdColumn = new QVBoxLayout;
    createdColumn->setSpacing(2);
    createdColumn->addWidget(fieldLabel(QStringLiteral("Created"), m_created, m_fields));
    createdColumn->addWidget(m_created);
    auto* modifiedColumn = new QVBoxLayout;
    modifiedColumn->setSpacing(2);
    modifiedColumn->addWidget(fieldLabel(QStringLiteral("Modified"), m_modified, m_fields));
    modifiedColumn->addWidget(m_modified);
    stamps->addLayout(createdColumn);
    stamps->addLayout(modifiedColumn);

    auto* colorRow = new QHBoxLayout;
    colorRow->setSpacing(6);
    colorRow->addWidget(fieldLabel(QStringLiteral("Color"), m_color, m_fields));
    colorRow->addWidget(m_color, 1);
    colorRow->addWidget(m_defaultColorButton);

    auto* column = new QVBoxLayout(m_fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(fieldLabel(QStringLiteral("Title"), m_title, m_fields));
    column->addWidget(m_title);
    column->addSpacing(4);
    column->addLayout(stamps);
    column->addSpacing(4);
    column->addWidget(fieldLabel(QStringLiteral("Phone Nr"), m_phone, m_fields));
    column->addWidget(m_phone);
    column->addSpacing(4);
    column->addWidget(fieldLabel(QStringLiteral("Location"), m_location, m_fields));
    column->addWidget(m_location);
    column->addSpacing(6);
    column->addWidget(m_locked);
    column->addSpacing(4);
    column->addLayout(colorRow);
    column->addSpacing(6);
    column->addWidget(fieldLabel(QStringLiteral("Member of groups:"), m_groups, m_fields));
    column->addWidget(m_groups, 1);
    column->addSpacing(6);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_compressPictures);
    buttonRow->addStretch(1);
    column->addLayout(buttonRow);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->addWidget(m_fields, 1);
    page->addStretch(0);

    connect(m_title, &QLineEdit::editingFinished, this, &CardPropertiesPage::titleEditingFinished);
    for (QLineEdit* edit : {m_phone, m_location}) {
        // textChanged also fires for setText inside refresh; textEdited ignores those calls
        // through m_refreshing.
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { textEdited(edit); });
        // Nothing typed waits for the card to be left.
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            if (!m_refreshing)
                m_session.postPendingEdit();
        });
    }
    connect(m_locked, &QCheckBox::clicked, this, &CardPropertiesPage::lockedClick);
    connect(m_color, &ColorBox::colorChanged, this, &CardPropertiesPage::colorChosen);
    connect(m_defaultColorButton, &QPushButton::clicked, this, &CardPropertiesPage::defaultColorClick);
    connect(m_groups, &QListWidget::itemChanged, this, &CardPropertiesPage::groupItemChanged);
    connect(m_compressPictures, &QPushButton::clicked, this,
            [this] { Maintenance(m_session).compressCurrentCardPictures(); });

    connect(&m_session, &CardFileSession::currentCardChanged, this, &CardPropertiesPage::refresh);
    connect(&m_session, &CardFileSession::listRebuilt, this, &CardPropertiesPage::refresh);
    connect(&m_session, &CardFileSession::fileChanged, this, &CardPropertiesPage::refresh);
    connect(&m_session, &CardFileSession::groupsChanged, this, &CardPropertiesPage::refreshGroups);

    // First fill; with no current card this only hides the panel and empties the group list.
    refresh();
}

void CardPropertiesPage::setDefaultColor(int color)
{
    m_defaultColor = color;
    // Refreshes so an uncoloured card shows the new default at once.
    refresh();
}

void CardPropertiesPage::refresh()
{
    const CardRow* card = m_session.currentCard();
    m_fields->setVisible(card != nullptr);
    // Runs before the early return, so the group list is emptied when there is no card.
    refreshGroups();
    if (!card)
        return;
    m_refreshing = true;
    const auto setText = [](QLineEdit* edit, const QString& text) {
        // Writing only changed text leaves the cursor of a field being typed in where it is and
        // fires no textChanged; cursor 0 shows the start of long text.
        if (edit->text() != text) {
            edit->setText(text);
            edit->setCursorPosition(0);
        }
    };
    setText(m_title, shownText(card->title));
    setText(m_created, displayTimestamp(card->created));
    setText(m_modified, displayTimestamp(card->modified));
    setText(m_phone, shownText(card->phoneNr));
    setText(m_location, shownText(card->location));
    m_locked->setChecked(card->isLocked());
    // A negative c_color means the card has no colour of its own; for example, -1 with the default
    // kWhite shows white.
    m_color->setColor(card->c_color < 0 ? m_defaultColor : card->c_color);

    // The text fields and the compress button follow CanEditCard, while lock, colour and the
    // default button follow only the file's read-only state, so they can stay enabled when text
    // editing is refused.
    const bool editable = m_session.CanEditCard();
    for (QLineEdit* edit : {m_title, m_phone, m_location})
        edit->setReadOnly(!editable);
    m_compressPictures->setEnabled(editable);
    const bool writable = !m_session.isReadOnly();
    m_locked->setEnabled(writable);
    m_color->setEnabled(writable);
    m_defaultColorButton->setEnabled(writable);
    m_refreshing = false;
}

void CardPropertiesPage::refreshGroups()
{
    const CardRow* card = m_session.currentCard();
    // With no card both lists are empty, so the loop below clears the entries.
    const QList<CardFile::Group> groups = card ? m_session.groups() : QList<CardFile::Group>();
    const QStringList member = card ? m_session.currentCardGroups() : QStringList();

    // refresh calls this with the flag already set; restoring the saved value instead of clearing
    // it keeps the rest of refresh guarded.
    const bool wasRefreshing = m_refreshing;
    m_refreshing = true;
    // The list counts as the same only if the count matches and each entry's uid and shown title
    // match the group in the same position.
    bool same = groups.size() == m_groups->count();
    for (int i = 0; same && i < groups.size(); ++i)
        same = m_groups->item(i)->data(Qt::UserRole).toString() == groups[i].uid
            && m_groups->item(i)->text() == shownText(groups[i].title);
    // The entries are kept when only the checks change: a click on an
    // entry refreshes the list from inside that entry's own signal.
    if (!same) {
        m_groups->clear();
        for (const CardFile::Group& group : groups) {
            auto* item = new QListWidgetItem(shownText(group.title), m_groups);
            item->setData(Qt::UserRole, group.uid);
            // Entries are checkable but not editable.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        }
    }
    for (int i = 0; i < m_groups->count(); ++i) {
        QListWidgetItem* item = m_groups->item(i);
        const Qt::CheckState state = member.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked;
        // A fresh item has no check-state data and shows no check box, although checkState()
        // reports Unchecked; the isValid test gives non-member entries their box.
        if (item->checkState() != state || !item->data(Qt::CheckStateRole).isValid())
            item->setCheckState(state);
    }
    m_groups->setEnabled(card && !m_session.isReadOnly() && m_groups->count() > 0);
    m_refreshing = wasRefreshing;
}

void CardPropertiesPage::groupItemChanged(QListWidgetItem* item)
{
    // itemChanged also fires for setCheckState inside refreshGroups; m_refreshing filters those
    // calls out.
    if (m_refreshing || !item || !m_session.currentCard())
        return;
    m_session.setCurrentCardMember(item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked);
    // The stored memberships win, also when the file refused the write.
    refreshGroups();
}

void CardPropertiesPage::titleEditingFinished()
{
    const CardRow* card = m_session.currentCard();
    // editingFinished also fires on focus loss without any change, so an unchanged title is not
    // renamed.
    if (m_refreshing || !card || !m_session.CanEditCard() || m_title->text() == shownText(card->title))
        return;
    m_session.renameCurrentCard(m_title->text());
    // A refused rename leaves the stored title; show it again.
    refresh();
}

void CardPropertiesPage::textEdited(QLineEdit* edit)
{
    if (m_refreshing || !m_session.CanEditCard())
        return;
    CardRow* row = m_session.editCurrentCard();
    // With no editable row, the typed text stays only in the field until the next refresh
    // overwrites it.
    if (!row)
        return;
    // Only phone and location are connected here, so every other edit is the location.
    if (edit == m_phone)
        row->phoneNr = edit->text();
    else
        row->location = edit->text();
}

void CardPropertiesPage::lockedClick(bool checked)
{
    if (m_refreshing)
        return;
    m_session.SetCardLocked(checked);
    // The stored value wins, also when the file refused the write.
    refresh();
    // Emitted after refresh, so listeners see the stored lock state.
    emit lockedClicked();
}

void CardPropertiesPage::colorChosen(int color)
{
    // refresh's setColor may emit colorChanged; the guard keeps that from being written back.
    if (m_refreshing)
        return;
    m_session.setCardsColor(color);
    refresh();
}

void CardPropertiesPage::defaultColorClick()
{
    // No m_refreshing guard is needed because the button's clicked comes only from the user;
    // refresh then shows the default colour.
    m_session.removeCardsColor();
    refresh();
}

}  // namespace brevann
