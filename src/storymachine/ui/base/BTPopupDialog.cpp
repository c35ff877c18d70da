/*
 * Builds a modal card on a backdrop that covers its parent or the key window. Texts, custom views
 * and buttons are collected first; showDialog then finds a window, has layoutCard stack everything
 * from top to bottom, and fades the dialog in. The layout passes along a rectangle whose top moves
 * down past each part, so the final top gives the place of the buttons and the height of the card.
 * A button fades the dialog out and then runs its action.
 */
#include "BTPopupDialog.h"

#include "QZ_AppColors.h"
#include "QZ_AppStyle.h"
#include "QZ_KeyWindow.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

namespace {
// Used twice: addOtherSubView moves a progress bar down by it and layoutOtherSubViewWithinRect
// reserves the same amount, so the buttons stay clear of the bar.
constexpr int kProgressDrop = 20;
} // namespace

BTPopupDialog::BTPopupDialog(const QString &title, const QString &message, QWidget *parent)
    : QZ_CustomBasePopView(parent), mTitle(new QLabel(title, mTopView())), mMessage(new QLabel(message, mTopView()))
{
    setObjectName(QStringLiteral("BTPopupDialog"));
    // The selector names this object, so the backdrop colour does not spread to the child widgets.
    // A plain QWidget subclass paints a style sheet background only with the attribute set below.
    setStyleSheet(QStringLiteral("#BTPopupDialog { background: %1; }").arg(QZ_AppColors::css(QZ_AppStyle::backdropColor())));
    setAttribute(Qt::WA_StyledBackground);
    QFont titleFont = mTitle->font();
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    mTitle->setFont(titleFont);
    mTitle->setAlignment(Qt::AlignCenter);
    mTitle->setWordWrap(true);
    QFont messageFont = mMessage->font();
    messageFont.setPixelSize(14);
    mMessage->setFont(messageFont);
    mMessage->setAlignment(Qt::AlignCenter);
    mMessage->setWordWrap(true);
    mMessage->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kStoryDialogText.name()));
}

void BTPopupDialog::addButton(const QString &title, std::function<void()> action, ButtonRole role)
{
    auto *button = new QPushButton(title, mTopView());
    button->setObjectName(QStringLiteral("BTPopupDialogButton"));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    const QString colour = role == ButtonRole::Destructive ? QStringLiteral("rgb(230, 70, 60)") : QZ_AppColors::kStoryButtonBlue.name();
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 17px; border: none;"
                                         " border-top: 1px solid rgb(220, 220, 220); background: white; }"
                                         "QPushButton:pressed { background: rgb(235, 235, 235); }"
                                         "QPushButton:disabled { color: rgb(180, 180, 180); }").arg(colour));
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
        // Set before the fade starts, so a second click while the card is fading cannot run an
        // action again.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        fadeOut();
        if (action)
            action();
    });
    mButtons.append({button, role});
}

void BTPopupDialog::addBTOtherView(QWidget *view)
{
    if (!view)
        return;
    mBtOtherView = view;
    view->setParent(mTopView());
}

void BTPopupDialog::addOtherSubView(QWidget *view)
{
    if (!view)
        return;
    mOtherView = view;
    view->setParent(mTopView());
    // The second view keeps the position its caller gave it; a progress bar is the one case that
    // is shifted.
    if (qobject_cast<QProgressBar *>(view))
        view->move(view->x(), view->y() + kProgressDrop);
}

void BTPopupDialog::setTitleString(const QString &title)
{
    mTitle->setText(title);
}

void BTPopupDialog::setDoneButtonEnable(bool enabled)
{
    for (const Button &button : std::as_const(mButtons))
        if (button.role == ButtonRole::Normal)
            button.button->setEnabled(enabled);
}

QList<QPushButton *> BTPopupDialog::buttons() const
{
    QList<QPushButton *> all;
    for (const Button &button : mButtons)
        all << button.button;
    return all;
}

