// The card icons and the "Card icons" page of the task panel.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "gui/taskpanel/CardIconsPage.h"
#include "gui/widgets/CardIcons.h"

using namespace brevann;

namespace {

// Converting to ARGB32 first makes pixmaps from different sources comparable byte for byte. ARGB32
// rows are already 4-byte aligned, so the buffer holds no padding that could differ.
QByteArray pixelBytes(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

struct AlphaCounts {
    int opaque = 0;
    int clear = 0;
};

// Only alpha 255 counts as opaque and only alpha 0 as clear; anti-aliased edge pixels fall into
// neither count.
AlphaCounts countAlpha(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    AlphaCounts counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            counts.opaque += alpha == 255;
            counts.clear += alpha == 0;
        }
    return counts;
}

// Each of the 316 numbers is drawn at both stored sizes.
TEST(CardIcons, EveryNumberDrawsAVisibleIconOnATransparentGround)
{
    ASSERT_EQ(cardIconCount(), 316);
    for (int n = 0; n < cardIconCount(); ++n) {
        SCOPED_TRACE(n);
        for (int size : {16, 32}) {
            const QPixmap pixmap = cardIconPixmap(n, size);
            ASSERT_FALSE(pixmap.isNull());
            EXPECT_EQ(pixmap.size(), QSize(size, size));
            const AlphaCounts counts = countAlpha(pixmap);
            // A real picture covers a fair part of the square and leaves
            // some of it see-through.
            EXPECT_GT(counts.opaque, size * size / 8);
            // For example, at 16 pixels more than 16*16/8 = 32 pixels must be opaque, and at 32
            // more than 128, while at least one pixel stays fully clear.
            EXPECT_GT(counts.clear, 0);
        }
        const QIcon icon = cardIcon(n);
        ASSERT_FALSE(icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(16, 16)));
        EXPECT_TRUE(sizes.contains(QSize(32, 32)));
        // cardIconPixmap with no size gives the same bytes as the icon's 16-pixel entry, so the
        // icon is built from those pixmaps.
        EXPECT_EQ(pixelBytes(icon.pixmap(QSize(16, 16))), pixelBytes(cardIconPixmap(n)));
    }
}

TEST(CardIcons, IconsUseTheLargePictureOnDenseScreensAndGreyWhenDisabled)
{
    for (int n : {0, 123, 315}) {
        SCOPED_TRACE(n);
        const QIcon icon = cardIcon(n);
        // At device pixel ratio 2, a 16x16 request needs 32x32 physical pixels, so the icon must
        // hand back the 32 picture while still reporting 16x16 logical size.
        const QPixmap dense = icon.pixmap(QSize(16, 16), 2.0);
        EXPECT_EQ(dense.deviceIndependentSize(), QSizeF(16, 16));
        EXPECT_EQ(pixelBytes(dense), pixelBytes(cardIconPixmap(n, 32)));

        // The disabled mode must differ from the plain pixmap, which shows that the icon greys it
        // rather than reusing it.
        const QPixmap disabled = icon.pixmap(QSize(16, 16), QIcon::Disabled);
        ASSERT_EQ(disabled.size(), QSize(16, 16));
        EXPECT_NE(pixelBytes(disabled), pixelBytes(cardIconPixmap(n)));
    }
}

// Uniqueness is checked separately at each size, since a 16 and a 32 picture can never be
// byte-equal anyway.
TEST(CardIcons, NoTwoNumbersLookAlike)
{
    for (int size : {16, 32}) {
        QSet<QByteArray> seen;
        for (int n = 0; n < cardIconCount(); ++n) {
            const QByteArray bytes = pixelBytes(cardIconPixmap(n, size));
            EXPECT_FALSE(seen.contains(bytes)) << "icon " << n << " at " << size;
            seen.insert(bytes);
        }
    }
}

