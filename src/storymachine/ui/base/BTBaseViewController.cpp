/*
 * Gives the story module's screens their title, background and buttons on a navigation bar shared
 * by the whole stack. Each piece has a slot, a guarded pointer: a setter builds the view and
 * fillSlot deletes the slot's former view and puts the new one on the bar. The view filled last
 * lies on top, so setters go background, title, back button. A disappearing screen empties its
 * slots and so leaves nothing on the bar for the next one; nothing here refills them, so a
 * returning screen has to set its bar up again.
 */
#include "BTBaseViewController.h"

#include "BTHelper.h"
#include "BTStretchButton.h"
#include "BundleUtil.h"
#include "KPScreen.h"
#include "MLog.h"
#include "QZ_AppColors.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationBar.h"
#include "QZ_NavigationController.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QColor kTitleButtonColor(57, 149, 213);
const QColor kPlainButtonColor(185, 185, 181);
const QString kBackArrow = QStringLiteral("nav_back_arrow_2.png");
const QString kWhiteBack = QStringLiteral("top_navigation_back_white_normal.png");

// Estimates the width from the number of characters without measuring the font: two characters
// give 50 points, four give 74.
int titleButtonWidth(const QString &title)
{
    return 12 * int(title.size()) + 26;
}

// Scales a measure drawn for a 320-point-wide screen: 80 becomes 192 at a width of 768.
int wide(double value)
{
    return qRound(KPScreen::transToKPSizeLandscape(value));
}

// A picture drawn in the label's own size, in points.
QLabel *pictureLabel(const QPixmap &picture, QWidget *parent = nullptr)
{
    auto *label = new QLabel(parent);
    label->setScaledContents(true);
    label->setPixmap(picture);
    return label;
}
} // namespace

BTBaseViewController::BTBaseViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    MLog::myLog(QString::fromLatin1(metaObject()->className()));
}

BTBaseViewController::~BTBaseViewController()
{
    // The slots' views live on the shared bar: they go with the screen.
    emptySlot(mLeftItemButton);
    emptySlot(mLeftItemButtonTwo);
    emptySlot(mRightItemButton);
    emptySlot(mCustomBgView);
    emptySlot(mCustomTitleView);
    emptySlot(mRightMyshowBUtton);
}

QZ_NavigationBar *BTBaseViewController::navigationBar() const
{
    QZ_NavigationController *navigation = navigationController();
    // Null while the screen is on no navigation; fillSlot then keeps its views off any bar.
    return navigation ? navigation->navigationBar() : nullptr;
}

int BTBaseViewController::screenWidth()
{
    return QZ_KeyWindow::screenSize().width();
}

void BTBaseViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    // The system back button goes: the module's screens put their own on the bar, and one lying
    // over the other would take its taps.
    setLeftBarItems({}, 0);
    if (QZ_NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(mHideNavigationBarWhenPush);
}

void BTBaseViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    // Set again on every appearance, because a screen shown in between may have changed the shared
    // bar.
    if (QZ_NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(mHideNavigationBarWhenPush);
    changeTabBarStyleIfNeeded();
}

void BTBaseViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    // The bar is shared: it takes the look of the screen now on top, shown for one that is not
    // the module's (which never hides it itself).
    if (QZ_NavigationController *navigation = navigationController()) {
        QZ_BaseViewController *top = navigation->topViewController();
        auto *module = qobject_cast<BTBaseViewController *>(top);
        // If this screen is still on top, its own setting stays. Otherwise the cast gives null for
        // a screen from outside the module, which makes the expression false and the bar visible.
        navigation->setNavigationBarHidden(top == this ? mHideNavigationBarWhenPush
                                                       : module && module->hideNavigationBarWhenPush());
    }
    removeAllNavigationBarSubviews();
}