QRect BTPopupDialog::layoutBTOtherViewWithinRect(const QRect &rect)
{
    if (!mBtOtherView)
        return rect;
    const QSize size = mBtOtherView->size();
    // Centred across, at the top of the rectangle: in one 280 wide starting at x = 10, a view 200
    // wide lands at x = 50.
    mBtOtherView->move(rect.x() + (rect.width() - size.width()) / 2, rect.y());
    return rect.adjusted(0, size.height() + kSpacing, 0, 0);
}

QRect BTPopupDialog::layoutOtherSubViewWithinRect(const QRect &rect)
{
    if (!mOtherView)
        return rect;
    // Reserves height without moving the view. A progress bar 10 high takes 10 + 20 = 30.
    const int drop = qobject_cast<QProgressBar *>(mOtherView.data()) ? kProgressDrop : 0;
    return rect.adjusted(0, mOtherView->height() + drop, 0, 0);
}

namespace {
// The narrowest width at which the label takes no more lines than at the widest: its lines come out
// even, and no character or two is left alone on the last one.
int balancedWidth(const QLabel *label, int widest)
{
    // The height at full width is the limit that a narrower label must not exceed.
    const int height = label->heightForWidth(widest);
    int low = widest / 2;
    int high = widest;
    // Halves the range until it closes, where high is always a width known to fit. For 280 it
    // searches 140 to 280 and tries 210 first; the result is never below half the widest, even for
    // a very short text.
    while (low < high) {
        const int middle = (low + high) / 2;
        if (label->heightForWidth(middle) <= height)
            high = middle;
        else
            low = middle + 1;
    }
    return high;
}
} // namespace

void BTPopupDialog::layoutCard()
{
    const int contentWidth = kCardWidth - 2 * kInset;
    // The height of 10000 is just ample room: the layout reads the left, top and width.
    QRect rest(kInset, kTopInset, contentWidth, 10000);
    for (QLabel *label : {mTitle, mMessage}) {
        // An empty label is hidden and takes neither height nor spacing.
        label->setVisible(!label->text().isEmpty());
        if (label->text().isEmpty())
            continue;
        const int width = balancedWidth(label, contentWidth);
        const int height = label->heightForWidth(width);
        label->setGeometry(rest.x() + (contentWidth - width) / 2, rest.y(), width, height);
        rest.setTop(rest.top() + height + kSpacing);
    }
    rest = layoutBTOtherViewWithinRect(rest);
    rest = layoutOtherSubViewWithinRect(rest);
    // The buttons span the card side by side (two at most), else one under another.
    const bool sideBySide = mButtons.size() <= 2;
    int y = rest.top();
    for (int i = 0; i < mButtons.size(); ++i) {
        QPushButton *button = mButtons.at(i).button;
        if (sideBySide) {
            // One button gets the full 300, two get 150 each.
            const int width = kCardWidth / qMax(1, int(mButtons.size()));
            button->setGeometry(i * width, y, width, kButtonHeight);
        } else {
            button->setGeometry(0, y + i * kButtonHeight, kCardWidth, kButtonHeight);
        }
    }
    const int buttonsHeight = mButtons.isEmpty() ? 0 : (sideBySide ? kButtonHeight : kButtonHeight * int(mButtons.size()));
    // The rectangle started at the top inset, so y already includes it. A title 20 high, a message
    // 40 high and two buttons give 20 + 20 + 16 + 40 + 16 = 112, plus 44 = 156.
    const int cardHeight = y + buttonsHeight;
    QWidget *host = parentWidget();
    const QSize screen = host ? host->size() : QZ_KeyWindow::screenSize();
    resize(screen);
    QRect card(0, 0, kCardWidth, cardHeight);
    card.moveCenter(QPoint(screen.width() / 2, screen.height() / 2));
    mTopView()->setGeometry(card);
}

void BTPopupDialog::showDialog()
{
    // On its window before the pop-in, which grows the card from the geometry laid out here.
    if (!parentWidget()) {
        QWidget *window = QZ_KeyWindow::window();
        if (!window) {
            // Without a window the dialog cannot be shown, so it disposes of itself; the caller
            // must not keep using the pointer.
            deleteLater();
            return;
        }
        setParent(window);
    }
    // The layout is done here once: a text, view or button changed later does not resize the card.
    layoutCard();
    fadeIn();
}

void BTPopupDialog::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept(); // modal: only a button closes it
}
