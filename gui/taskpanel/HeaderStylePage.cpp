/*
 * Implements the header style task-panel page: a spin box for the chosen style number, a list that
 * draws each header template as a live preview, and a dialog for editing the template list. The
 * number and the list are kept in step. A row change sets the number, and a number change selects
 * the row under a signal blocker and then emits styleNumberChanged. The page does not own the
 * HeaderStyles; it reads them through the pointer given to setTemplates. Manage edits a copy in
 * TemplateEditorDialog and writes it back only on OK. Restore calls restoreDefaults and reports
 * failure through errorOccurred.
 */
#include "gui/taskpanel/HeaderStylePage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

#include "document/HeaderDocument.h"
#include "export/header/HeaderStyles.h"
#include "gui/FormState.h"
#include "gui/widgets/CardHeader.h"
#include "gui/widgets/ColorBox.h"
#include "settings/HeaderChoice.h"

namespace brevann {

namespace {

const QString kSampleTitle = QStringLiteral("Card title");

// Paints each list item as a small caption (number and name) over the header
// band the template gives, so the list shows the looks themselves.
class TemplatePreviewDelegate : public QStyledItemDelegate {
public:
    TemplatePreviewDelegate(std::function<const HeaderStyles*()> templates, QObject* parent)
        : QStyledItemDelegate(parent), templates_(std::move(templates))
    {
    }

    // The style draws only the item background and selection; the text and icon are cleared,
    // because the caption and the band are painted here by hand.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QWidget* widget = o.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        o.text.clear();
        o.icon = QIcon();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, widget);

        // The callback is asked on each paint, so the delegate always draws from whatever list it
        // currently points at.
        const HeaderStyles* list = templates_();
        const int row = index.row();
        // A row with no template, or no list at all, is drawn with a default HeaderStyle.
        const HeaderStyle& look = list && list->isValidNumber(row) ? list->at(row) : HeaderStyle{};
        // Content is inset by kMargin on every side; a 200-pixel-wide item leaves 190 pixels for
        // caption and band.
        const QRect r = option.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);

        painter->save();
        QFont small = option.font;
        small.setPointSizeF(small.pointSizeF() * 0.9);
        painter->setFont(small);
        const bool selected = option.state & QStyle::State_Selected;
        // Unselected captions use the placeholder colour, so they read as secondary to the band
        // below.
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        const int captionHeight = QFontMetrics(small).height();
        const QRect caption(r.left(), r.top(), r.width(), captionHeight);
        painter->drawText(caption, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(small).elidedText(captionText(row, look), Qt::ElideRight, caption.width()));
        painter->restore();

        QTextDocument document;
        HeaderDocument::prepare(document, kSampleTitle, look, option.direction, option.palette);
        const int band = CardHeader::bandHeight(document, look, r.width());
        // The band starts kCaptionGap pixels under the caption: with r.top() 5 and a 14-pixel
        // caption, the caption ends at 18 and the band begins at 21.
        const QRect bandRect(r.left(), caption.bottom() + 1 + kCaptionGap, r.width(), band);
        CardHeader::paintBand(*painter, bandRect, bandRect, document, look, option.palette);
        if (!look.hasBorder() && look.backColor == kNoColor) {
            // A template without band or border still needs an outline to
            // read as one item.
            painter->save();
            painter->setPen(QPen(option.palette.color(QPalette::Mid), 1, Qt::DotLine));
            painter->drawRect(bandRect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }

    // Must measure the same parts paint draws: 2*kMargin + caption height + kCaptionGap + band
    // height. A 14-pixel caption and a 30-pixel band give 10+14+2+30 = 56.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const HeaderStyles* list = templates_();
        const int row = index.row();
        const HeaderStyle& look = list && list->isValidNumber(row) ? list->at(row) : HeaderStyle{};
        QTextDocument document;
        HeaderDocument::prepare(document, kSampleTitle, look, option.direction, option.palette);
        // The sample is short: measured unwrapped, so the height does not
        // depend on a width the view has not decided yet.
        const int band = CardHeader::bandHeight(document, look, 10000);
        QFont small = option.font;
        small.setPointSizeF(small.pointSizeF() * 0.9);
        const int height = 2 * kMargin + QFontMetrics(small).height() + kCaptionGap + band;
        // The width 160 is only a hint; with ResizeMode Adjust the view lays items out again to
        // its own width.
        return {160, height};
    }