void BTBaseViewController::removeAllNavigationBarSubviews()
{
    // The wish for no back button lasts for one setup only: after this, the next title set on a
    // screen that is not the root brings the button again.
    mHideBackButton = false;
    emptySlot(mLeftItemButton);
    emptySlot(mLeftItemButtonTwo);
    emptySlot(mRightItemButton);
    emptySlot(mCustomBgView);
    emptySlot(mCustomTitleView);
    emptySlot(mRightMyshowBUtton);
}

void BTBaseViewController::backDidClicked()
{
    if (QZ_NavigationController *navigation = navigationController())
        navigation->popViewController();
}

bool BTBaseViewController::isRootController() const
{
    // A screen without a navigation is not a root either, so the title setters still make its back
    // button, which fillSlot keeps hidden.
    QZ_NavigationController *navigation = navigationController();
    return navigation && !navigation->viewControllers().isEmpty() && navigation->viewControllers().first() == this;
}

bool BTBaseViewController::isCurrentController() const
{
    QZ_NavigationController *navigation = navigationController();
    return navigation && navigation->topViewController() == this;
}

// ---- slots --------------------------------------------------------------------------------------

void BTBaseViewController::emptySlot(QPointer<QWidget> &slot)
{
    // The slot also reads null when its view was already destroyed elsewhere, for instance along
    // with the bar, so nothing is deleted twice.
    if (!slot)
        return;
    // The slot is cleared first, so it reads empty at once although the view lives until the event
    // loop deletes it. Deferring the deletion lets a button's own click empty the slot that holds
    // it.
    QWidget *view = slot.data();
    slot.clear();
    view->hide();
    view->deleteLater();
}

// Takes over the view: it becomes a child of the bar, or of the screen when there is no bar, and a
// later emptySlot deletes it. The former view goes first, so the view passed in must not be the
// one already in the slot.
void BTBaseViewController::fillSlot(QPointer<QWidget> &slot, QWidget *view)
{
    emptySlot(slot);
    slot = view;
    if (QZ_NavigationBar *bar = navigationBar()) {
        view->setParent(bar);
        // setParent hides a widget, so it is shown again; raising it puts it over the views
        // already on the bar.
        view->show();
        view->raise();
    } else {
        // Off any bar: kept hidden with the screen until it is emptied.
        view->setParent(this);
        view->hide();
    }
}

void BTBaseViewController::setCustomTitleView(QWidget *view)
{
    // fillSlot empties the slot before filling it, so setting the same view again would delete the
    // view being set.
    if (view == mCustomTitleView)
        return;
    if (!view) {
        emptySlot(mCustomTitleView);
        return;
    }
    fillSlot(mCustomTitleView, view);
}

void BTBaseViewController::removeCustomTitleView()
{
    emptySlot(mCustomTitleView);
}

// ---- titles -------------------------------------------------------------------------------------

void BTBaseViewController::addBackButtonIfNeeded(const std::function<void()> &addBack)
{
    // Each caller passes in the way its own back button is made, and does so after placing the
    // title, so the button lies over the title and gets its taps.
    if (!isRootController() && !mHideBackButton)
        addBack();
}

void BTBaseViewController::titleLabel(const QString &title, const QColor &color)
{
    auto *container = new QWidget;
    container->setObjectName(QStringLiteral("BTNavTitle"));
    // The title takes the middle half of the width: 80 to 240 on a 320-point screen, 192 to 576 on
    // one of 768.
    container->setGeometry(wide(80), 12, wide(160), 22);
    auto *label = new QLabel(title, container);
    label->setObjectName(QStringLiteral("BTNavTitleLabel"));
    label->setGeometry(0, 0, container->width(), container->height());
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QZ_ViewStyle::boldSystemFont(19));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    fillSlot(mCustomTitleView, container);
}

void BTBaseViewController::setNavBarTitleTextColorWithDefaultBg(const QString &title, const QColor &color,
                                                                bool defaultBackground)
{
    // The kit's bar keeps its own background: every system the application runs on draws the
    // default bar itself.
    Q_UNUSED(defaultBackground)
    titleLabel(title, color);
}

