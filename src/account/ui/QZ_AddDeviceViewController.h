#pragma once

#include "QZ_BaseEditViewController.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
struct QZ_DeviceChanged;
class QZ_CodeButtonCountdown;
class QZ_CustomTitleAlertView;
class QDate;
class QZ_GuardianRelationSection;
class QZ_PickerPanel;
class QZ_WatchLevelsView;
class QZ_WatchProfileRequests;

// Size: one form of a dozen rows in three modes, whose rows fill, check and answer their pickers
// together; the guardian rows, the battery and signal, and the requests are classes of their own.
// One screen binds a new watch (mode 0: IMEI, the code the watch shows, the wearer's profile),
// shows a bound watch's profile (mode 1) and edits it (mode 2), and unbinds the watch. The
// guardian's relation to the child and portrait are chosen in its guardian section. Requests go
// through the socket engine; the screen hears the answers once it has loaded.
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
    static constexpr qint64 kBackDelayMsecs = 250;
    static constexpr int kHeadSide = 80;
    static constexpr int kHeadCornerRadius = 8;
    static constexpr int kPickerHeight = 162;

    explicit QZ_AddDeviceViewController(QWidget *parent = nullptr);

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
    void getBindCodeByImei();
    void deleteAction();
    void showWatchMobileHelp();
    void showPhoneMobileHelp();
    // Puts the cursor in the watch's number (tag 1) or the guardian's.
    void editPhoneNumAction(int tag);

    // The guardian's relation and portrait rows (built when the screen loads).
    QZ_GuardianRelationSection *guardianSection() const { return mGuardianSection; }
    QImage headImage() const { return mHeadImage; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    // Building the form (QZ_AddDeviceViewController.cpp).
    void buildViews();
    void initViewElements();
    void initHeadPartViewContent();
    // The photo being uploaded, else the stored head, else the default.
    void showCurrentHead();
    void headImageStored(const QZ_DeviceChanged &notice);
    // The upload answered (stored or refused) or never to be answered: the head shown follows,
    // and a save waiting on it is reported.
    void headUploadEnded(bool stored, const QString &failure);
    void initPersonInfoPartContent();
    void initWatchInfoPartContent();
    void initBottomFunction();
    void alignValueColumn();
    void setHeadImage(const QImage &image);
    static QString getGenderTitleStr(int gender);
    void showBirthdayTitle();
    void answerAlert(int tag, int buttonIndex);
    void showTaggedAlert(const QString &title, const QString &message, const QString &cancel,
                         const QStringList &others, int tag);
    void photoTaken(const QImage &image);

    // The gender and birthday pickers (QZ_AddDeviceViewControllerPickers.cpp).
    void genderChanged(int gender);
    void birthdayChanged(const QDate &date);

    // What the screen asks of the device server and does with the answers
    // (QZ_AddDeviceViewControllerRequests.cpp).
    void hearWatchReplies();
    void readyToSendWatchCode();
    void socketCall_SendWatchCode();
    void socketCall_GetBindedRelationship(const QString &imei);
    void socketCall_UploadDeviceHeadImg(const QVariant &wearId);
    void watchCodeSent(const QVariantMap &para);
    void bound(const QVariantMap &para);
    void saved();
    void unbound();
    // Battery and signal, and with the profile the whole record, as the cache now has them.
    void refreshFromCache(bool withProfile);

    int mShowType_ = Add;
    QVariantMap mDeviceInfo_;
    int mGenderType = 0;
    QString mBirthdayStr;
    QImage mOriginalImg;
    QImage mHeadImage;
    QImage mUploadingHead; // sent at a save, shown until the stored head takes over
    bool mSaveAwaitsHead = false; // the profile is saved; "保存成功" waits for the photo

    QZ_WatchProfileRequests *mRequests = nullptr;
    QZ_GuardianRelationSection *mGuardianSection = nullptr;

    QScrollArea *mScrollView = nullptr;
    QWidget *mContentView = nullptr;
    QLabel *mHeadImgview = nullptr;
    QPushButton *mOpenCamera = nullptr;
    QLabel *mNameTitleLabel = nullptr;
    QLineEdit *mNicknameField = nullptr;
    QPushButton *mGetQrcodeBtn = nullptr;
    QZ_WatchLevelsView *mLevelsView = nullptr;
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
    QWidget *mCodeRow = nullptr;
    QLineEdit *mVerifyCodeField = nullptr;
    QPushButton *mGetVerifyBtn = nullptr;
    QPushButton *mDeleteBtn = nullptr;
    QPushButton *mRightNaviBtn = nullptr;
    QZ_CodeButtonCountdown *mVerifyCodeTimer = nullptr;
    QZ_PickerPanel *mGenderPickerview = nullptr;
    QZ_PickerPanel *mBirthdayPickerview = nullptr;
};