    // Row number, two spaces, then the name; row 3 named "Plain" gives "3  Plain". The same string
    // is the item text, and change() updates it after edits.
    static QString captionText(int row, const HeaderStyle& look)
    {
        return QStringLiteral("%1  %2").arg(row).arg(look.name);
    }

private:
    static constexpr int kMargin = 5;
    static constexpr int kCaptionGap = 2;
    std::function<const HeaderStyles*()> templates_;
};

// Rebuilds one item per template in list order; a null list leaves the view empty. The delegate,
// not the item text, decides what each item looks like.
void fillList(QListWidget* list, const HeaderStyles* templates)
{
    list->clear();
    if (!templates)
        return;
    for (int i = 0; i < templates->count(); ++i) {
        auto* item = new QListWidgetItem(TemplatePreviewDelegate::captionText(i, templates->at(i)));
        item->setToolTip(templates->at(i).name);
        list->addItem(item);
    }
}

// Template previews differ in height, so uniform item sizes are off and scrolling goes by pixel
// rather than by item.
QListWidget* makeTemplateList(std::function<const HeaderStyles*()> templates, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setItemDelegate(new TemplatePreviewDelegate(std::move(templates), list));
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setResizeMode(QListView::Adjust);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(false);
    return list;
}

// A colour button; with allowNone a check box "None" beside it switches the
// colour off and back to the last one chosen.
class ColorField : public QWidget {
public:
    // With allowNone, checking None sets kNoColor and disables the colour button; unchecking
    // brings back remembered_. loading_ stops setValue's own widget updates from reporting a
    // change.
    ColorField(bool allowNone, QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        box_ = new ColorBox(this);
        layout->addWidget(box_);
        if (allowNone) {
            none_ = new QCheckBox(QStringLiteral("None"), this);
            layout->addWidget(none_);
            QObject::connect(none_, &QCheckBox::toggled, this, [this](bool on) {
                if (loading_)
                    return;
                setValue(on ? kNoColor : remembered_);
                emitChange();
            });
        }
        layout->addStretch();
        QObject::connect(box_, &ColorBox::colorChanged, this, [this](int color) {
            if (loading_)
                return;
            setValue(color);
            emitChange();
        });
    }

    int value() const { return box_->color(); }
    // Only real colours are remembered. For example, choosing colour A, then None, then unchecking
    // None returns to A.
    void setValue(int value)
    {
        loading_ = true;
        if (value != kNoColor)
            remembered_ = value;
        box_->setColor(value);
        box_->setEnabled(!none_ || value != kNoColor);
        if (none_)
            none_->setChecked(value == kNoColor);
        loading_ = false;
    }

    // Called only for user changes, never while setValue is updating the widgets.
    std::function<void()> changed;

private:
    void emitChange()
    {
        if (changed)
            changed();
    }

    ColorBox* box_ = nullptr;
    QCheckBox* none_ = nullptr;
    // The colour None falls back to if no real colour has been set yet.
    int remembered_ = 0x00FFFFFF;
    bool loading_ = false;
};

