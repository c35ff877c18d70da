#pragma once

#include "QZ_BaseEditViewController.h"

#include <QVariantMap>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QZ_AccountFormRequest;

// The logged-in guardian's profile: user name, nickname, e-mail address, QQ number and (outside
// the oversea editions) the mobile number. Read once per screen ("/member_info", opt 3); the
// nickname and e-mail address are edited after "编辑" and saved with "保存" ("/member_modify",
// opt 8). The QQ number is shown only: the save carries none. The mobile number changes on its
// own screen, which hands the new number back through setMNewPhoneStr.
class QZ_PersonalInfoViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr int kNickMaxLen = 50;
    static constexpr qint64 kLeaveDelayMsecs = 250;

    explicit QZ_PersonalInfoViewController(QWidget *parent = nullptr);

    QString mNewPhoneStr() const { return mNewPhoneStr_; }
    void setMNewPhoneStr(const QString &phone) { mNewPhoneStr_ = phone; }

    void editBtnAction();
    void naviBackBtnAction() override;
    void alertViewClickedButtonAtIndex(int buttonIndex);
    void telephoneBtnAction();
    bool isEditing() const;
    bool textFieldShouldReturn(QLineEdit *field) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void initLocalizable();
    QFrame *addPanel(const QString &name);
    void setFieldsEditable(bool editable);
    // The first save check that fails, with its field focused and edit mode kept; false when none.
    bool refuseSave();
    void backAction();
    void callNet_GetPersonalInfomation();
    void callNet_ModifyPersonalInfomation();
    void fillSubViews(const QVariantMap &profile);

    QFrame *mSepLine1 = nullptr;
    QFrame *mSepLine2 = nullptr;
    QFrame *mSepLine3 = nullptr;
    QFrame *mTopBaseView = nullptr;
    QLabel *mUserTitleLabel = nullptr;
    QLabel *mNickLabel = nullptr;
    QLabel *mEmailLabel = nullptr;
    QLabel *mQQNumberLabel = nullptr;
    QLineEdit *mUserNameTF = nullptr;
    QLineEdit *mNickTF = nullptr;
    QLineEdit *mEmailTF = nullptr;
    QLineEdit *mQQNumTF = nullptr;
    QFrame *mBottomBaseView = nullptr;
    QLabel *mTelephoneNumLb = nullptr;
    QLabel *mTeleNumberLb = nullptr;
    QPushButton *mBackBtn = nullptr;
    QZ_AccountFormRequest *httpRequest = nullptr;
    QString mNewPhoneStr_;
};
