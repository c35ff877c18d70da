#pragma once

#include "QZ_BaseHttpViewController.h"
#include "QZ_RX27Device.h"
#include "QZ_RX27DeviceOps.h"
#include "QZ_RX27RelationOps.h"
#include "QZ_PickerPanel.h"

#include <QPointer>
#include <QPushButton>
#include <QVariantMap>

class QLabel;
class QLineEdit;
class QScrollArea;
struct QZ_SecondFamilyPush;

// Size: one form: its two panels of fields, the two pickers and the portrait upload all feed the one save of
// the one device record, and the upload holds that save; the unbinding and the password reset are a request
// each.
// A second-family device's details and the guardian's relation to it: the device's nickname, sex,
// birthday and number (the administrator's to change), the guardian's relation name, phone and
// portrait, the monitor password's reset (administrators) and unbinding. "保存" sends the fields
// as shown (locked ones with their values) and keeps the saved copy in the family's list and in
// the relations screen it was opened from; a birthday or number the record never had is left
// out. A portrait still uploading holds the save until it is done.
class QZ_RX27EditViewController : public QZ_BaseHttpViewController {
    Q_OBJECT
public:
    static constexpr int kNickNameMaxLen = 15;
    static constexpr int kFieldMaxLen = 20;
    static constexpr int kPickerHeight = 162;
    static constexpr int kPortraitSide = 60;
    static constexpr int kYearsBack = 100;

    explicit QZ_RX27EditViewController(QWidget *parent = nullptr);

    void setMHandleDic(const QVariantMap &device) { mHandleDic_ = device; }
    QVariantMap mHandleDic() const { return mHandleDic_; }
    void setMLastVC(QObject *lastVC) { mLastVC_ = lastVC; }
    QObject *mLastVC() const { return mLastVC_; }
    QString mPortraitUrlStr() const { return mPortraitUrlStr_; }
    // 0 "女", 1 "男", any other "保密".
    static QString getGenderTitleStr(int row);

    QScrollArea *mBackScrollView() const { return mBackScrollView_; }
    QLineEdit *mNickNameField() const { return mNickNameField_; }
    QLineEdit *mImeiField() const { return mImeiField_; }
    QLineEdit *mMobileField() const { return mMobileField_; }
    QPushButton *mGenderBtn() const { return mGenderBtn_; }
    QPushButton *mBirthdayBtn() const { return mBirthdayBtn_; }
    QLineEdit *mRelationField() const { return mRelationField_; }
    QLineEdit *mRelationMobile() const { return mRelationMobile_; }
    QPushButton *mPortraitBtn() const { return mPortraitBtn_; }
    QPushButton *mDeleteBtn() const { return mDeleteBtn_; }
    QPushButton *mModifyPassBtn() const { return mModifyPassBtn_; }
    QPushButton *mSaveBtn() const { return mSaveBtn_; }
    QZ_PickerPanel *mGenderPickerview() const { return mGenderPickerview_; }
    QZ_PickerPanel *mBirthdayPickerview() const { return mBirthdayPickerview_; }
    bool isSaveWaitingForUpload() const { return mSaveAfterUpload; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initViewElments();
    QLineEdit *makeField(const char *name, int maxLen);
    QPushButton *makeValueButton(const char *name);
    QLabel *makeCaption(QWidget *panel, const QString &text);
    static void lock(QWidget *control);
    void fillIn();
    void saveAction();
    void unbundAction();
    void resetChatPassAction();
    void selectGenderAction();
    void selectBirthdayAction();
    void datePickerValueChanged();
    QZ_PickerPanel *makePanel(int form, const char *name);
    void selectPortraitAction();
    void portraitTaken(const QImage &picture);
    void httpUploadSelectedImage(const QImage &portrait);
    void uploadSelectedImageRequestFinished(QZ_HttpJob *job);
    void httpCallEditRX27();
    void httpCallDeleteRelation();
    template <typename Op>
    void send(const typename Op::Info &info, void (QZ_RX27EditViewController::*finished)(const QZ_RX27Call<Op> &));
    void editRX27RequestFinished(const QZ_RX27Call<QZ_RX27EditInfo> &request);
    void deleteBindRequestFinished(const QZ_RX27Call<QZ_RX27DeleteRelation> &request);
    void rx27ApnsAction(const QZ_SecondFamilyPush &push);
    bool uploadRunning() const;
    // The handled record as read.
    QZ_RX27Device device() const { return QZ_RX27Device::fromRecord(mHandleDic_); }

    QVariantMap mHandleDic_;
    QPointer<QObject> mLastVC_;
    QString mPortraitUrlStr_;
    QString mBirthdayStr;
    bool mSaveAfterUpload = false;
    QScrollArea *mBackScrollView_ = nullptr;
    QWidget *mContentView = nullptr;
    QWidget *mFirstBackView = nullptr;
    QWidget *mSecondBackView = nullptr;
    QList<QLabel *> mFirstCaptions;
    QList<QLabel *> mSecondCaptions;
    QLineEdit *mNickNameField_ = nullptr;
    QLineEdit *mImeiField_ = nullptr;
    QLineEdit *mMobileField_ = nullptr;
    QPushButton *mGenderBtn_ = nullptr;
    QString mSex_; // as it travels
    QPushButton *mBirthdayBtn_ = nullptr;
    QLineEdit *mRelationField_ = nullptr;
    QLineEdit *mRelationMobile_ = nullptr;
    QPushButton *mPortraitBtn_ = nullptr;
    QPushButton *mDeleteBtn_ = nullptr;
    QPushButton *mModifyPassBtn_ = nullptr;
    QPointer<QPushButton> mSaveBtn_;
    QPointer<QZ_PickerPanel> mGenderPickerview_;
    QPointer<QZ_PickerPanel> mBirthdayPickerview_;
    QPointer<QZ_HttpJob> mUpload;
};