// "Manage Header styles": edits a copy of the list; the page takes the copy
// when the dialog is accepted.
class TemplateEditorDialog : public QDialog {
public:
    // work_ is a copy, so Cancel leaves the page's templates untouched; current picks the row
    // shown first.
    TemplateEditorDialog(const HeaderStyles& templates, int current, QWidget* parent)
        : QDialog(parent), work_(templates)
    {
        setObjectName(QStringLiteral("dlg_headerStyles"));
        setWindowTitle(QStringLiteral("Header styles"));

        // Both the list delegate and the preview read work_, so edits show in both without any
        // copying.
        list_ = makeTemplateList([this] { return &work_; }, this);
        list_->setObjectName(QStringLiteral("lb_templates"));
        list_->setMinimumWidth(230);

        auto* add = new QPushButton(QStringLiteral("&Add"), this);
        add->setObjectName(QStringLiteral("b_add"));
        auto* duplicate = new QPushButton(QStringLiteral("&Duplicate"), this);
        duplicate->setObjectName(QStringLiteral("b_duplicate"));
        auto* remove = new QPushButton(QStringLiteral("&Remove"), this);
        remove->setObjectName(QStringLiteral("b_remove"));
        auto* up = new QToolButton(this);
        up->setArrowType(Qt::UpArrow);
        up->setToolTip(QStringLiteral("Move up"));
        auto* down = new QToolButton(this);
        down->setArrowType(Qt::DownArrow);
        down->setToolTip(QStringLiteral("Move down"));
        remove_ = remove;
        auto* listButtons = new QHBoxLayout;
        listButtons->addWidget(add);
        listButtons->addWidget(duplicate);
        listButtons->addWidget(remove);
        listButtons->addStretch();
        listButtons->addWidget(up);
        listButtons->addWidget(down);
        auto* left = new QVBoxLayout;
        left->addWidget(list_, 1);
        left->addLayout(listButtons);

        name_ = new QLineEdit(this);
        name_->setObjectName(QStringLiteral("ed_name"));
        family_ = new QFontComboBox(this);
        family_->setObjectName(QStringLiteral("cb_font"));
        size_ = new QSpinBox(this);
        size_->setObjectName(QStringLiteral("se_fontSize"));
        size_->setRange(HeaderStyle::kMinFontSize, HeaderStyle::kMaxFontSize);
        size_->setSuffix(QStringLiteral(" pt"));
        bold_ = new QCheckBox(QStringLiteral("&Bold"), this);
        italic_ = new QCheckBox(QStringLiteral("&Italic"), this);
        underline_ = new QCheckBox(QStringLiteral("&Underline"), this);
        auto* fontStyle = new QHBoxLayout;
        fontStyle->addWidget(bold_);
        fontStyle->addWidget(italic_);
        fontStyle->addWidget(underline_);
        fontStyle->addStretch();
        textColor_ = new ColorField(false, this);
        backColor_ = new ColorField(true, this);
        alignment_ = new QComboBox(this);
        alignment_->setObjectName(QStringLiteral("cb_alignment"));
        alignment_->addItems({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
        padding_ = new QSpinBox(this);
        padding_->setObjectName(QStringLiteral("se_padding"));
        padding_->setRange(0, HeaderStyle::kMaxPadding);
        padding_->setSuffix(QStringLiteral(" px"));
        borderWidth_ = new QSpinBox(this);
        borderWidth_->setObjectName(QStringLiteral("se_borderWidth"));
        borderWidth_->setRange(0, HeaderStyle::kMaxBorderWidth);
        borderWidth_->setSuffix(QStringLiteral(" px"));
        borderColor_ = new ColorField(true, this);

        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("&Name:"), name_);
        form->addRow(QStringLiteral("&Font:"), family_);
        form->addRow(QStringLiteral("&Size:"), size_);
        form->addRow(QString(), fontStyle);
        form->addRow(QStringLiteral("&Text colour:"), textColor_);
        form->addRow(QStringLiteral("Bac&kground:"), backColor_);
        form->addRow(QStringLiteral("A&lignment:"), alignment_);
        form->addRow(QStringLiteral("&Padding:"), padding_);
        form->addRow(QStringLiteral("Bottom b&order:"), borderWidth_);
        form->addRow(QStringLiteral("Border &colour:"), borderColor_);
        auto* fields = new QGroupBox(QStringLiteral("Template"), this);
        fields->setLayout(form);

        preview_ = new CardHeader(this);
        preview_->setObjectName(QStringLiteral("rv_headerPreview"));
        preview_->setTitle(kSampleTitle);
        preview_->setTemplates(&work_);
        auto* previewBox = new QGroupBox(QStringLiteral("Preview"), this);
        auto* previewLayout = new QVBoxLayout(previewBox);
        previewLayout->addWidget(preview_);

        auto* right = new QVBoxLayout;
        right->addWidget(fields);
        right->addWidget(previewBox);
        right->addStretch();

        auto* columns = new QHBoxLayout;
        columns->addLayout(left, 1);
        columns->addLayout(right, 1);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* main = new QVBoxLayout(this);
        main->addLayout(columns, 1);
        main->addWidget(buttons);

        // The list is filled before currentRowChanged is connected; the setCurrentRow call at the
        // end of the constructor then shows the first template through that connection.
        fillList(list_, &work_);
        connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { showTemplate(row); });
        connect(add, &QPushButton::clicked, this, [this] {
            HeaderStyle fresh;
            fresh.name = QStringLiteral("New template");
            insertTemplate(work_.count(), fresh);
        });
        connect(duplicate, &QPushButton::clicked, this, [this] {
            const int row = list_->currentRow();
            if (!work_.isValidNumber(row))
                return;
            HeaderStyle copy = work_.at(row);
            copy.name += QStringLiteral(" (copy)");
            insertTemplate(row + 1, copy);
        });
        connect(remove, &QPushButton::clicked, this, [this] {
            const int row = list_->currentRow();
            // The last remaining template cannot be removed, so the list never becomes empty;
            // showTemplate also disables the button in that case.
            if (!work_.isValidNumber(row) || work_.count() < 2)
                return;
            work_.remove(row);
            // The same row stays selected, or the new last row if the removed one was last:
            // removing row 4 of 5 selects row 3.
            refill(qMin(row, work_.count() - 1));
        });
        connect(up, &QToolButton::clicked, this, [this] { moveTemplate(-1); });
        connect(down, &QToolButton::clicked, this, [this] { moveTemplate(+1); });

        connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
            // A blank or all-space name is ignored and the old name kept; other names are stored
            // trimmed.
            change([&](HeaderStyle& s) { s.name = text.trimmed().isEmpty() ? s.name : text.trimmed(); });
        });
        connect(family_, &QFontComboBox::currentFontChanged, this,
                [this](const QFont& font) { change([&](HeaderStyle& s) { s.fontFamily = font.family(); }); });
        connect(size_, &QSpinBox::valueChanged, this,
                [this](int v) { change([&](HeaderStyle& s) { s.fontSize = v; }); });
        connect(bold_, &QCheckBox::toggled, this, [this](bool on) { change([&](HeaderStyle& s) { s.bold = on; }); });
        connect(italic_, &QCheckBox::toggled, this,
                [this](bool on) { change([&](HeaderStyle& s) { s.italic = on; }); });
        connect(underline_, &QCheckBox::toggled, this,
                [this](bool on) { change([&](HeaderStyle& s) { s.underline = on; }); });
        textColor_->changed = [this] { change([&](HeaderStyle& s) { s.textColor = textColor_->value(); }); };
        backColor_->changed = [this] { change([&](HeaderStyle& s) { s.backColor = backColor_->value(); }); };
        borderColor_->changed = [this] { change([&](HeaderStyle& s) { s.borderColor = borderColor_->value(); }); };
        connect(alignment_, &QComboBox::currentIndexChanged, this, [this](int i) {
            // The combo index is cast straight to the enum, so the item order Left, Center, Right
            // must match HeaderStyle::Alignment's values.
            change([&](HeaderStyle& s) { s.alignment = static_cast<HeaderStyle::Alignment>(i); });
        });
        connect(padding_, &QSpinBox::valueChanged, this,
                [this](int v) { change([&](HeaderStyle& s) { s.padding = v; }); });
        connect(borderWidth_, &QSpinBox::valueChanged, this,
                [this](int v) { change([&](HeaderStyle& s) { s.borderWidth = v; }); });

        // A current number outside the list opens the dialog on row 0.
        list_->setCurrentRow(work_.isValidNumber(current) ? current : 0);
        resize(720, 520);
    }

    const HeaderStyles& templates() const { return work_; }

