#pragma once

#include "QZ_BaseEditViewController.h"
#include "QZ_NetHud.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QZ_PortraitUpload;

// Size: one form: the eleven preset heads and the photo, the three fields and the upload all fill the one
// contact handed back on save; the head buttons are most of its lines.
// One phone-book contact: its name, number and short number, and its head, one of eleven preset
// pictures or a photo (head 11) taken or picked and uploaded at once. "保存" hands the contact to
// the delegate and goes back; nothing goes to the watch from here.
class QZ_AddContactViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr int kHeadSide = 90;
    static constexpr int kHeadCount = 12;
    static constexpr int kPhotoHead = 11;
    static constexpr int kNameMaxLen = 50;
    static constexpr int kPhoneMaxLen = 20;

    explicit QZ_AddContactViewController(QWidget *parent = nullptr);
    ~QZ_AddContactViewController() override;

    // The contact to edit ({no, name, mobile, familyMobile, picId, avatar, imageServer, imei,
    // source}); the delegate is held weakly and takes the result when it is a
    // QZ_AddContact_Delegate; without showPhone the number rows are hidden.
    void initAddContactViewWithDelegateShowPhone(const QVariantMap &contact, QObject *delegate, bool showPhone);
    // The editor as an opener elsewhere asks for it by name: the contact's keys, "showPhone"
    // (absent: the number rows hide) and "answer", a std::function<void(const QVariantMap &)>
    // that takes the result.
    static QZ_BaseViewController *openedByName(const QVariantMap &args);

    int mSelectHeadIndex() const { return mSelectHeadIndex_; }
    QString imageNameStr() const { return imageNameStr_; }
    QList<QPushButton *> mHeadBtnArr() const { return mHeadBtnArr_; }
    QPushButton *mHeadBorderView() const { return mHeadBorderView_; }
    QLineEdit *mNameField() const { return mNameField_; }
    QLineEdit *mPhoneField() const { return mPhoneField_; }
    QLineEdit *mShortMobileFiled() const { return mShortMobileFiled_; }
    QScrollArea *mScrollView() const { return mScrollView_; }
    bool isUploading() const;

    void saveAction();
    void takeOnePicture(int index);

protected:
    void viewDidAppear() override;

private:
    void initViewElements(bool showPhone);
    void createHeadBtn();
    void initSelectedBtn();
    void selectOneHead(int head);
    void repeatSelectAction();
    void moveBorderWithSelectIndex(int head);
    void photoTaken(const QImage &picture);
    void http_uploadSelectedImage(const QImage &bitmap);
    void uploadFinished();
    QString relationName(int head) const;
    bool recordHasName() const;

    QVariantMap mHandleDic;
    QPointer<QObject> mDelegate;
    bool mShowPhone = true;
    int mSelectHeadIndex_ = 0;
    QString imageNameStr_;
    QString imageServerStr;
    QPointer<QZ_PortraitUpload> httpRequest;
    bool mSaveAfterUpload = false;
    bool mScrollToSelection = false; // "保存" was tapped while the photo was on its way
    QZ_NetHud mNetHud;
    QList<QPushButton *> mHeadBtnArr_;
    QPushButton *mHeadBorderView_ = nullptr;
    QScrollArea *mScrollView_ = nullptr;
    QWidget *mTotalView = nullptr;
    QWidget *mTopView = nullptr;
    QWidget *mBottomView = nullptr;
    QWidget *mBottomSepline = nullptr;
    QWidget *mTopSeplineImgview = nullptr;
    QLineEdit *mNameField_ = nullptr;
    QLineEdit *mPhoneField_ = nullptr;
    QLineEdit *mShortMobileFiled_ = nullptr;
};
