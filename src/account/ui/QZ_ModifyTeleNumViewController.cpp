/*
 * Builds a form for replacing a phone number, whose two buttons share one check of the new number
 * and then send a request each. The code button asks for a verification code, and its countdown
 * starts once the reply callback runs. The commit button also needs a non-empty code; its reply
 * callback passes the new number to the opener and goes back. The opener has to set the old number
 * before the view loads, because it is copied into the form once, while the form is built.
 */
#include "QZ_ModifyTeleNumViewController.h"

#include "QZ_AccountFormRequest.h"
#include "QZ_AccountFormRows.h"
#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_CodeButtonCountdown.h"
#include "QZ_CommonMethod.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_PersonalInfoViewController.h"
#include "QZ_TextInputFilter.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QZ_ModifyTeleNumViewController::QZ_ModifyTeleNumViewController(QWidget *parent) : QZ_BaseEditViewController(parent)
{
    setObjectName(QStringLiteral("QZ_ModifyTeleNumViewController"));
    httpRequest = new QZ_AccountFormRequest(this);
}

void QZ_ModifyTeleNumViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    createNaviBackBtn();
    setTitle(QZ_Localizable::text("修改手机号"));
    initLocalizable();
}

void QZ_ModifyTeleNumViewController::initLocalizable()
{
    setAutoFillBackground(true);
    setStyleSheet(QZ_AccountFormRows::styleSheet(QStringLiteral("QZ_ModifyTeleNumViewController"),
                                                 QStringLiteral("mCommitBtn"))
                  + QStringLiteral("QFrame#mBackView { border: 1px solid %1; }"
                                   "QLineEdit:read-only { color: %2; }")
                      .arg(QZ_AppColors::kLine.name(), QZ_AppColors::kSecondaryText.name()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 20, 15, 20);
    layout->setSpacing(0);

    mBackView = new QFrame(this);
    mBackView->setObjectName(QStringLiteral("mBackView"));
    auto *rows = new QVBoxLayout(mBackView);
    rows->setContentsMargins(10, 0, 10, 0);
    rows->setSpacing(0);
    QZ_AccountFormRows::addFieldRow(mBackView, rows, "原手机号", QStringLiteral("mOriginalNumTF"), mOriginalNumLb,
                                    mOriginalNumTF);
    mSepLine1 = QZ_AccountFormRows::addSeparator(mBackView, rows, QStringLiteral("mSepLine1"));
    QZ_AccountFormRows::addFieldRow(mBackView, rows, "新手机号", QStringLiteral("mNewNumTF"), mNewNumLb, mNewNumTF);
    mSepLine2 = QZ_AccountFormRows::addSeparator(mBackView, rows, QStringLiteral("mSepLine2"));
    QHBoxLayout *codeRow = QZ_AccountFormRows::addFieldRow(mBackView, rows, "验证码", QStringLiteral("mAuthCodeTF"),
                                                           mAuthCodeLb, mAuthCodeTF);
    mAuthCodeBtn = new QPushButton(mBackView);
    mAuthCodeBtn->setObjectName(QStringLiteral("mAuthCodeBtn"));
    // callNet_getVerifyCode starts this countdown and viewWillDisappear stops it without a null
    // check, so it has to be created while the view loads.
    mCountdown = new QZ_CodeButtonCountdown(mAuthCodeBtn);
    codeRow->addSpacing(10);
    codeRow->addWidget(mAuthCodeBtn);
    layout->addWidget(mBackView);

    // The current number is the account's, as the opener shows it.
    mOriginalNumTF->setText(mOldPhoneStr_);
    // Both requests read the old number back from this field; read-only keeps what is sent equal
    // to what the opener set.
    mOriginalNumTF->setReadOnly(true);
    mNewNumTF->setPlaceholderText(QZ_Localizable::text("请输入11位的手机号"));
    mAuthCodeTF->setPlaceholderText(QZ_Localizable::text("请输入验证码"));
    // The limit is wider than the 11 digits the hint asks for: a 12-digit entry can be typed, and
    // refuseNewNumber judges it when a button is pressed.
    QZ_TextInputFilter::install(mNewNumTF, kNumberMaxLen, QZ_TextInputFilter::Characters::DigitsOnly);
    QZ_TextInputFilter::install(mAuthCodeTF, kCodeMaxLen, QZ_TextInputFilter::Characters::DigitsOnly);
    for (QLineEdit *field : {mNewNumTF, mAuthCodeTF}) {
        field->setInputMethodHints(Qt::ImhDigitsOnly);
        adoptTextField(field);
    }

    mCommitBtn = new QPushButton(QZ_Localizable::text("确认修改"), this);
    mCommitBtn->setObjectName(QStringLiteral("mCommitBtn"));
    layout->addSpacing(30);
    layout->addWidget(mCommitBtn);
    layout->addStretch();
    connect(mAuthCodeBtn, &QPushButton::clicked, this, &QZ_ModifyTeleNumViewController::mAuthBtnAction);
    connect(mCommitBtn, &QPushButton::clicked, this, &QZ_ModifyTeleNumViewController::mCommitBtnAction);
}

void QZ_ModifyTeleNumViewController::viewWillAppear()
{
    QZ_BaseEditViewController::viewWillAppear();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("AP"));
}

