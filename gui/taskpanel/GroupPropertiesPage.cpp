/*
 * Shows and edits the title, notes and start-up flag of the group the session currently shows.
 * refresh runs at construction and on the session's groupsChanged, fileOpened and fileChanged
 * signals. It first stores pending edits, then finds the group by uid and switches between the
 * "not selected" label and the field panel. The title is stored on editingFinished, and the notes
 * on focus-out, but only if textChanged marked them as edited. m_refreshing keeps the fields' own
 * change signals during a refresh from counting as user edits.
 */
#include "gui/taskpanel/GroupPropertiesPage.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/CardFileSession.h"
#include "store/DbError.h"
#include "store/StoredText.h"

namespace brevann {

GroupPropertiesPage::GroupPropertiesPage(CardFileSession& session, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("pg_groupProperties"));
    setWindowTitle(QStringLiteral("Group properties"));

    m_notSelected = new QLabel(QStringLiteral("Group not selected"), this);
    m_notSelected->setObjectName(QStringLiteral("lbl_groupNotSelected"));

    m_fields = new QWidget(this);
    m_fields->setObjectName(QStringLiteral("pn_groupFields"));
    m_title = new QLineEdit(m_fields);
    m_title->setObjectName(QStringLiteral("e_groupTitle"));
    m_notes = new QPlainTextEdit(m_fields);
    m_notes->setObjectName(QStringLiteral("m_groupNotes"));
    m_notes->setTabChangesFocus(true);
    m_notes->setMinimumHeight(80);
    m_startup = new QCheckBox(QStringLiteral("Show this group on startup"), m_fields);
    m_startup->setObjectName(QStringLiteral("chb_startupGroup"));

    auto* titleLabel = new QLabel(QStringLiteral("Group title:"), m_fields);
    titleLabel->setBuddy(m_title);
    auto* notesLabel = new QLabel(QStringLiteral("Notes:"), m_fields);
    notesLabel->setBuddy(m_notes);

    auto* fields = new QVBoxLayout(m_fields);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(2);
    fields->addWidget(titleLabel);
    fields->addWidget(m_title);
    fields->addSpacing(6);
    fields->addWidget(notesLabel);
    fields->addWidget(m_notes, 1);
    fields->addSpacing(6);
    fields->addWidget(m_startup);

