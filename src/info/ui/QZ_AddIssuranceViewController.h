#pragma once

#include "QZ_BaseEditViewController.h"
#include "QZ_IssuranceApplication.h"

#include <QVariantMap>

class QLabel;
class QLineEdit;
class QPushButton;

// Size: one form of some twenty fields, choices and links laid out by hand, checked in one fixed order and
// sent as one application; the signature is its only other part.
// The application for the selected watch's child insurance: the holder (the child's father or
// mother) and the child, the agreement to the insurer's terms and notes, and a hand-written
// signature. Every opening starts without a signature; the entries are checked in a fixed order,
// a last confirmation asked, and the application sent as C_INSURANCE_POLICY.
class QZ_AddIssuranceViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr int kFatherTag = 3000;
    static constexpr int kMotherTag = 3001;
    static constexpr qint64 kNetHudTimeoutMsecs = 60 * 1000;

    // The insurer's programme record ("termsUrl", "cautionsUrl", …) from the entry.
    explicit QZ_AddIssuranceViewController(const QVariantMap &issuranceDic = {}, QWidget *parent = nullptr);
    ~QZ_AddIssuranceViewController() override;

    QVariantMap mIssuranceDic() const { return mIssuranceDic_; }
    int chooseTag() const { return mChooseTag; }
    bool agreeBtn() const { return mAgreed; }
    bool isBusy() const { return mNetHud != 0; }
    QLineEdit *nameTextField() const { return mNameField; }
    QLineEdit *policysfzTextField() const { return mHolderIdField; }
    QLineEdit *emailTextField() const { return mEmailField; }
    QLineEdit *telTextField() const { return mPhoneField; }
    QLineEdit *BabyNameTextField() const { return mChildNameField; }
    QLineEdit *BabySfzTextField() const { return mChildIdField; }
    QLineEdit *ProvinceTextField() const { return mProvinceField; }
    QPushButton *babaChooseBtn() const { return mFatherBtn; }
    QPushButton *mmChooseBtn() const { return mMotherBtn; }
    QPushButton *TickBtn() const { return mTickBtn; }
    QPushButton *submit() const { return mSubmitBtn; }
    QPushButton *SigntureBtn() const { return mSignatureBtn; }
    QPushButton *bxtkBtn() const { return mTermsBtn; }
    QPushButton *cbxzBtn() const { return mCautionsBtn; }
    QLabel *SignatureImageView() const { return mSignatureImage; }

    void didChangeValueForChooseBtn(int tag);
    void agreeAction();
    void changeAction();
    void addressPickerViewFinishSelect(int row);
    void onSigntureBtn();
    void getSignatureImageView();
    void onClickSubmitBtn();
    void socket_C_INSURANCE_POLICY();
    void showWebUrlWithTitle(const QString &url, const QString &title);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    QString selectedImei() const;
    QString chosenProvince() const;
    QZ_IssuranceApplication::Entries entries() const;
    QLineEdit *fieldOf(QZ_IssuranceApplication::Field field) const;
    void hideNetHud();
    void policyAnswered(const QZ_ReplyEvent &reply);
    QWidget *buildForm();

    QVariantMap mIssuranceDic_;
    int mChooseTag = kFatherTag;
    bool mAgreed = false;
    int mNetHud = 0;
    QLineEdit *mNameField = nullptr;
    QLineEdit *mHolderIdField = nullptr;
    QLineEdit *mEmailField = nullptr;
    QLineEdit *mPhoneField = nullptr;
    QLineEdit *mChildNameField = nullptr;
    QLineEdit *mChildIdField = nullptr;
    QLineEdit *mProvinceField = nullptr;
    QPushButton *mFatherBtn = nullptr;
    QPushButton *mMotherBtn = nullptr;
    QPushButton *mTickBtn = nullptr;
    QPushButton *mSubmitBtn = nullptr;
    QPushButton *mSignatureBtn = nullptr;
    QPushButton *mTermsBtn = nullptr;
    QPushButton *mCautionsBtn = nullptr;
    QLabel *mSignatureImage = nullptr;
    QLabel *mSignatureHint = nullptr;
};
