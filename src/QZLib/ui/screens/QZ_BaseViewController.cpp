/*
 * Turns Qt's show and hide events into a screen life cycle: the view loads once at the first show,
 * then the appear and disappear hooks run in pairs, kept balanced by mAppeared. The screen also
 * holds its title and bar widgets and emits navigationItemChanged when they change. It deletes the
 * bar widgets when they are replaced or when it goes itself. The rest builds bar buttons, measures
 * text and shows hints, for subclasses to use.
 */
#include "QZ_BaseViewController.h"

#include "QZ_BarButton.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_NotificationCenter.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"

#include <QFontMetricsF>
#include <QIcon>
#include <QPushButton>
#include <QShowEvent>
#include <cfloat>

namespace {
constexpr qint64 kHintMsecs = 2000;
constexpr int kHintMargin = 10;
constexpr int kHintYOffset = 180;

// The least room on either side of a right button's title.
constexpr int kBarTitleRoom = 12;

// A clear container of the button's size, as the bar lays out containers.
QWidget *barItemFor(QPushButton *button, int width)
{
    // Has no parent yet; setLeftBarItems() or setRightBarItems() gives it one. The button is its
    // child, so deleting the container deletes the button too.
    auto *container = new QWidget;
    container->setFixedSize(width, QZ_BaseViewController::kBarButtonHeight);
    button->setParent(container);
    button->setGeometry(0, 0, width, QZ_BaseViewController::kBarButtonHeight);
    return container;
}

QList<QWidget *> alive(const QList<QPointer<QWidget>> &items)
{
    // A widget deleted elsewhere has left a null pointer behind and is skipped.
    QList<QWidget *> out;
    for (const QPointer<QWidget> &item : items)
        if (item)
            out.append(item);
    return out;
}
} // namespace

QZ_BaseViewController::QZ_BaseViewController(QWidget *parent) : QWidget(parent)
{
    // Without this attribute a QWidget subclass does not paint a background set by a style sheet.
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
}

QZ_BaseViewController::~QZ_BaseViewController()
{
    // These three were given this screen as the subscriber, so each must forget it before it is
    // gone.
    QZ_NotificationCenter::defaultCenter()->removeObserver(this);
    QZ_AppEvent<QZ_LinkDropped>::unsubscribe(this);
    QZ_ReplyRouter::shared().unsubscribe(this);
    // The items may have another parent by now, so they are deleted here and not left to Qt's
    // deletion of children.
    deleteItems(mLeftItems, {});
    deleteItems(mRightItems, {});
}

void QZ_BaseViewController::deleteItems(const QList<QPointer<QWidget>> &items, const QList<QWidget *> &keep)
{
    // Items in keep are being carried over into the new list and must survive.
    for (QWidget *item : alive(items))
        if (!keep.contains(item))
            delete item;
}

void QZ_BaseViewController::loadViewIfNeeded()
{
    if (mViewLoaded)
        return;
    // Set before the call, so that a viewDidLoad() which leads back here does not load the view
    // twice.
    mViewLoaded = true;
    viewDidLoad();
}

void QZ_BaseViewController::viewDidLoad()
{
    createNaviBackBtn();
    // Subscribed once, as the view loads once, and held until the destructor, so a hidden screen
    // hears of a dropped link too.
    QZ_AppEvent<QZ_LinkDropped>::subscribe(this, [this](const QZ_LinkDropped &dropped) { handleSocketDisconnect(dropped); });
}

void QZ_BaseViewController::viewDidAppear()
{
    QZ_NavigationController *navi = navigationController();
    // When asked to, the screen makes itself the only one in its navigation, once it is on show.
    // The request holds for one appearance: the flag is cleared even if there was nothing to
    // remove.
    if (mCleanViewStack_ && navi && navi->viewControllers().size() > 1)
        navi->setViewControllers({this});
    mCleanViewStack_ = false;
}

void QZ_BaseViewController::handleSocketDisconnect(const QZ_LinkDropped &) {}

void QZ_BaseViewController::hearReply(QZ_ReplyWord word, QZ_ReplyRouter::Handler handler, const QString &imei)
{
    // Registered under this screen, so the destructor's unsubscribe() ends it along with the
    // others.
    QZ_ReplyRouter::shared().subscribe(this, word, std::move(handler), imei);
}

void QZ_BaseViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as a window being minimised and
    // restored, and do not count as appearing. mAppeared stops a second show from running the
    // hooks again.
    if (event->spontaneous() || mAppeared)
        return;
    loadViewIfNeeded();
    // Set before the hooks, so that a screen hidden from within one of them still gets its
    // disappear calls.
    mAppeared = true;
    viewWillAppear();
    viewDidAppear();
}

void QZ_BaseViewController::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A hide without an earlier appearance is ignored, so the disappear hooks run only after the
    // appear ones.
    if (event->spontaneous() || !mAppeared)
        return;
    mAppeared = false;
    viewWillDisappear();
    viewDidDisappear();
}