private:
    // loading_ stops the field setters' change signals from writing back into the template through
    // change().
    void showTemplate(int row)
    {
        if (!work_.isValidNumber(row))
            return;
        loading_ = true;
        const HeaderStyle& s = work_.at(row);
        name_->setText(s.name);
        family_->setCurrentFont(s.font());
        size_->setValue(s.fontSize);
        bold_->setChecked(s.bold);
        italic_->setChecked(s.italic);
        underline_->setChecked(s.underline);
        textColor_->setValue(s.textColor);
        backColor_->setValue(s.backColor);
        alignment_->setCurrentIndex(static_cast<int>(s.alignment));
        padding_->setValue(s.padding);
        borderWidth_->setValue(s.borderWidth);
        borderColor_->setValue(s.borderColor);
        remove_->setEnabled(work_.count() > 1);
        loading_ = false;
        preview_->setStyleNumber(row);
    }

    // Applies edit to the template of the current row, then updates that item's caption and the
    // preview. Nothing happens while fields are loading or when no row is current.
    void change(const std::function<void(HeaderStyle&)>& edit)
    {
        const int row = list_->currentRow();
        if (loading_ || !work_.isValidNumber(row))
            return;
        edit(work_.edit(row));
        if (QListWidgetItem* item = list_->item(row))
            item->setText(TemplatePreviewDelegate::captionText(row, work_.at(row)));
        // The item's height follows the template; the view measures it again.
        list_->doItemsLayout();
        list_->viewport()->update();
        preview_->updateHeader();
    }

    void insertTemplate(int row, const HeaderStyle& style)
    {
        work_.insert(row, style);
        refill(row);
    }

    // step is -1 or +1; moving the first row up or the last row down fails the range check and
    // does nothing.
    void moveTemplate(int step)
    {
        const int row = list_->currentRow();
        const int to = row + step;
        if (!work_.isValidNumber(row) || !work_.isValidNumber(to))
            return;
        work_.move(row, to);
        refill(to);
    }

    // fillList clears the view, so the row is selected again and its fields reloaded from work_.
    void refill(int row)
    {
        fillList(list_, &work_);
        list_->setCurrentRow(row);
        showTemplate(row);
    }

    HeaderStyles work_;
    QListWidget* list_ = nullptr;
    QPushButton* remove_ = nullptr;
    QLineEdit* name_ = nullptr;
    QFontComboBox* family_ = nullptr;
    QSpinBox* size_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QCheckBox* italic_ = nullptr;
    QCheckBox* underline_ = nullptr;
    ColorField* textColor_ = nullptr;
    ColorField* backColor_ = nullptr;
    QComboBox* alignment_ = nullptr;
    QSpinBox* padding_ = nullptr;
    QSpinBox* borderWidth_ = nullptr;
    ColorField* borderColor_ = nullptr;
    CardHeader* preview_ = nullptr;
    bool loading_ = false;
};

}  // namespace

