/*
 * Shows a titled message card or a bottom action sheet over a dimmed window and reports the chosen
 * button by signal. The constructor builds the widgets once, and layoutForSize() only places them,
 * so it can run again when show() finds a window or when the sheet form is asked for. A press goes
 * through buttonAction(), which emits the answer and then calls hide(), and the alert deletes
 * itself when the card has faded. The hiding flag marks an alert as finished: further presses are
 * ignored, and the static helpers that look for open cards skip it.
 */
#include "QZ_CustomTitleAlertView.h"

#include "QZ_CardAnimation.h"
#include "QZ_CustomBasePopView.h"
#include "QZ_KeyWindow.h"
#include "QZ_ViewStyle.h"
#include "RVZPromptView.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cfloat>

namespace {
const QColor kSeparatorGrey = QColor::fromRgbF(0.85f, 0.85f, 0.85f);
const QColor kButtonBlue = QColor::fromRgbF(0, 0.5f, 1);

QWidget *separator(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, kSeparatorGrey);
    line->setPalette(palette);
    return line;
}

// Shrinks a one-line label's font until its text fits the label's width.
void shrinkFontToFit(QLabel *label)
{
    QFont font = label->font();
    // Goes down one pixel at a time and stops at 8, even if the text is still too wide. A font
    // sized in points reports a pixel size of -1 and is left as it is.
    while (font.pixelSize() > 8 && QFontMetricsF(font).horizontalAdvance(label->text()) > label->width())
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
}
} // namespace

QZ_CustomTitleAlertView::QZ_CustomTitleAlertView(const QString &title, const QString &message,
                                                 const QString &cancelButtonTitle,
                                                 const QStringList &otherButtonTitles, QWidget *parent)
    : QWidget(parent), mTitle(title), mMessage(message)
{
    setObjectName(QStringLiteral("QZ_CustomTitleAlertView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_CustomTitleAlertView { background-color: rgba(0, 0, 0, 35%); }"));

    mContentView_ = new QWidget(this);
    mContentView_->setObjectName(QStringLiteral("mContentView"));
    mContentView_->setAttribute(Qt::WA_StyledBackground);
    mContentView_->setStyleSheet(QStringLiteral("#mContentView { background: white; border-radius: 12px; }"));

    if (!mTitle.isEmpty()) {
        mTitleLabel = new QLabel(mTitle, mContentView_);
        mTitleLabel->setObjectName(QStringLiteral("titleLabel"));
        mTitleLabel->setFont(QZ_ViewStyle::boldSystemFont(16));
        mTitleLabel->setAlignment(Qt::AlignCenter);
        mTitleLabel->setStyleSheet(QStringLiteral("color: black;"));
    }
    mMessageLabel = new QLabel(mMessage, mContentView_);
    mMessageLabel->setObjectName(QStringLiteral("messageLabel"));
    mMessageLabel->setFont(QZ_ViewStyle::systemFont(13));
    mMessageLabel->setAlignment(Qt::AlignCenter);
    mMessageLabel->setWordWrap(true);
    mMessageLabel->setStyleSheet(QStringLiteral("color: black;"));
    mLine = separator(mContentView_);

    // The cancel button is added even with an empty title, so it is always index 0. Empty other
    // titles are dropped before numbering: "A", "", "B" gives 1 for A and 2 for B.
    QStringList titles{cancelButtonTitle};
    for (const QString &other : otherButtonTitles)
        if (!other.isEmpty())
            titles.append(other);
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new QPushButton(titles.at(i), mContentView_);
        button->setObjectName(i == 0 ? QStringLiteral("cancelButton") : QStringLiteral("otherButton%1").arg(i));
        button->setFlat(true);
        button->setFont(QZ_ViewStyle::boldSystemFont(16));
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                                  .arg(kButtonBlue.name()));
        connect(button, &QPushButton::clicked, this, [this, i] { buttonAction(i); });
        mButtons.append(button);
        // Separator i - 1 belongs to button i, so there is one fewer separator than buttons. Both
        // layouts rely on this pairing.
        if (i > 0)
            mButtonSeparators.append(separator(mContentView_));
    }
    layoutForSize(parent ? parent->size() : QZ_KeyWindow::screenSize());
}