    m_newGroup = new QPushButton(QStringLiteral("New Group"), this);
    m_newGroup->setObjectName(QStringLiteral("b_groups_new"));
    m_deleteGroup = new QPushButton(QStringLiteral("Delete Group"), this);
    m_deleteGroup->setObjectName(QStringLiteral("b_groups_delete"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(m_newGroup);
    buttons->addWidget(m_deleteGroup);
    buttons->addStretch(1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->setSpacing(6);
    page->addWidget(m_notSelected);
    page->addWidget(m_fields, 1);
    page->addLayout(buttons);
    page->addStretch(0);

    connect(m_title, &QLineEdit::editingFinished, this, &GroupPropertiesPage::commitTitle);
    // Notes are stored when the field is left.
    m_notes->installEventFilter(this);
    // setPlainText in refresh also fires textChanged, so only changes made outside a refresh mark
    // the notes as edited.
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            m_notesEdited = true;
    });
    connect(m_startup, &QCheckBox::clicked, this, &GroupPropertiesPage::startupClicked);
    connect(m_newGroup, &QPushButton::clicked, this, &GroupPropertiesPage::newGroupRequested);
    connect(m_deleteGroup, &QPushButton::clicked, this, &GroupPropertiesPage::deleteGroupRequested);

    // Each of these signals re-reads the shown group, so renames and notes written through the
    // session come back here as a refresh.
    connect(&m_session, &CardFileSession::groupsChanged, this, &GroupPropertiesPage::refresh);
    connect(&m_session, &CardFileSession::fileOpened, this, &GroupPropertiesPage::refresh);
    connect(&m_session, &CardFileSession::fileChanged, this, &GroupPropertiesPage::refresh);

    refresh();
}

void GroupPropertiesPage::refresh()
{
    // Signals raised while refresh is filling the fields would re-enter it; the flag makes such
    // nested calls return at once.
    if (m_refreshing)
        return;
    // A tab click leaves the focus where it was: what was typed for the
    // group shown so far is stored before the fields show another one.
    commitEdits();

    m_refreshing = true;
    const bool open = m_session.isOpen();
    const QString uid = open ? m_session.groupUid() : QString();
    CardFile::Group group;
    bool found = false;
    // Linear scan over the session's groups; a uid that no longer matches any group, such as a
    // deleted one, is treated like no selection.
    if (!uid.isEmpty()) {
        for (const CardFile::Group& g : m_session.groups()) {
            if (g.uid == uid) {
                group = g;
                found = true;
                break;
            }
        }
    }
    // With the uid cleared, commitTitle, commitNotes and startupClicked all return early, so
    // nothing is written for a missing group.
    m_groupUid = found ? uid : QString();
    m_notesEdited = false;
    m_notSelected->setVisible(!found);
    m_fields->setVisible(found);
    m_deleteGroup->setVisible(found);

    if (found) {
        // m_shownTitle is the baseline that commitTitle compares the line edit against to decide
        // whether the user renamed the group.
        m_shownTitle = shownText(group.title);
        // Setting the text only when it differs leaves the cursor and undo history alone when the
        // same group is refreshed again.
        if (m_title->text() != m_shownTitle) {
            m_title->setText(m_shownTitle);
            m_title->setCursorPosition(0);
        }
        const QString notes = shownText(group.notes);
        if (m_notes->toPlainText() != notes)
            m_notes->setPlainText(notes);
        QString startup;
        try {
            startup = m_session.startupGroup();
        } catch (const DbError&) {
            // An unreadable setting shows the box unchecked.
        }
        changing_but_not_clicking_chb_startupGroup = true;
        m_startup->setChecked(startup == uid);
        changing_but_not_clicking_chb_startupGroup = false;
    } else {
        m_shownTitle.clear();
        m_title->clear();
        m_notes->clear();
    }

    // Fields and the New Group button need an open file that is not read-only; Delete Group also
    // needs a group to be found.
    const bool writable = open && !m_session.isReadOnly();
    m_title->setEnabled(writable);
    m_notes->setEnabled(writable);
    m_startup->setEnabled(writable);
    m_newGroup->setEnabled(writable);
    m_deleteGroup->setEnabled(writable && found);
    m_refreshing = false;
}

void GroupPropertiesPage::commitEdits()
{
    // Title first, then notes; each checks its own guards, so either may store nothing.
    commitTitle();
    commitNotes();
}

void GroupPropertiesPage::commitTitle()
{
    // No write happens during a refresh, with no group shown, or with no writable file.
    if (m_refreshing || m_groupUid.isEmpty() || !m_session.isOpen() || m_session.isReadOnly())
        return;
    const QString text = m_title->text();
    if (text == m_shownTitle)
        return;
    // Taken as shown first: the rename's own refresh must not store it again.
    m_shownTitle = text;
    m_session.renameGroup(m_groupUid, text);
}

void GroupPropertiesPage::commitNotes()
{
    if (m_refreshing || m_groupUid.isEmpty() || !m_notesEdited || !m_session.isOpen() || m_session.isReadOnly())
        return;
    // The flag is cleared before the store, so the refresh that setGroupNotes may trigger calls
    // commitNotes again and finds nothing to write.
    m_notesEdited = false;
    m_session.setGroupNotes(m_groupUid, m_notes->toPlainText());
}

void GroupPropertiesPage::startupClicked(bool checked)
{
    if (changing_but_not_clicking_chb_startupGroup || m_refreshing || m_groupUid.isEmpty())
        return;
    // Unchecking passes an empty uid, which clears the start-up group rather than naming another.
    m_session.setStartupGroup(checked ? m_groupUid : QString());
}

bool GroupPropertiesPage::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only watches; it passes the event on through the base class, so the notes editor
    // still gets its focus-out.
    if (watched == m_notes && event->type() == QEvent::FocusOut)
        commitNotes();
    return QWidget::eventFilter(watched, event);
}

}  // namespace brevann