void BTBaseViewController::setNavBarTitle(const QString &title)
{
    // Only the title is set by this call, without a back button, so the button is added separately
    // below.
    setNavBarTitleTextColorWithDefaultBg(title, QZ_AppColors::kStoryTitle, true);
    addBackButtonIfNeeded(
        [this] { setBackIconButtonWithImage(kBackArrow, QRect(KPScreen::transToKPPixels(1), 6, 32, 32)); });
}

void BTBaseViewController::setNewNavBarTitle(const QString &title)
{
    titleLabel(title, Qt::black);
    // Uses the white back picture; setWhiteNavBarWithTitle sets the same black title with the
    // arrow instead.
    addBackButtonIfNeeded([this] { setBackIconButton(); });
}

void BTBaseViewController::setWhiteNavBarWithTitle(const QString &title)
{
    titleLabel(title, Qt::black);
    addBackButtonIfNeeded(
        [this] { setBackIconButtonWithImage(kBackArrow, QRect(KPScreen::transToKPPixels(1), 6, 32, 32)); });
}

void BTBaseViewController::setNavBarTitleWithView(QWidget *view)
{
    // A null view leaves the present title as it is; the back button is still added.
    if (view)
        setCustomTitleView(view);
    addBackButtonIfNeeded([this] { setBackIconButton(); });
}

void BTBaseViewController::setNavBarTitleAndBackGroundView(const QString &title, QWidget *background)
{
    // The background goes first: the title and then the back button are raised over it as they are
    // filled.
    setNavBarBackgroundWithView(background);
    titleLabel(title, Qt::white);
    addBackButtonIfNeeded([this] { setBackIconButton(); });
}

void BTBaseViewController::setNavBarTitleAndBackGround(const QString &title, const QPixmap &background)
{
    setNavBarBackgroundWithImage(background);
    titleLabel(title, Qt::white);
    addBackButtonIfNeeded([this] { setBackIconButton(); });
}

void BTBaseViewController::setNavBarTitleWithImage(const QPixmap &picture)
{
    // Sets a picture title and, unlike the text titles, adds no back button.
    auto *container = new QWidget;
    container->setObjectName(QStringLiteral("BTNavTitle"));
    container->setGeometry(wide(50), 0, wide(220), 44);
    // A picture drawn for a single-density screen is shown at half its size.
    const double factor = picture.devicePixelRatio() > 1.1 ? 1.0 : 0.5;
    // A file of 200 x 60 pixels comes out at 100 x 30 points either way: halved by its ratio when
    // that is 2, or by the factor when it is 1.
    const QSizeF points = QSizeF(picture.size()) / picture.devicePixelRatio() * factor;
    QLabel *image = pictureLabel(picture, container);
    image->setObjectName(QStringLiteral("BTNavTitlePicture"));
    image->resize(points.toSize());
    // Centred in the container, then lifted by two points: a picture 30 high in the 44-point
    // container starts at 5.
    image->move(container->width() / 2 - image->width() / 2, container->height() / 2 - 2 - image->height() / 2);
    fillSlot(mCustomTitleView, container);
}

// ---- backgrounds --------------------------------------------------------------------------------

void BTBaseViewController::placeBackground(QWidget *view)
{
    // Below the title when there is one, else over the bar's other views.
    if (mCustomTitleView && view->parentWidget() == mCustomTitleView->parentWidget())
        view->stackUnder(mCustomTitleView);
}

void BTBaseViewController::setNavBarBackgroundWithView(QWidget *view)
{
    if (!view) {
        emptySlot(mCustomBgView);
        return;
    }
    fillSlot(mCustomBgView, view);
    // fillSlot has just raised the view over everything on the bar, title included, so it has to
    // be moved back under the title. stackUnder works between siblings only, which is why the
    // parents are compared first.
    placeBackground(view);
}