QZ_NavigationController *QZ_BaseViewController::navigationController() const
{
    // The nearest navigation above wins; a screen not placed inside one gets null, which callers
    // must check.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *navi = qobject_cast<QZ_NavigationController *>(w))
            return navi;
    return nullptr;
}

void QZ_BaseViewController::setTitle(const QString &title)
{
    mTitle = title;
    emit navigationItemChanged();
}

void QZ_BaseViewController::setTitlePicture(const QPixmap &picture)
{
    mTitlePicture = picture;
    emit navigationItemChanged();
}

QList<QWidget *> QZ_BaseViewController::leftBarItems() const
{
    return alive(mLeftItems);
}

QList<QWidget *> QZ_BaseViewController::rightBarItems() const
{
    return alive(mRightItems);
}

void QZ_BaseViewController::setLeftBarItems(const QList<QWidget *> &items, int spacer)
{
    // Going from {A, B} to {B, C} deletes A and keeps B. This comes before the list is cleared, as
    // the old list is what tells which items to delete.
    deleteItems(mLeftItems, items);
    mLeftItems.clear();
    for (QWidget *item : items) {
        mLeftItems.append(item);
        // A new item is adopted so that it has an owner, and hidden so that it does not show
        // inside the screen itself. One that already has a parent, such as an item carried over,
        // is left where it is.
        if (!item->parentWidget()) {
            item->setParent(this);
            item->hide();
        }
    }
    mLeftSpacer = spacer;
    emit navigationItemChanged();
}

void QZ_BaseViewController::setRightBarItems(const QList<QWidget *> &items, int spacer)
{
    // Same rules as for the left items: what is not in the new list is deleted, and items without
    // a parent are adopted and hidden.
    deleteItems(mRightItems, items);
    mRightItems.clear();
    for (QWidget *item : items) {
        mRightItems.append(item);
        if (!item->parentWidget()) {
            item->setParent(this);
            item->hide();
        }
    }
    mRightSpacer = spacer;
    emit navigationItemChanged();
}

void QZ_BaseViewController::createNaviBackBtn()
{
    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("naviBackBtn"));
    button->setFocusPolicy(Qt::NoFocus);
    const QPixmap arrow = QZ_ViewStyle::image(QStringLiteral("qznav_back.png"));
    button->setIcon(QIcon(arrow));
    button->setIconSize(arrow.size());
    // The arrow sits 9 points left of the middle of its 60-point button (an inset of -18 on the left).
    const int left = qMax(0, (kBarButtonDefaultWidth - arrow.width()) / 2 - 9);
    // A 24-point arrow gives (60 - 24) / 2 - 9 = 9 points of padding; one 42 points wide or more
    // gives 0.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; text-align: left;"
                                         " padding-left: %1px; }")
                              .arg(left));
    connect(button, &QPushButton::clicked, this, [this] { naviBackBtnAction(); });
    setLeftBarItems({barItemFor(button, kBarButtonDefaultWidth)}, kBarSpacerWidth);
}

void QZ_BaseViewController::naviBackBtnAction()
{
    // Outside a navigation the button does nothing.
    if (QZ_NavigationController *navi = navigationController())
        navi->goBack();
}

void QZ_BaseViewController::pushScreen(QZ_BaseViewController *screen)
{
    // The screen is handed over for good: without a navigation to take it, it is deleted here, so
    // the caller must not rely on the pointer afterwards.
    if (!screen)
        return;
    if (QZ_NavigationController *navi = navigationController())
        navi->pushViewController(screen);
    else
        delete screen;
}

int QZ_BaseViewController::naviRightBtnWidthForTitleWidth(qreal titleWidth)
{
    // With the default of 60, a title of 60 or less gives 60, and one of 75.3 gives 85.3 rounded
    // up to 86.
    return titleWidth > kBarButtonDefaultWidth ? qCeil(titleWidth + 10) : kBarButtonDefaultWidth;
}

QPushButton *QZ_BaseViewController::installRightButton(QPushButton *button, int width)
{
    // Replaces all the right items, so a button returned by an earlier call is deleted here and
    // its pointer must not be kept in use.
    setRightBarItems({barItemFor(button, width)}, kBarSpacerWidth);
    return button;
}

QPushButton *QZ_BaseViewController::createNaviRightBtnWithSelector(const QString &title,
                                                                   std::function<void()> selector)
{
    // The empty selected title means that the text stays the same when the button is checked.
    return createNaviRightBtnWithSelectedTitleWithSelector(title, QString(), std::move(selector));
}