// Drawing twice must give identical bytes. Size 24 is included even though the icon stores only 16
// and 32.
TEST(CardIcons, ANumberAlwaysDrawsTheSamePicture)
{
    for (int n : {0, 1, 157, 315}) {
        for (int size : {16, 24, 32}) {
            EXPECT_EQ(pixelBytes(cardIconPixmap(n, size)), pixelBytes(cardIconPixmap(n, size)));
        }
    }
}

// Valid numbers run from 0 to 315; both ends of the int range are tried as well.
TEST(CardIcons, NumbersOutsideTheListHaveNoIcon)
{
    for (int n : {-1, 316, 317, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(cardIcon(n).isNull());
        EXPECT_TRUE(cardIconPixmap(n).isNull());
    }
    // A size of zero, a negative size or an absurdly large size all give a null pixmap instead of
    // an attempt to draw.
    EXPECT_TRUE(cardIconPixmap(0, 0).isNull());
    EXPECT_TRUE(cardIconPixmap(0, -16).isNull());
    EXPECT_TRUE(cardIconPixmap(0, INT_MAX).isNull());
}

class CardIconsPageTest : public ::testing::Test {
protected:
    // The page is sized and shown so the list lays out its items; visualItemRect in doubleClickRow
    // depends on that layout.
    void SetUp() override
    {
        page.resize(260, 360);
        page.show();
        list = page.findChild<QListWidget*>("lv_cardIcons");
        setButton = page.findChild<QPushButton*>("b_setIcon");
        resetButton = page.findChild<QPushButton*>("b_resetIcon");
        checkBox = page.findChild<QCheckBox*>("chb_showCardIcons");
        // Failing here stops the test before any null child is used.
        ASSERT_TRUE(list && setButton && resetButton && checkBox);
        // Every number the page asks for is recorded in order, so each test can compare the full
        // sequence.
        QObject::connect(&page, &CardIconsPage::setIconRequested, [this](int number) { requested.push_back(number); });
        QApplication::processEvents();
    }

    // Events go straight to the list's viewport, which receives the list's mouse input. On a
    // release the button state is NoButton, because no button is held any more.
    void mouse(QEvent::Type type, const QPoint& at)
    {
        QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &event);
    }

    // The row is scrolled into view first; without that, row 315 would lie outside the viewport
    // and the clicks would miss it. The four events follow the order of a real double click.
    void doubleClickRow(int row)
    {
        list->scrollToItem(list->item(row));
        const QPoint at = list->visualItemRect(list->item(row)).center();
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
        mouse(QEvent::MouseButtonDblClick, at);
        mouse(QEvent::MouseButtonRelease, at);
    }

    CardIconsPage page;
    QListWidget* list = nullptr;
    QPushButton* setButton = nullptr;
    QPushButton* resetButton = nullptr;
    QCheckBox* checkBox = nullptr;
    std::vector<int> requested;
};

// The item captions count from one, while rows count from zero: row 0 reads "1" and row 315 reads
// "316".
TEST_F(CardIconsPageTest, ListsEveryIconCaptionedFromOne)
{
    EXPECT_EQ(page.objectName(), "pg_cardIcons");
    EXPECT_EQ(setButton->text(), "Set  icon");
    EXPECT_EQ(resetButton->text(), "Reset  icon");
    EXPECT_EQ(checkBox->text(), "Show card Icons");
    ASSERT_EQ(list->count(), 316);
    EXPECT_EQ(list->item(0)->text(), "1");
    EXPECT_EQ(list->item(315)->text(), "316");
    EXPECT_EQ(pixelBytes(list->item(315)->icon().pixmap(16, 16)), pixelBytes(cardIconPixmap(315)));
}

// Set icon stays disabled until a row is current. It sends the row index (41), not the caption
// ("42"), and Reset sends -1.
TEST_F(CardIconsPageTest, SetIconNeedsAChosenIconAndSendsItsPosition)
{
    EXPECT_FALSE(setButton->isEnabled());
    list->setCurrentRow(41);
    ASSERT_TRUE(setButton->isEnabled());
    setButton->click();
    resetButton->click();
    EXPECT_EQ(requested, (std::vector<int>{41, -1}));
}