void BTBaseViewController::setNavBarBackgroundWithImage(const QPixmap &picture)
{
    QLabel *background = pictureLabel(picture);
    background->setObjectName(QStringLiteral("BTNavBackground"));
    // Starts 20 points above the bar and ends at 44. Qt clips a child to its parent, so the top 20
    // of the 64 points do not show on the bar.
    background->setGeometry(0, -20, screenWidth(), 64);
    fillSlot(mCustomBgView, background);
    placeBackground(background);
}

void BTBaseViewController::removeCustomNavBarBackground()
{
    emptySlot(mCustomBgView);
}

// ---- buttons ------------------------------------------------------------------------------------

QPushButton *BTBaseViewController::titleButton(const QString &title, const QRect &frame, Action action)
{
    // Caps of 20 by 2 points keep the bubble's rounded ends.
    const QPixmap background = BundleUtil::imageFromBundleImageNamed(QStringLiteral("nav_button_bg.png"));
    auto *button = new BTStretchButton(title, background, background, QMargins(20, 2, 20, 2));
    button->setGeometry(frame);
    button->setFont(QZ_ViewStyle::systemFont(12));
    button->setTitleColor(kTitleButtonColor);
    // An empty action is left unconnected, so the button does nothing until the caller connects
    // the one returned. The screen is the connection's context: when it is destroyed, the click no
    // longer runs the action.
    if (action)
        connect(button, &QPushButton::clicked, this, std::move(action));
    return button;
}

QPushButton *BTBaseViewController::plainTitleButton(const QString &title, const QRect &frame, Action action)
{
    // Text alone, without the bubble picture; the caller's frame has to be wide enough, since
    // nothing is measured here.
    auto *button = new QPushButton(title);
    button->setGeometry(frame);
    button->setFont(QZ_ViewStyle::systemFont(14));
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 0; }")
                              .arg(kPlainButtonColor.name()));
    if (action)
        connect(button, &QPushButton::clicked, this, std::move(action));
    return button;
}

QPushButton *BTBaseViewController::pictureButton(const QPixmap &picture, const QRect &frame, Action action,
                                                 const QMargins &insets)
{
    auto *button = new QPushButton;
    button->setGeometry(frame);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 0; }"));
    // Without a picture the button is still made and can be tapped, but shows nothing.
    if (!picture.isNull()) {
        // The insets reduce the icon's size: the 50 x 28 back button with insets 0, 3, 15, 3
        // leaves 35 x 22 for the picture. The tappable area stays the full frame.
        const QRect inside = QRect(QPoint(0, 0), frame.size()).marginsRemoved(insets);
        button->setIcon(QIcon(picture));
        button->setIconSize(inside.size());
    }
    if (action)
        connect(button, &QPushButton::clicked, this, std::move(action));
    return button;
}

QPushButton *BTBaseViewController::setLeftButtonWithTitle(const QString &title, Action action)
{
    QPushButton *button = titleButton(title, QRect(kTitleButtonInset, kTitleButtonInset, titleButtonWidth(title),
                                                   kTitleButtonHeight),
                                      std::move(action));
    // The back button uses this same slot, so a left title button replaces it, and a title set
    // afterwards may replace this one with a back button.
    fillSlot(mLeftItemButton, button);
    return button;
}

QPushButton *BTBaseViewController::setLeftButtonTwoWithTitle(const QString &title, const QRect &frame, Action action)
{
    QPushButton *button = plainTitleButton(title, frame, std::move(action));
    // This slot is separate from the first left one, so both buttons can stand side by side; the
    // caller's frame has to keep them apart.
    fillSlot(mLeftItemButtonTwo, button);
    return button;
}

QPushButton *BTBaseViewController::setRightButtonWithTitle(const QString &title, Action action)
{
    const int width = titleButtonWidth(title);
    QPushButton *button = titleButton(
        title, QRect(screenWidth() - kTitleButtonInset - width, kTitleButtonInset, width, kTitleButtonHeight),
        std::move(action));
    fillSlot(mRightItemButton, button);
    return button;
}

