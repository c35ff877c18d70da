#pragma once

#include "QZ_BaseEditViewController.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QZ_CodeButtonCountdown;
class QZ_CustomTitleAlertView;
class QDate;
class QZ_PickerPanel;

// One screen binds a new watch (mode 0: IMEI, the code the watch shows, the wearer's profile),
// shows a bound watch's profile (mode 1) and edits it (mode 2), and unbinds the watch. The
// guardian's relation to the child and portrait are chosen in its guardian section. Requests go
// through the socket engine; the screen hears the answers by word once it has loaded.
//   auto *screen = new QZ_AddDeviceViewController;
//   screen->setMShowType(1); screen->setMDeviceInfo(record);   // before it is shown
class QZ_AddDeviceViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    enum Mode { Add = 0, View = 1, Edit = 2 };
    // Alert tags.
    static constexpr int kDeleteTag = 3;
    static constexpr int kBackTag = 4;
    static constexpr int kWatchCodeTag = 5;
    // Tags of the number titles.
    static constexpr int kWatchNumTag = 1;
    static constexpr int kUserMobileTag = 2;
    static constexpr qint64 kNetHudTimeoutMsecs = 60 * 1000;
    static constexpr qint64 kBackDelayMsecs = 250;
    static constexpr int kHeadSide = 80;
    static constexpr int kHeadCornerRadius = 8;
    static constexpr int kBarWidth = 20;
    static constexpr int kPickerHeight = 162;

    explicit QZ_AddDeviceViewController(QWidget *parent = nullptr);
    ~QZ_AddDeviceViewController() override;

    int mShowType() const { return mShowType_; }
    void setMShowType(int mode) { mShowType_ = mode; }
    QVariantMap mDeviceInfo() const { return mDeviceInfo_; }
    void setMDeviceInfo(const QVariantMap &record) { mDeviceInfo_ = record; }

    // The form checked and turned into the wearer profile; nothing (and its alert shown) when a
    // check fails.
    std::optional<QVariantMap> getInputDic();
    // Whether the head shown differs from the one the screen opened with (a photo taken).
    bool headImageChanged() const;

    // User actions.
    void manualAddAction();
    void naviRightEditAction();
    void naviRightSaveAction();
    void naviBackBtnAction() override;
    void openCameraAction();
    void takeOnePicture(int index);
    void getQrcodeAction();
    void selectGenderAction();
    void selectBirthdayAction();
    void selectRelationAction();
    void getBindCodeByImei();
    void deleteAction();
    void showWatchMobileHelp();
    void showPhoneMobileHelp();
    // Puts the cursor in the watch's number (tag 1) or the guardian's.
    void editPhoneNumAction(int tag);

    // Answers of the guardian pickers and the contact editor.
    void QZ_Guardian_SelectRelationShip(int relationIndex, int picId);
    void QZ_New_SelectRelationShip(int relationNumber, const QString &title);
    void QZ_AddContact_Info(const QVariantMap &info);

    // The relation information of a watch as the device server reports it is usable.
    static bool isValideRelationInfo(const QVariantMap &info);
    // The first free relation number (1-6, 7 when all are taken) of mTrackerBindedRS; 0 without
    // usable information or for the older family.
    int getValidateRelationIndex() const;
    QVariantMap mTrackerBindedRS() const { return mTrackerBindedRS_; }
    int mRelationShipId() const { return mRelationShipId_; }
    int mRelationPicId() const { return mRelationPicId_; }
    QString mRelationName() const { return mRelationName_; }
    QImage headImage() const { return mHeadImage; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building the form (QZ_AddDeviceViewController.cpp).
    void buildViews();
    void initViewElements();
    void initHeadPartViewContent();
    // The photo being uploaded, else the stored head, else the default.
    void showCurrentHead();
    void headImageStored(const QVariantMap &notice);
    void showPowerAndSignal();
    void initPersonInfoPartContent();
    void initWatchInfoPartContent();
    void initBottomFunction();
    void alignValueColumn();
    void setHeadImage(const QImage &image);
    int getSignalLevel() const;
    static QString getGenderTitleStr(int gender);
    void showBirthdayTitle();
    void answerAlert(int tag, int buttonIndex);
    void showTaggedAlert(const QString &title, const QString &message, const QString &cancel,
                         const QStringList &others, int tag);

    // The head photo (QZ_AddDeviceViewControllerPhoto.cpp).
    void photoTaken(const QImage &image);

    // The gender and birthday pickers (QZ_AddDeviceViewControllerPickers.cpp).
    void genderChanged(int gender);
    void birthdayChanged(const QDate &date);

    // The guardian section (QZ_AddDeviceViewControllerRelation.cpp).
    void initGuardianInfoContent();
    void updateValidateRelationShip(const QVariantMap &info);
    bool isNewRelationStyle() const;
    void showRelationPortrait(const QString &imageName, bool cropped);
    void showUploadedPortrait();
    QString relationImageName(int number, const QVariantMap &headSource) const;

    // Requests and replies (QZ_AddDeviceViewControllerRequests.cpp).
    void readyToSendWatchCode();
    void socketCall_SendWatchCode();
    void socketCall_GetBindedRelationship(const QString &imei);
    void socketCall_ManualBind(const QVariantMap &para);
    void socketCall_ModifyDeviceInfo(const QVariantMap &para);
    void socketCall_DeleteDevice();
    void socketCall_UploadDeviceHeadImg(const QVariant &wearId);
    void showNetHud();
    void hideNetHud();
    void hearWatchReplies();
    void watchCodeSent(const QVariantMap &para);
    void bound(const QVariantMap &para);
    void saved();
    void unbound();
    void relationsRead(const QVariantMap &para);
    // Battery and signal, and with the profile the whole record, as the cache now has them.
    void refreshFromCache(bool withProfile);

    int mShowType_ = Add;
    QVariantMap mDeviceInfo_;
    int mGenderType = 0;
    QString mBirthdayStr;
    QImage mOriginalImg;
    QImage mHeadImage;
    QImage mUploadingHead; // sent at a save, shown until the stored head takes over
    int mNetHud = 0;

    int mRelationShipId_ = 0;
    int mRelationPicId_ = 1;
    QString mRelationName_;
    QStringList mRelationshipArr;
    QString mImageServer;
    QString mImageName;
    QVariantMap mTrackerBindedRS_;

    QScrollArea *mScrollView = nullptr;
    QWidget *mContentView = nullptr;
    QLabel *mHeadImgview = nullptr;
    QPushButton *mOpenCamera = nullptr;
    QLabel *mNameTitleLabel = nullptr;
    QLineEdit *mNicknameField = nullptr;
    QPushButton *mGetQrcodeBtn = nullptr;
    QLabel *mPowerTitleLabel = nullptr;
    QLabel *mPowerLabel = nullptr;
    QFrame *mPowerBackImgview = nullptr;
    QFrame *mPowerImgview = nullptr;
    QLabel *mSignalLabel = nullptr;
    QFrame *mSignalBackImgview = nullptr;
    QFrame *mSignalImgview = nullptr;
    QLabel *mGenderTitleLabel = nullptr;
    QPushButton *mGenderSelectBtn = nullptr;
    QLabel *mBirthdayTitleLabel = nullptr;
    QPushButton *mBirthdaySelectBtn = nullptr;
    QLabel *mHeightTitleLabel = nullptr;
    QLineEdit *mHeightField = nullptr;
    QLabel *mWeightTitleLabel = nullptr;
    QLineEdit *mWeightField = nullptr;
    QWidget *mWatchNumRow = nullptr;
    QLabel *mWatchNumTitleLabel = nullptr;
    QLineEdit *mWatchNumField = nullptr;
    QPushButton *mWatchMobileBtn = nullptr;
    QLabel *mUserMobileTitleLabel = nullptr;
    QLineEdit *mUserMobileField = nullptr;
    QPushButton *mUserMobileBtn = nullptr;
    QLabel *mImeiTitleLabel = nullptr;
    QLineEdit *mImeiField = nullptr;
    QLabel *mRelationTitleLabel = nullptr;
    QPushButton *mRelationSelectBtn = nullptr;
    QLabel *mGuardianPortraitLabel = nullptr;
    QPushButton *mPortraitSelectBtn = nullptr;
    QWidget *mCodeRow = nullptr;
    QLineEdit *mVerifyCodeField = nullptr;
    QPushButton *mGetVerifyBtn = nullptr;
    QPushButton *mDeleteBtn = nullptr;
    QPushButton *mRightNaviBtn = nullptr;
    QZ_CodeButtonCountdown *mVerifyCodeTimer = nullptr;
    QZ_PickerPanel *mGenderPickerview = nullptr;
    QZ_PickerPanel *mBirthdayPickerview = nullptr;
};