// A double click sends the clicked row directly and also makes it current, which enables Set icon.
TEST_F(CardIconsPageTest, DoubleClickSendsTheIconClickedOn)
{
    doubleClickRow(4);
    doubleClickRow(315);
    EXPECT_EQ(requested, (std::vector<int>{4, 315}));
    EXPECT_TRUE(setButton->isEnabled());
}

// The check box follows the action's checked and enabled states, and a click on the box toggles
// the action once. After setShowIconsAction(nullptr) the link is cut, so later changes to the
// action leave the box alone.
TEST_F(CardIconsPageTest, CheckBoxMirrorsAndTogglesTheCommand)
{
    QAction action("Card Icons");
    action.setCheckable(true);
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    page.setShowIconsAction(&action);
    EXPECT_FALSE(checkBox->isChecked());

    action.setChecked(true);
    EXPECT_TRUE(checkBox->isChecked());

    checkBox->click();
    EXPECT_FALSE(action.isChecked());
    EXPECT_FALSE(checkBox->isChecked());
    EXPECT_EQ(triggered, 1);

    action.setEnabled(false);
    EXPECT_FALSE(checkBox->isEnabled());

    page.setShowIconsAction(nullptr);
    action.setEnabled(true);
    action.setChecked(true);
    EXPECT_FALSE(checkBox->isChecked());
}

TEST_F(CardIconsPageTest, ListShowsTheCardListBackground)
{
    const QColor dark(20, 30, 60);
    page.setListBackground(dark);
    // Clearing the selection keeps the highlight colour off the sampled pixels; the corners are
    // sampled one pixel in from each edge.
    list->clearSelection();
    const QImage shot = list->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 1), dark);
    EXPECT_EQ(shot.pixelColor(shot.width() - 2, shot.height() - 2), dark);
}

}  // namespace

// ------------------------------------------------------------- card list

#include <QStyledItemDelegate>

#include "gui/widgets/CardList.h"
#include "gui/widgets/CardListModel.h"
#include "support/SessionFixture.h"
#include "support/UserInput.h"

namespace {

// The delegate's own reading of a row, as it lays the row out to paint it.
class RowLayout : public QStyledItemDelegate {
public:
    // Builds the style option the way a QStyledItemDelegate does for painting and asks the list's
    // own style where the text rectangle starts. initStyleOption takes the decoration from the
    // model, so a row whose model gives no icon would get its text further left.
    int textLeft(const CardList& list, int row) const
    {
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.rect = list.visualRect(list.model()->index(row, 0));
        option.decorationSize = list.iconSize();
        option.features = QStyleOptionViewItem::HasDisplay;
        initStyleOption(&option, list.model()->index(row, 0));
        QStyle* style = list.style();
        return style->subElementRect(QStyle::SE_ItemViewItemText, &option, &list).left();
    }
};

using CardListLooks = test::SessionFixture;

// Only "Marked" carries an icon. With icons on, the two plain rows must still leave the same room,
// so all three titles start at one column.
TEST_F(CardListLooks, TitlesLineUpWithAndWithoutIcons)
{
    const QString file = newFile().titles({"Plain", "Marked", "Also plain"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    ASSERT_TRUE(session.goToCardByTitle("Marked"));
    // The icon goes on the card just reached by goToCardByTitle.
    session.setCardsIcon(5);
    CardList list(session);
    test::showAt(list, QSize(240, 200));
    ASSERT_EQ(list.model()->rowCount(), 3);
    const RowLayout layout;

    list.cardModel()->setShowIcons(false);
    const int bare = layout.textLeft(list, 0);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(layout.textLeft(list, row), bare) << "row " << row << ", icons off";

    list.cardModel()->setShowIcons(true);
    const int withIcons = layout.textLeft(list, 0);
    // The text must move right by at least the icon width once icons are on.
    EXPECT_GE(withIcons, bare + kListIconSize) << "room for the icon";
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(layout.textLeft(list, row), withIcons) << "row " << row << ", icons on";
}

}  // namespace