void QZ_CustomTitleAlertView::layoutForSize(const QSize &screen)
{
    resize(screen);
    // The sheet form needs both title and message to be empty; otherwise the flag has no effect
    // and the normal card is laid out.
    if (mChoicesOnly && !mTitleLabel && mMessage.isEmpty()) {
        layoutAsSheet(screen);
        return;
    }
    const int cardWidth = screen.width() - 50;
    int y = 25;
    if (mTitleLabel) {
        mTitleLabel->setGeometry(10, 20, cardWidth - 20, 20);
        shrinkFontToFit(mTitleLabel);
        y = 45;
    }
    int labelHeight = 20;
    if (!mMessage.isEmpty()) {
        // The measuring width equals the label's width, so the text wraps in the same places, and
        // the huge height lets it take as many lines as it needs.
        const QRectF measured = QFontMetricsF(mMessageLabel->font())
                                    .boundingRect(QRectF(0, 0, cardWidth - 20, FLT_MAX), Qt::TextWordWrap, mMessage);
        if (measured.height() > 20)
            labelHeight = qCeil(measured.height());
    }
    mMessageLabel->setGeometry(10, y, cardWidth - 20, labelHeight);

    // An empty message leaves its empty 20-point label in place; the line sits right under it.
    const int lineY = mMessage.isEmpty() ? y + 20 : y + labelHeight + 20;
    mLine->setGeometry(0, lineY, cardWidth, 1);
    const int count = int(mButtons.size());
    int cardHeight = lineY + kButtonRowHeight;
    // As on a phone: one or two buttons share a row when their titles fit it; three or more stand.
    if (count <= 2 && titlesFitColumns(cardWidth / qMax(1, count))) {
        int x = 0;
        for (int i = 0; i < count; ++i) {
            // The last button ends at the card's edge, so integer division leaves no gap: a card
            // 325 wide splits into 0 to 162 and 162 to 325.
            const int right = (i + 1 == count) ? cardWidth : cardWidth * (i + 1) / count;
            mButtons.at(i)->setGeometry(x, lineY, right - x, kButtonRowHeight);
            if (i > 0)
                mButtonSeparators.at(i - 1)->setGeometry(x, lineY, 1, kButtonRowHeight);
            x = right;
        }
    } else {
        // One under another, the cancel button last.
        int rowY = lineY;
        // The remainder brings index 0 round to the end: three buttons are placed in the order 1,
        // 2, 0, and a single one as 0.
        for (int i = 1; i <= count; ++i) {
            mButtons.at(i % count)->setGeometry(0, rowY, cardWidth, kButtonRowHeight);
            if (i < count)
                mButtonSeparators.at(i - 1)->setGeometry(0, rowY + kButtonRowHeight, cardWidth, 1);
            rowY += kButtonRowHeight;
        }
        // The one-row height set above no longer holds; three stacked buttons end 150 below the
        // line.
        cardHeight = rowY;
    }
    mContentView_->setGeometry(25, (screen.height() - cardHeight) / 2, cardWidth, cardHeight);
}

// Stacks the choices from the top of the card and puts the cancel button below a gap. With two
// choices the rows start at 0 and 56 and the cancel button at 120, so the sheet is 176 high; on a
// screen 800 high its top is at 616.
void QZ_CustomTitleAlertView::layoutAsSheet(const QSize &screen)
{
    constexpr int kCancelGap = 8;
    constexpr int kRadius = 12;
    mMessageLabel->hide();
    mLine->hide();
    // The buttons paint their own white, so the card must be clear for the gap above the cancel
    // button to show the dimmed screen.
    mContentView_->setStyleSheet(QStringLiteral("#mContentView { background: transparent; }"));
    const int cardWidth = screen.width() - 2 * kSheetMargin;
    const int count = int(mButtons.size());
    // Each button is its own piece of card: the first choice rounds the card's top, the last its
    // foot, and the cancel button is a card of its own.
    const auto look = [](QPushButton *button, bool top, bool foot, bool bold) {
        button->setFont(bold ? QZ_ViewStyle::boldSystemFont(18) : QZ_ViewStyle::systemFont(18));
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: white;"
                                             " border-top-left-radius: %2px; border-top-right-radius: %2px;"
                                             " border-bottom-left-radius: %3px; border-bottom-right-radius: %3px; }"
                                             "QPushButton:pressed { background: #e5e5e5; }")
                                  .arg(kButtonBlue.name())
                                  .arg(top ? kRadius : 0)
                                  .arg(foot ? kRadius : 0));
    };
    int y = 0;
    for (int i = 1; i < count; ++i) {
        look(mButtons.at(i), i == 1, i + 1 == count, false);
        mButtons.at(i)->setGeometry(0, y, cardWidth, kSheetRowHeight);
        y += kSheetRowHeight;
        QWidget *line = mButtonSeparators.at(i - 1);
        // The last choice has the gap under it, not another choice, so its line is hidden.
        line->setVisible(i + 1 < count);
        line->setGeometry(0, y, cardWidth, 1);
        // The next button was created after this line and is painted opaque white, so without
        // raising the line it would be covered.
        line->raise();
    }
    if (count > 1)
        y += kCancelGap;
    look(mButtons.at(0), true, true, true);
    mButtons.at(0)->setGeometry(0, y, cardWidth, kSheetRowHeight);
    const int sheetHeight = y + kSheetRowHeight;
    mContentView_->setGeometry(kSheetMargin, screen.height() - kSheetMargin - sheetHeight, cardWidth, sheetHeight);
}