QPushButton *QZ_BaseViewController::createNaviRightBtnWithSelectedTitleWithSelector(const QString &title,
                                                                                   const QString &selectedTitle,
                                                                                   std::function<void()> selector)
{
    const QFont font = QZ_ViewStyle::systemFont(QZ_SystemConfig::shareSystemConfig()->isOverseaType() ? 14 : 16);
    // The bar sets the button flush with the screen's edge: a title that nearly fills the default
    // width (an English one) gets the room a short one has on each side, so that it never meets
    // the edge. A wider title keeps its narrower button, for the bar's own title to fit.
    const qreal titleWidth = getStringDrawSizeWithFont(title, font).width();
    // A title 30 wide needs 54 and gets the default 60; one 50 wide gets 50 + 24 = 74; one 70 wide
    // takes the other branch and gets 80.
    const int width = titleWidth > kBarButtonDefaultWidth ? naviRightBtnWidthForTitleWidth(titleWidth)
                                                          : qMax(kBarButtonDefaultWidth, qCeil(titleWidth + 2 * kBarTitleRoom));
    auto *button = new QZ_BarButton(title);
    button->setObjectName(QStringLiteral("naviRightBtn"));
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }"
                                         " QPushButton:disabled { color: #a0a0a0; }")
                              .arg(QZ_ViewStyle::naviTextColor().name()));
    if (!selectedTitle.isEmpty()) {
        // Clicks do not toggle this button, so the text changes only when the screen calls
        // setChecked(). The button is its own context, so the connection ends with it.
        connect(button, &QPushButton::toggled, button,
                [button, title, selectedTitle](bool on) { button->setText(on ? selectedTitle : title); });
    }
    if (selector)
        connect(button, &QPushButton::clicked, this, [selector] { selector(); });
    return installRightButton(button, width);
}

QPushButton *QZ_BaseViewController::createNaviRightImageBtnWithSelectedImageWithSelector(
    const QString &imageName, const QString &selectedImageName, std::function<void()> selector)
{
    auto *button = new QZ_BarButton;
    button->setObjectName(QStringLiteral("naviRightImageBtn"));
    QIcon icon;
    const QPixmap normal = QZ_ViewStyle::image(imageName);
    icon.addPixmap(normal, QIcon::Normal, QIcon::Off);
    // The same picture for the active mode keeps the icon unchanged under the pointer.
    icon.addPixmap(normal, QIcon::Active, QIcon::Off);
    const QPixmap selected = QZ_ViewStyle::image(selectedImageName);
    // Without a selected picture the icon falls back on the normal one when the button is checked.
    if (!selected.isNull()) {
        icon.addPixmap(selected, QIcon::Normal, QIcon::On);
    }
    button->setIcon(icon);
    button->setIconSize(normal.size());
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    if (selector)
        connect(button, &QPushButton::clicked, this, [selector] { selector(); });
    return installRightButton(button, kBarButtonDefaultWidth);
}

void QZ_BaseViewController::setNaviItemLeftNull()
{
    // The empty list also deletes the back button made in viewDidLoad(), so this must come after
    // the base viewDidLoad().
    setLeftBarItems({}, 0);
}

QSizeF QZ_BaseViewController::getStringDrawSizeWithFont(const QString &text, const QFont &font)
{
    // Line breaks count as spaces here, so the width is that of the whole text on one line.
    return QFontMetricsF(font).size(Qt::TextSingleLine, text);
}

qreal QZ_BaseViewController::getStringDrawHeightWithFontWithShowWidth(const QString &text, const QFont &font,
                                                                      qreal width)
{
    // The height is practically unbounded, so only the width makes the text wrap and the full
    // height comes back.
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, FLT_MAX), Qt::TextWordWrap, text).height();
}

void QZ_BaseViewController::showHudInViewHint(QWidget *view, const QString &hint)
{
    auto *hud = new QZ_BusyIndicatorView(view ? view : this);
    hud->setLabelText(hint);
    hud->showAnimated(true);
    mHUD = hud;
}

void QZ_BaseViewController::hideHud()
{
    // Reaches the indicator that showHudInViewHint() made last; the hints below are not kept in
    // mHUD.
    if (mHUD)
        mHUD->hideAnimated(true);
}

void QZ_BaseViewController::showHint(const QString &hint)
{
    showHintYOffset(hint, 0);
}

void QZ_BaseViewController::showHintYOffset(const QString &hint, int yOffset)
{
    // Shown on the key window rather than in the screen, so a hint stays up when this screen is
    // left. The screen's own window serves if there is no key window.
    QWidget *window = QZ_KeyWindow::window();
    auto *hud = new QZ_BusyIndicatorView(window ? window : this->window(), QZ_BusyIndicatorView::Mode::Text);
    hud->setIgnoresTouches(true);
    hud->setLabelText(hint);
    hud->setMargin(kHintMargin);
    // The caller's offset is added to the standard one: -30 gives 150.
    hud->setYOffset(kHintYOffset + yOffset);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->showAnimated(true);
    // No pointer to the hint is kept, so this delayed hide, together with removal on hiding, is
    // what ends it.
    hud->hideAnimatedAfterDelay(true, kHintMsecs);
}
