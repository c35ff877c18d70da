#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_HomeGuideView.h"

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

class QAbstractButton;
class QLabel;
class QPushButton;
class QScrollArea;
class QZ_PagedScrollArea;
class QZ_DeviceTabStrip;
class QZ_HomeAdBanner;
class QZ_HomeSecondFamilyPanel;
class QZ_HomeStoryToyPanel;
struct QZ_DeviceChanged;

// Size: the home tab's areas (the banner's slide, the device strip, the pager of function pages)
// all follow the one device list and current device, and each device family's page hangs on them;
// the banner, the guide, the tab strip, the function grids and the second family's and the story
// toy's panels are classes of their own.
// The first tab, the guardian's home screen: a banner area, a strip of device tabs with the current
// device's name and portrait, and one function page per tab (a watch's grid, the second family's
// grid, the story toy's panel). Taps end in the function router or in a screen of another feature;
// adding a device, opening the current one's profile, the prompt to complete a profile after a
// bind, a guide shown once and the login button while logged out are offered too. Its views are
// built when it first appears, so the tab bar may create it early and cheaply.
class QZ_MainViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr int kTopViewHeight = 150;
    static constexpr int kMidViewHeight = 60;
    static constexpr int kProfileTagWithMessage = 1003;
    static constexpr int kProfileTagAfterBind = 1002;
    static constexpr qint64 kAdSlideMsecs = 500;
    // A page pulled down further than this brings the banner back.
    static constexpr int kAdPullDistance = 50;

    explicit QZ_MainViewController(QWidget *parent = nullptr);
    ~QZ_MainViewController() override;

    // ---- Entries, tab strip and pages ----
    void refreshDataFromLib();
    void initDeviceInfoView();
    void initShortcutView();
    void updateDeviceInfoView();
    void updateDeviceIconImage();
    void updateShortcutScroll();
    QVariantMap getOneDeviceAllStatus(const QString &imei) const;
    void updateSwitchStatus();
    void updateWatchBeltStatusWithImei(const QString &imei);

    // ---- Actions ----
    void loginAction();
    void addDeviceAction();
    void selectOneDeviceAction(QPushButton *button);
    void checkOneWatchInfoAction();
    // The pager came to rest: the page under it becomes current.
    void scrollViewDidEndDecelerating();

    // ---- Banner slide ----
    // A function page moved to this vertical offset (negative: pulled down past its top).
    void scrollViewDidScroll(QScrollArea *page, int offset);
    void hideAdViewToTop();
    void resetAdViewFrameToTop();

    // ---- Answers to the pages ----
    int QZ_ShortcutView_ClickFunciton(int functionId);
    // A tap on a second-family grid, handed to its panel with the entry shown.
    void QZ_RX27ShortcutView_SelectFunctionIDWithBtn(int tag, QAbstractButton *button);

    QVariantList mWearArray() const { return mWearArray_; }
    int mCurWearIndex() const { return mCurWearIndex_; }
    bool mHasLoadWatch() const { return mHasLoadWatch_; }
    QLabel *mDeviceNameLabel() const { return mDeviceNameLabel_; }
    QLabel *mChildrenImgview() const { return mChildrenImgview_; }
    // The picture the portrait shows: a default picture's name, or "" for the watch's own head.
    QString portraitName() const { return mPortraitName; }
    QWidget *mIconBackview() const { return mIconBackview_; }
    QZ_DeviceTabStrip *mIconScrollview() const { return mIconScrollview_; }
    QZ_PagedScrollArea *mShortcutScrollview() const { return mShortcutScrollview_; }
    QList<QScrollArea *> mShortcutViewArr() const { return mShortcutViewArr_; }
    QZ_HomeSecondFamilyPanel *secondFamilyPanel() const { return mSecondFamilyPanel; }
    QZ_HomeStoryToyPanel *storyToyPanel() const { return mStoryToyPanel; }
    // The guide while it shows.
    QZ_HomeGuideView *mGuideView() const { return mGuideView_; }
    QZ_HomeAdBanner *mTopView() const { return mTopView_; }
    QWidget *mMidView() const { return mMidView_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;
    // Taps on the portrait and the name; sideways swipes on the pager.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutViews();
    // The banner area, device area, pager and its separator with the banner shown or slid out.
    struct BannerFrames {
        QRect top, mid, pager, separator;
    };
    BannerFrames bannerFrames(bool adHidden) const;
    void slideBanner(bool hide);
    void fitPagesToPager(bool growShortPages);
    // What appearing does: the entries and pages rebuilt unless watches already show.
    void reloadUnlessWatchesShown();
    bool hasCurrentEntry() const;
    QVariantMap currentEntry() const;
    int indexOfImei(const QString &imei) const;
    QWidget *routerLastUI();
    void showLoginButton(const QColor &color = {});
    void hearWatchReplies();
    void handleDeviceUpdate(const QZ_DeviceChanged &change);
    void handleLogoutNotification();
    void handleScanQRCodeAddDeviceSuccessAction(const QZ_CompleteProfileOffer &offer);
    void answerProfilePrompt(int tag, int buttonIndex);
    void addTypeAnswer(int buttonIndex);
    void hearSecondFamilyPushes();
    // The family presents the chat's call screen from the tab's stack.
    void startSecondFamilyChat(const QVariantMap &device, int chatType);
    void showGuide();

    QZ_HomeAdBanner *mTopView_ = nullptr;
    QWidget *mMidView_ = nullptr;
    bool mAdHidden = false;
    QLabel *mDeviceNameLabel_ = nullptr;
    QPushButton *mAddDeviceBtn = nullptr;
    QWidget *mIconBackview_ = nullptr;
    QZ_DeviceTabStrip *mIconScrollview_ = nullptr;
    QLabel *mChildrenImgview_ = nullptr;
    QZ_PagedScrollArea *mShortcutScrollview_ = nullptr;
    QPointer<QZ_HomeGuideView> mGuideView_;
    QLabel *mShortcutBgImgview = nullptr;
    QWidget *mShortcutTopSepView = nullptr;
    QVariantList mWearArray_;
    int mCurWearIndex_ = 0;
    QList<QScrollArea *> mShortcutViewArr_;
    QZ_HomeSecondFamilyPanel *mSecondFamilyPanel;
    QZ_HomeStoryToyPanel *mStoryToyPanel;
    bool mHasLoadWatch_ = false;
    QString mPortraitName;
};