bool QZ_CustomTitleAlertView::titlesFitColumns(int columnWidth) const
{
    return std::all_of(mButtons.cbegin(), mButtons.cend(), [columnWidth](const QPushButton *button) {
        // Each title needs its own width plus 12: in a column 175 wide, a title may take up to
        // 163.
        return QFontMetricsF(button->font()).horizontalAdvance(button->text()) + 2 * kButtonTextMargin <= columnWidth;
    });
}

QList<QRect> QZ_CustomTitleAlertView::openCardsOver(const QWidget *widget)
{
    QList<QRect> cards;
    const QWidget *window = widget ? widget->window() : nullptr;
    if (!window)
        return cards;
    for (const QZ_CustomTitleAlertView *alert : window->findChildren<QZ_CustomTitleAlertView *>()) {
        // A card that is shrinking away no longer counts as an obstacle, although its alert is
        // still visible.
        if (alert->isVisible() && !alert->mHiding) {
            // A card popping in starts at a hundredth of its size, so its current geometry would
            // tell callers that almost nothing is in the way.
            const QRect card = QZ_CardAnimation::restingGeometry(alert->mContentView_);
            // The card's rectangle is in its alert's coordinates; going through the shared window
            // turns it into the widget's own.
            cards << QRect(widget->mapFrom(window, alert->mapTo(window, card.topLeft())), card.size());
        }
    }
    for (const QZ_CustomBasePopView *pop : window->findChildren<QZ_CustomBasePopView *>()) {
        if (pop->isVisible() && !pop->isFading()) {
            const QRect card = QZ_CardAnimation::restingGeometry(pop->mTopView());
            cards << QRect(widget->mapFrom(window, pop->mapTo(window, card.topLeft())), card.size());
        }
    }
    return cards;
}

void QZ_CustomTitleAlertView::stackUnderOpenAlerts(QWidget *view)
{
    QWidget *parent = view->parentWidget();
    if (!parent)
        return;
    // Raising only reorders siblings, so only direct children of the same parent matter. The list
    // follows the present stacking, so raising in turn keeps the alerts' order among themselves.
    for (QZ_CustomTitleAlertView *alert : parent->findChildren<QZ_CustomTitleAlertView *>(Qt::FindDirectChildrenOnly)) {
        if (alert->isVisible() && !alert->mHiding)
            alert->raise();
    }
}

// QWidget::show() is not virtual, so calling it through a QWidget pointer would skip the search
// for a window and the pop-in.
void QZ_CustomTitleAlertView::show()
{
    if (!parentWidget()) {
        QWidget *window = QZ_KeyWindow::window();
        if (!window) {
            qWarning().noquote() << "alert without a window:" << mTitle << mMessage;
            deleteLater();
            return;
        }
        setParent(window);
        // The first layout used a size taken before the parent was known, and the alert must cover
        // this window exactly.
        layoutForSize(window->size());
    }
    QWidget::show();
    raise();
    // A toast already showing moves clear of the new card instead of hiding its text.
    RVZPromptView::keepClearOfOpenCards(window());
    QZ_CardAnimation::popIn(mContentView_);
}

void QZ_CustomTitleAlertView::hide()
{
    if (mHiding)
        return;
    mHiding = true;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QZ_CardAnimation::shrinkAway(mContentView_, [this] {
        // The qualified call matters: the class's own hide() would return at the mHiding check and
        // leave the alert on screen.
        QWidget::hide();
        deleteLater();
    }, {});
}

void QZ_CustomTitleAlertView::showChoicesOnly()
{
    mChoicesOnly = true;
    // Lays out at once at the present size. The flag stays set, so a later layout in show() gives
    // the sheet again.
    layoutForSize(size());
}

void QZ_CustomTitleAlertView::buttonAction(int index)
{
    // Ignoring mouse events does not stop a key press or a click made in code, so a second answer
    // is also blocked here.
    if (mHiding)
        return;
    // The alert is still alive and not yet hiding here, so a slot can read its tag. If the slot
    // calls hide() itself, the call below returns at once.
    emit QZ_CustomTitleAlertView_SelectButton(index, this);
    hide();
}