QPushButton *BTBaseViewController::setPurchaseRightButtonWithTitle(const QString &title, Action action)
{
    // The width is fixed at 80 whatever the title, which leaves 9 points to the right edge.
    QPushButton *button =
        titleButton(title, QRect(screenWidth() - 89, kTitleButtonInset, 80, kTitleButtonHeight), std::move(action));
    fillSlot(mRightItemButton, button);
    return button;
}

QPushButton *BTBaseViewController::setCustomButtonWith(const QString &title, const QRect &frame, Action action)
{
    QPushButton *button = plainTitleButton(title, frame, std::move(action));
    // Despite its free frame this button takes the right slot, so it replaces another right item
    // and removeRightItemButton deletes it.
    fillSlot(mRightItemButton, button);
    return button;
}

void BTBaseViewController::setBackIconButton()
{
    // 32 points high from 6 centres the button in a 44-point row. The left offset is 1 pixel on a
    // tablet too, where 1.1 rounds down.
    setBackIconButtonWithImage(kWhiteBack, QRect(KPScreen::transToKPPixels(1), 6, 32, 32));
}

void BTBaseViewController::setBackIconButtonWithImage(const QPixmap &picture)
{
    // Takes a ready picture, whereas the other overload looks one up by name in the story bundle.
    // The frame is wider than the icon, which gives the finger more room.
    QPushButton *button = pictureButton(picture, QRect(0, 9, 50, 28), [this] { backDidClicked(); }, QMargins(0, 3, 15, 3));
    button->setObjectName(QStringLiteral("BTNavBackButton"));
    fillSlot(mLeftItemButton, button);
}

void BTBaseViewController::setBackIconButtonWithImage(const QString &bundleImageName, const QRect &frame)
{
    QPushButton *button = pictureButton(BundleUtil::imageFromBundleImageNamed(bundleImageName), frame,
                                        [this] { backDidClicked(); }, {});
    button->setObjectName(QStringLiteral("BTNavBackButton"));
    fillSlot(mLeftItemButton, button);
}

QPushButton *BTBaseViewController::setLeftItemButtonWithImgName(const QString &bundleImageName, const QRect &frame,
                                                                Action action, const QMargins &imageInsets)
{
    // Left pictures are looked up in the story bundle, while the right-hand setters ask
    // QZ_ViewStyle::image, so a name that works on one side may find nothing on the other.
    QPushButton *button =
        pictureButton(BundleUtil::imageFromBundleImageNamed(bundleImageName), frame, std::move(action), imageInsets);
    fillSlot(mLeftItemButton, button);
    return button;
}

QPushButton *BTBaseViewController::setRightItemButtonWithImgName(const QString &imageName, const QRect &frame,
                                                                 Action action, const QMargins &imageInsets)
{
    QPushButton *button = pictureButton(QZ_ViewStyle::image(imageName), frame, std::move(action), imageInsets);
    fillSlot(mRightItemButton, button);
    return button;
}

QPushButton *BTBaseViewController::setRightMyshowButtonWithImgName(const QString &imageName, const QRect &frame,
                                                                   Action action, const QMargins &imageInsets)
{
    QPushButton *button = pictureButton(QZ_ViewStyle::image(imageName), frame, std::move(action), imageInsets);
    // A slot of its own, so this button can stand beside the right item and is removed separately.
    fillSlot(mRightMyshowBUtton, button);
    return button;
}

QPushButton *BTBaseViewController::setRightItemButtonWithNormalImgName(const QString &normalName,
                                                                       const QString &highlightedName,
                                                                       const QRect &frame, Action action)
{
    QPushButton *button = pictureButton(QZ_ViewStyle::image(normalName), frame, std::move(action), {});
    const QPixmap highlighted = QZ_ViewStyle::image(highlightedName);
    // The second picture is added to the icon already made, which keeps the normal one; when it
    // cannot be found the button has just the normal picture.
    if (!highlighted.isNull()) {
        QIcon icon = button->icon();
        icon.addPixmap(highlighted, QIcon::Active);
        button->setIcon(icon);
    }
    fillSlot(mRightItemButton, button);
    return button;
}

