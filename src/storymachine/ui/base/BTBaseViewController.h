#pragma once

#include "QZ_BaseViewController.h"

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <functional>

class QPushButton;
class QZ_NavigationBar;

// Size: large because the bar vocabulary the module's screens call has some forty setters and removers of a
// few lines each, all over the same six slots; apart, they would share the slots' bookkeeping.
// The base of the story module's screens. It keeps the shared navigation bar in order while the
// module's screens come and go: the bar is shown or hidden per screen, and whatever a screen put
// on it is taken off when the screen disappears. Its bar vocabulary places titles, pictures,
// backgrounds and buttons straight on the bar at fixed frames, in six slots of one view each;
// screens decorate the bar in viewWillAppear, after the base. Its push never puts two screens of
// one class on the stack.
class BTBaseViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    using Action = std::function<void()>;
    static constexpr int kTitleButtonHeight = 28;
    static constexpr int kTitleButtonInset = 9;

    explicit BTBaseViewController(QWidget *parent = nullptr);
    ~BTBaseViewController() override;

    bool hideBackButton() const { return mHideBackButton; }
    void setHideBackButton(bool hide) { mHideBackButton = hide; }
    bool hideNavigationBarWhenPush() const { return mHideNavigationBarWhenPush; }
    void setHideNavigationBarWhenPush(bool hide) { mHideNavigationBarWhenPush = hide; }
    bool needRemoveFromNavigationWhenLeave() const { return mNeedRemove; }
    void setNeedRemoveFromNavigationWhenLeave(bool remove) { mNeedRemove = remove; }
    bool noNeedRemoveFromNavigationWhenLeave() const { return mNoNeedRemove; }
    void setNoNeedRemoveFromNavigationWhenLeave(bool keep) { mNoNeedRemove = keep; }

    // Every back button of the bar calls it: pops this screen. Screens stop their own work first.
    virtual void backDidClicked();
    // Called on every appearance.
    virtual void changeTabBarStyleIfNeeded() {}
    virtual void showLineView() {}
    virtual void showLineViewWithColor(const QColor &color) { Q_UNUSED(color) }
    virtual void hideLineView() {}
    bool isRootController() const;
    bool isCurrentController() const;

    // Title operations; all but the picture title and the coloured one add the back button when
    // this is not the stack's root and hideBackButton is off.
    void setNavBarTitle(const QString &title);
    void setNewNavBarTitle(const QString &title);
    void setWhiteNavBarWithTitle(const QString &title);
    void setNavBarTitleWithView(QWidget *view);
    void setNavBarTitleAndBackGroundView(const QString &title, QWidget *background);
    void setNavBarTitleAndBackGround(const QString &title, const QPixmap &background);
    void setNavBarTitleTextColorWithDefaultBg(const QString &title, const QColor &color, bool defaultBackground);
    void setNavBarTitleWithImage(const QPixmap &picture);
    void removeCustomTitleView();
    QWidget *customTitleView() const { return mCustomTitleView; }
    void setCustomTitleView(QWidget *view);

    void setNavBarBackgroundWithView(QWidget *view);
    void setNavBarBackgroundWithImage(const QPixmap &picture);
    void removeCustomNavBarBackground();

    // Buttons; a title button is 12 points a character plus 26 wide.
    QPushButton *setLeftButtonWithTitle(const QString &title, Action action);
    QPushButton *setLeftButtonTwoWithTitle(const QString &title, const QRect &frame, Action action);
    QPushButton *setRightButtonWithTitle(const QString &title, Action action);
    QPushButton *setPurchaseRightButtonWithTitle(const QString &title, Action action);
    QPushButton *setCustomButtonWith(const QString &title, const QRect &frame, Action action);
    void setBackIconButton();
    void setBackIconButtonWithImage(const QPixmap &picture);
    void setBackIconButtonWithImage(const QString &bundleImageName, const QRect &frame);
    QPushButton *setLeftItemButtonWithImgName(const QString &bundleImageName, const QRect &frame, Action action,
                                              const QMargins &imageInsets = {});
    QPushButton *setRightItemButtonWithImgName(const QString &imageName, const QRect &frame, Action action,
                                               const QMargins &imageInsets = {});
    QPushButton *setRightMyshowButtonWithImgName(const QString &imageName, const QRect &frame, Action action,
                                                 const QMargins &imageInsets = {});
    QPushButton *setRightItemButtonWithNormalImgName(const QString &normalName, const QString &highlightedName,
                                                     const QRect &frame, Action action);
    // "提意见" on the speech-bubble picture; the picture name is not used.
    QPushButton *setRightItemFeedButtonWithImgName(const QString &imageName, const QRect &frame, Action action);
    QPushButton *setRightItemOtherButtonWithImgName(const QString &imageName, const QString &name, const QRect &frame,
                                                    Action action);
    void removeCustomBackButton();
    void removeLeftItemButtonTwo();
    void removeRightItemButton();
    void removeRightMyshowButton();
    void removeAllNavigationBarSubviews();

    QWidget *leftItemButton() const { return mLeftItemButton; }
    QWidget *leftItemButtonTwo() const { return mLeftItemButtonTwo; }
    QWidget *rightItemButton() const { return mRightItemButton; }
    QWidget *rightMyshowButton() const { return mRightMyshowBUtton; }
    QWidget *customBgView() const { return mCustomBgView; }

    // Pushes the screen on the module's navigation, cutting the stack before the first screen of
    // the same class; nothing for a null screen.
    static void pushViewControllerNonCycle(QZ_BaseViewController *screen, bool animated = true);

    // The bar this screen decorates (its navigation controller's), or nullptr.
    QZ_NavigationBar *navigationBar() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void fillSlot(QPointer<QWidget> &slot, QWidget *view);
    static void emptySlot(QPointer<QWidget> &slot);
    void addBackButtonIfNeeded(const std::function<void()> &addBack);
    void titleLabel(const QString &title, const QColor &color);
    QPushButton *titleButton(const QString &title, const QRect &frame, Action action);
    QPushButton *plainTitleButton(const QString &title, const QRect &frame, Action action);
    QPushButton *pictureButton(const QPixmap &picture, const QRect &frame, Action action, const QMargins &insets);
    QPushButton *labelledBubbleButton(const QString &text, int labelX, const QRect &frame, Action action);
    void placeBackground(QWidget *view);
    static int screenWidth();

    QPointer<QWidget> mLeftItemButton;
    QPointer<QWidget> mLeftItemButtonTwo;
    QPointer<QWidget> mRightItemButton;
    QPointer<QWidget> mRightMyshowBUtton;
    QPointer<QWidget> mCustomBgView;
    QPointer<QWidget> mCustomTitleView;
    bool mNeedRemove = false;
    bool mNoNeedRemove = false;
    bool mHideBackButton = false;
    bool mHideNavigationBarWhenPush = false;
};