void QZ_ModifyTeleNumViewController::viewWillDisappear()
{
    QZ_BaseEditViewController::viewWillDisappear();
    mCountdown->stop();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("AP"));
}

bool QZ_ModifyTeleNumViewController::textFieldShouldReturn(QLineEdit *)
{
    // Focus moves to the screen itself, which takes it away from the field and so ends the typing.
    setFocus();
    return true;
}

// True means refused: the alert has already been shown and the caller has to stop. Both button
// actions call this first, so no request leaves with a number that fails the check.
bool QZ_ModifyTeleNumViewController::refuseNewNumber() const
{
    if (QZ_CommonMethod::isValidatePhoneNum(mNewNumTF->text()))
        return false;
    QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入正确的手机号码"));
    return true;
}

void QZ_ModifyTeleNumViewController::mAuthBtnAction()
{
    if (!refuseNewNumber())
        callNet_getVerifyCode();
}

void QZ_ModifyTeleNumViewController::callNet_getVerifyCode()
{
    httpRequest->send(QZ_AccountOperation::phoneChangeCaptcha(mOriginalNumTF->text(), mNewNumTF->text()),
                      [this](const QZ_AccountRequest &reply) {
        // Starting the countdown here rather than at the press leaves the button alone until the
        // request has been answered.
        QZ_Notifier::instance().showToast(reply.successText());
        mCountdown->start();
    });
}

void QZ_ModifyTeleNumViewController::mCommitBtnAction()
{
    if (refuseNewNumber())
        return;
    // Only an empty code is stopped here; a code of 3 digits, for instance, is sent as typed.
    if (mAuthCodeTF->text().isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入验证码"));
        return;
    }
    callNet_modifyUserPhoneNum();
}

void QZ_ModifyTeleNumViewController::callNet_modifyUserPhoneNum()
{
    // The callback keeps its own copy, so the opener gets the number that was sent even if the
    // field is edited while the request runs.
    const QString newPhone = mNewNumTF->text();
    httpRequest->send(QZ_AccountOperation::phoneModify(mOriginalNumTF->text(), newPhone, mAuthCodeTF->text()),
                      [this, newPhone](const QZ_AccountRequest &reply) {
        QZ_Notifier::instance().showToast(reply.successText());
        // The pointer turns null if the opener is destroyed first. The number is handed over
        // before going back because the opener copies it into its label when it appears again.
        if (mLastVC)
            mLastVC->setMNewPhoneStr(newPhone);
        naviBackBtnAction();
    });
}
