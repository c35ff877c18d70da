#pragma once

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

class QStackedWidget;
class QZ_BaseViewController;
class QZ_NavigationBar;

// A stack of screens under a navigation bar. Every presented flow and every tab runs in one.
// Pushing and popping change the visible screen at once; a presented controller covers the view
// it was presented in (or is a window of its own) until it is dismissed.
class QZ_NavigationController : public QWidget {
    Q_OBJECT
public:
    explicit QZ_NavigationController(QZ_BaseViewController *rootViewController = nullptr, QWidget *parent = nullptr);
    ~QZ_NavigationController() override;

    void pushViewController(QZ_BaseViewController *viewController);
    // Pops the top screen (released later); nothing when only the root is left.
    void popViewController();
    void setViewControllers(const QList<QZ_BaseViewController *> &viewControllers);
    QList<QZ_BaseViewController *> viewControllers() const;
    QZ_BaseViewController *topViewController() const;

    // Covers the host's whole window, or opens as a phone-sized window of its own without a host.
    void presentIn(QWidget *host);
    bool isPresented() const { return mPresented; }
    // Takes a presented controller away and releases it; nothing for one that was not presented.
    void dismissViewController();
    // The back button's rule: pops the top screen, or dismisses the controller when that screen
    // is its only one.
    void goBack();

    // True between appearing and disappearing; the library facade checks it before presenting.
    bool isShowing() const { return mShowFlag; }

    // Shows a logo (the named image, "qz_logo.png" when the name is empty) in place of the title.
    void setNaviShowImageTitle(const QString &imageName);
    void changeNaviShowNormalTitle();
    QLabel *mTitleImageView() const { return mTitleImageView_; }

    QZ_NavigationBar *navigationBar() const { return mBar; }
    // Hides or shows the bar at once (no animation); the screens take its room.
    void setNavigationBarHidden(bool hidden);
    bool isNavigationBarHidden() const;
    // Title font of the bars: bold 18, or 16 in the oversea editions (14 for a first preferred
    // language beginning with "cs-").
    static QFont navigationTitleFont();

signals:
    void dismissed();
    // The screen on top changed (push, pop or a new stack).
    void topViewControllerChanged(QZ_BaseViewController *top);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void viewDidLoad();
    void viewDidAppear();
    void viewDidDisappear();
    void topChanged();

    QZ_NavigationBar *mBar;
    QStackedWidget *mStack;
    QList<QPointer<QZ_BaseViewController>> mScreens;
    QPointer<QLabel> mTitleImageView_;
    bool mShowFlag = false;
    bool mPresented = false;
};