HeaderStylePage::HeaderStylePage(HeaderStyles* templates, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pg_headerStyle"));
    setWindowTitle(caption());

    // The lambda reads templates_ each time it is called, so a later setTemplates changes what the
    // previews draw.
    list_ = makeTemplateList([this] { return static_cast<const HeaderStyles*>(templates_); }, this);
    list_->setObjectName(QStringLiteral("lb_headerStyles"));

    number_ = new QSpinBox(this);
    number_->setObjectName(QString::fromLatin1(HeaderChoice::kKey));
    // The range does not follow the template count; a number with no template clears the list
    // selection through selectNumber.
    number_->setRange(0, 1000);
    // A user setting, not window state: the window's settings keep it
    // through HeaderChoice, where brevann-cli reads it too.
    auto* numberLabel = new QLabel(QStringLiteral("Header &style number:"), this);
    numberLabel->setBuddy(number_);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(numberLabel);
    numberRow->addWidget(number_);
    numberRow->addStretch();

    manage_ = new QPushButton(QStringLiteral("Manage Header styles ..."), this);
    manage_->setObjectName(QStringLiteral("b_manageHeaderStyles"));
    restore_ = new QPushButton(QStringLiteral("Restore default header styles"), this);
    restore_->setObjectName(QStringLiteral("b_restoreHeaderStyles"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(numberRow);
    layout->addWidget(list_, 1);
    layout->addWidget(manage_);
    layout->addWidget(restore_);

    // The spin box holds the chosen number: every change selects the matching row and is
    // announced.
    connect(number_, &QSpinBox::valueChanged, this, [this](int value) {
        selectNumber(value);
        emit styleNumberChanged(value);
    });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1, from a cleared selection, leaves the number as it is.
        if (row >= 0)
            number_->setValue(row);
    });
    // A click on the item already chosen still applies it (the header may
    // have fallen back to 0 in the meantime).
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = list_->row(item);
        if (row < 0)
            return;
        // Setting the spin box to its current value emits no valueChanged, so the signal is sent
        // directly.
        if (number_->value() == row)
            emit styleNumberChanged(row);
        else
            number_->setValue(row);
    });
    connect(manage_, &QPushButton::clicked, this, &HeaderStylePage::manageTemplates);
    connect(restore_, &QPushButton::clicked, this, [this] { restoreDefaultTemplates(); });
    setTemplates(templates);
}

