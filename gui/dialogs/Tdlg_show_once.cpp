/*
 * Lays out the show-once notice: a wrapped plain-text label over a fixed-height footer holding the
 * information picture, the check box and OK. The constructor gives the window its design size.
 * Each time the dialog goes from hidden to shown, setVisible first calls fitToText. fitToText
 * measures the wrapped text at the current width and fixes the window to the footer, the text and
 * extraHeight. So setText can be called at any time before the dialog is shown, and the window
 * still opens at the right size.
 */
#include "gui/dialogs/Tdlg_show_once.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/FormState.h"

namespace brevann {

namespace {

// Starting size; fitToText keeps this width and works out the height again.
constexpr int designWidth = 539;
constexpr int designHeight = 244;
constexpr int pictureSize = 49;
// Floors that fitToText never goes below.
constexpr int leastWidth = 160;
constexpr int leastHeight = 120;

QFont noticeFont()
{
    QFont font;
    // Tahoma is rare on Linux; similar sans-serif faces stand in for it.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Sans Serif")});
    font.setPixelSize(18);
    return font;
}

}  // namespace

Tdlg_show_once::Tdlg_show_once(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Show once"));
    setSizeGripEnabled(false);
    setMinimumSize(leastWidth, leastHeight);

    m_contents = new QLabel(this);
    m_contents->setObjectName(QStringLiteral("lbl_contents"));
    m_contents->setWordWrap(true);
    // Plain text, so any markup characters in a notice are shown as written.
    m_contents->setTextFormat(Qt::PlainText);
    m_contents->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contents->setFont(noticeFont());

    m_footer = new QWidget(this);
    m_footer->setObjectName(QStringLiteral("pn_footer"));
    m_footer->setFixedHeight(footerHeight);

    m_picture = new QLabel(m_footer);
    m_picture->setObjectName(QStringLiteral("img_info"));
    m_picture->setFixedSize(pictureSize, pictureSize);
    // The style may hand back a pixmap of another size, so it is scaled to fit the 49-pixel box,
    // keeping its shape.
    m_picture->setPixmap(style()
                             ->standardIcon(QStyle::SP_MessageBoxInformation)
                             .pixmap(pictureSize, pictureSize)
                             .scaled(pictureSize, pictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    m_showOnce = new QCheckBox(QStringLiteral("Don't show this again"), m_footer);
    m_showOnce->setObjectName(QStringLiteral("chb_show_once"));
    // The one control whose state is kept, under the notice's name.
    setPersistTag(m_showOnce);

    m_ok = new QPushButton(QStringLiteral("OK"), m_footer);
    m_ok->setObjectName(QStringLiteral("b_ok"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* footerLayout = new QHBoxLayout(m_footer);
    // The style's own margins round the text and the footer.
    const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    footerLayout->setContentsMargins(margin, margin, margin, margin);
    footerLayout->addWidget(m_picture, 0, Qt::AlignLeft | Qt::AlignVCenter);
    footerLayout->addStretch(1);
    footerLayout->addWidget(m_showOnce, 0, Qt::AlignBottom);
    footerLayout->addWidget(m_ok, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    // No outer margin, so the footer reaches the window edges; the text area adds its own margin
    // instead.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* textArea = new QVBoxLayout;
    textArea->setContentsMargins(margin, margin, margin, margin);
    textArea->addWidget(m_contents);
    layout->addLayout(textArea);
    // The stretch between the text and the footer keeps the footer at the bottom.
    layout->addStretch(1);
    layout->addWidget(m_footer);

    resize(designWidth, designHeight);
}

void Tdlg_show_once::setText(const QString& text)
{
    m_contents->setText(text);
}

void Tdlg_show_once::setVisible(bool visible)
{
    // Only a change from hidden to shown refits, and it happens before QDialog::setVisible, so the
    // dialog is placed with its final size; calling show() again on an open dialog leaves its size
    // alone.
    if (visible && !isVisible())
        fitToText();
    QDialog::setVisible(visible);
}

void Tdlg_show_once::fitToText()
{
    const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    // The wrapping width is the window width minus both margins; for example, 539 wide with a
    // 9-pixel margin gives 521. The floor of 1 keeps it positive.
    const int textWidth = qMax(1, width() - 2 * margin);
    // A negative result from heightForWidth is clamped to 0.
    const int textHeight = qMax(0, m_contents->heightForWidth(textWidth));
    // For example, text 100 high gives 85 + 100 + 60 = 245; text 0 high gives 145, which is still
    // above the 120 floor.
    m_contents->setFixedHeight(textHeight);
    // A fixed border: the window manager offers no resizing.
    setFixedSize(qMax(width(), leastWidth), qMax(leastHeight, footerHeight + textHeight + extraHeight));
}

}  // namespace brevann