QPushButton *BTBaseViewController::labelledBubbleButton(const QString &text, int labelX, const QRect &frame,
                                                        Action action)
{
    auto *button = new QPushButton;
    button->setGeometry(frame);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 0; }"));
    // The label and the bubble are children lying over the button. Both let the mouse through, as
    // otherwise they would take the taps meant for it.
    auto *label = new QLabel(text, button);
    label->setGeometry(labelX, 0, 70, 30);
    label->setFont(QZ_ViewStyle::boldSystemFont(14));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The bubble is added after the label, over it.
    QLabel *bubble = pictureLabel(QZ_ViewStyle::image(QStringLiteral("baby_show_msg.png")), button);
    bubble->setGeometry(0, 0, 65, 30);
    bubble->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (action)
        connect(button, &QPushButton::clicked, this, std::move(action));
    return button;
}

QPushButton *BTBaseViewController::setRightItemFeedButtonWithImgName(const QString &imageName, const QRect &frame,
                                                                     Action action)
{
    // The name is ignored because labelledBubbleButton draws one fixed bubble picture. The label
    // starts at 13 here and at 5 in setRightItemOtherButtonWithImgName.
    Q_UNUSED(imageName)
    QPushButton *button = labelledBubbleButton(QZ_Localizable::text("提意见"), 13, frame, std::move(action));
    fillSlot(mRightItemButton, button);
    return button;
}

QPushButton *BTBaseViewController::setRightItemOtherButtonWithImgName(const QString &imageName, const QString &name,
                                                                      const QRect &frame, Action action)
{
    Q_UNUSED(imageName)
    QPushButton *button = labelledBubbleButton(name, 5, frame, std::move(action));
    fillSlot(mRightItemButton, button);
    return button;
}

void BTBaseViewController::removeCustomBackButton()
{
    // Empties the first left slot whatever it holds, be it a back button or one set by a
    // left-button setter.
    emptySlot(mLeftItemButton);
}

void BTBaseViewController::removeLeftItemButtonTwo()
{
    emptySlot(mLeftItemButtonTwo);
}

void BTBaseViewController::removeRightItemButton()
{
    emptySlot(mRightItemButton);
}

void BTBaseViewController::removeRightMyshowButton()
{
    emptySlot(mRightMyshowBUtton);
}

// ---- navigation ---------------------------------------------------------------------------------

void BTBaseViewController::pushViewControllerNonCycle(QZ_BaseViewController *screen, bool animated)
{
    Q_UNUSED(animated) // the kit's stack changes at once
    if (!screen)
        return;
    // Works on the navigation selected in BTHelper, which need not be the one this screen is on.
    QZ_NavigationController *navigation = BTHelper::selectedNavigationController();
    if (!navigation) {
        // With no selected navigation, showController puts the screen over the key window as an
        // overlay.
        BTHelper::getInstance()->showController(screen);
        return;
    }
    // Screens are compared by their run-time class name, so two screens of one class count as the
    // same page even when they show different content.
    const QByteArray className = screen->metaObject()->className();
    QList<QZ_BaseViewController *> stack;
    for (QZ_BaseViewController *shown : navigation->viewControllers()) {
        // Keeps the screens below the first one of the same class and drops that one with
        // everything above it: A, B, C with a new B gives A, B, while a new D gives A, B, C, D. If
        // the bottom screen matches, the new screen stands alone.
        if (className == shown->metaObject()->className())
            break;
        stack.append(shown);
    }
    stack.append(screen);
    // The whole stack is replaced in one call, so no half-built stack is ever set.
    navigation->setViewControllers(stack);
}