QString HeaderStylePage::caption()
{
    return QStringLiteral("Header style");
}

void HeaderStylePage::setTemplates(HeaderStyles* templates)
{
    templates_ = templates;
    reloadList();
}

int HeaderStylePage::styleNumber() const
{
    return number_->value();
}

void HeaderStylePage::setStyleNumber(int number)
{
    number_->setValue(number);
}

// Nothing changes on Cancel. On OK the edited copy replaces the list, the page is marked modified,
// the list is rebuilt, and modified and then templatesChanged are emitted.
void HeaderStylePage::manageTemplates()
{
    if (!templates_)
        return;
    TemplateEditorDialog dialog(*templates_, number_->value(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    *templates_ = dialog.templates();
    modified_ = true;
    reloadList();
    emit modified();
    emit templatesChanged();
}

// The list is reloaded and templatesChanged emitted whether or not restoring succeeds. On failure
// the reason goes to *error when given, and always to errorOccurred.
bool HeaderStylePage::restoreDefaultTemplates(QString* error)
{
    if (!templates_)
        return false;
    QString why;
    const bool ok = templates_->restoreDefaults(&why);
    reloadList();
    emit templatesChanged();
    if (!ok) {
        if (error)
            *error = why;
        emit errorOccurred(why);
    }
    return ok;
}

void HeaderStylePage::reloadList()
{
    // Blocked so that rebuilding the items does not reach the row-change handler and overwrite the
    // chosen number.
    const QSignalBlocker block(list_);
    fillList(list_, templates_);
    selectNumber(number_->value());
}

// Selects the number's row without feeding back into the spin box; a number with no template, or
// no list, leaves nothing selected.
void HeaderStylePage::selectNumber(int number)
{
    const QSignalBlocker block(list_);
    if (templates_ && templates_->isValidNumber(number)) {
        list_->setCurrentRow(number);
        list_->scrollToItem(list_->item(number));
    } else {
        list_->setCurrentRow(-1);
        list_->clearSelection();
    }
}

}  // namespace brevann
