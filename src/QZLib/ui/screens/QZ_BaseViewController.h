#pragma once

#include "QZ_BusyIndicatorView.h"
#include "QZ_ReplyRouter.h"
#include "QZ_SessionNotices.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <functional>

class QPushButton;
class QZ_NavigationController;

// Size: large because it is the base of almost every screen: the bar buttons, the reply hooks and the hint
// helpers are each a few short methods every screen calls, tied to the one appearance life cycle.
// The base of almost every screen: the navigation-bar buttons it shows while on top of its
// navigation controller, the reply subscriptions and the disconnect hook, view-stack cleaning and
// the busy-indicator and hint helpers. Appearance follows the widget's visibility: becoming visible calls
// viewWillAppear/viewDidAppear, being hidden viewWillDisappear/viewDidDisappear.
class QZ_BaseViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarButtonHeight = 44;
    static constexpr int kBarButtonDefaultWidth = 60;
    static constexpr int kBarSpacerWidth = -15;

    explicit QZ_BaseViewController(QWidget *parent = nullptr);
    ~QZ_BaseViewController() override;

    // Runs viewDidLoad once; the navigation controller calls it when the screen joins a stack.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return mViewLoaded; }
    bool isAppeared() const { return mAppeared; }

    QZ_NavigationController *navigationController() const;
    // Opens a screen above this one on its navigation stack. A null screen (a feature this build
    // does not have) opens nothing; without a stack the screen is deleted.
    void pushScreen(QZ_BaseViewController *screen);

    // What the navigation bar shows while this screen is on top. A spacer (in points, may be
    // negative) stands at the outer edge before the items; the screen owns its item widgets.
    QString title() const { return mTitle; }
    void setTitle(const QString &title);
    // A picture the bar shows in place of the title text (the title still names the screen).
    QPixmap titlePicture() const { return mTitlePicture; }
    void setTitlePicture(const QPixmap &picture);
    QList<QWidget *> leftBarItems() const;
    QList<QWidget *> rightBarItems() const;
    int leftBarSpacer() const { return mLeftSpacer; }
    int rightBarSpacer() const { return mRightSpacer; }
    void setLeftBarItems(const QList<QWidget *> &items, int spacer = 0);
    void setRightBarItems(const QList<QWidget *> &items, int spacer = 0);

    void createNaviBackBtn();
    // The back button's answer: pops this screen, or dismisses the navigation controller when
    // this is its only screen.
    virtual void naviBackBtnAction();
    QPushButton *createNaviRightBtnWithSelector(const QString &title, std::function<void()> selector);
    QPushButton *createNaviRightBtnWithSelectedTitleWithSelector(const QString &title, const QString &selectedTitle,
                                                                 std::function<void()> selector);
    QPushButton *createNaviRightImageBtnWithSelectedImageWithSelector(const QString &imageName,
                                                                      const QString &selectedImageName,
                                                                      std::function<void()> selector);
    void setNaviItemLeftNull();

    // Width of a right text button for a title of this single-line width: 60, or the width + 10
    // when the title is wider than 60 points.
    static int naviRightBtnWidthForTitleWidth(qreal titleWidth);
    static QSizeF getStringDrawSizeWithFont(const QString &text, const QFont &font);
    static qreal getStringDrawHeightWithFontWithShowWidth(const QString &text, const QFont &font, qreal width);

    // Every screen pushed above a tab's root hides the tab bar, and so does whatever is pushed on
    // it; a screen whose page keeps the bar clears this.
    bool hidesBottomBarWhenPushed() const { return mHidesBottomBar; }
    void setHidesBottomBarWhenPushed(bool hides) { mHidesBottomBar = hides; }

    bool mCleanViewStack() const { return mCleanViewStack_; }
    void setMCleanViewStack(bool clean) { mCleanViewStack_ = clean; }

    // Busy indicator inside a view with a hint as its label, kept as this screen's HUD.
    void showHudInViewHint(QWidget *view, const QString &hint);
    void hideHud();
    QZ_BusyIndicatorView *HUD() const { return mHUD; }
    // A text-only hint on the application window that lets touches through, gone after 2 s.
    void showHint(const QString &hint);
    void showHintYOffset(const QString &hint, int yOffset);

signals:
    void navigationItemChanged();

protected:
    virtual void viewDidLoad();
    virtual void viewWillAppear() {}
    virtual void viewDidAppear();
    virtual void viewWillDisappear() {}
    virtual void viewDidDisappear() {}
    // Every drop of the device server's link while the screen lives, also while another screen covers it.
    virtual void handleSocketDisconnect(const QZ_LinkDropped &dropped);
    // Hears one reply or push word while the screen lives, also while another screen covers it,
    // once its command has updated the cache; with an imei, only that watch's replies and the
    // replies that name no watch. Screens subscribe in viewDidLoad, naming the word's constant in
    // its command class.
    void hearReply(QZ_ReplyWord word, QZ_ReplyRouter::Handler handler, const QString &imei = {});

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QPushButton *installRightButton(QPushButton *button, int width);
    static void deleteItems(const QList<QPointer<QWidget>> &items, const QList<QWidget *> &keep);

    QString mTitle;
    QPixmap mTitlePicture;
    QList<QPointer<QWidget>> mLeftItems;
    QList<QPointer<QWidget>> mRightItems;
    int mLeftSpacer = 0;
    int mRightSpacer = 0;
    bool mCleanViewStack_ = false;
    bool mHidesBottomBar = true;
    bool mViewLoaded = false;
    bool mAppeared = false;
    QPointer<QZ_BusyIndicatorView> mHUD;
};
