/*
 * Builds one form for both editions and lets the oversea flag decide what its first and fourth
 * fields mean, how they are limited and which request is sent. The code button checks the phone
 * number and opens the image-code pop-up, whose signal returns to this screen and starts the
 * countdown on that button. The register button copies the fields into a form object, alerts the
 * first problem it reports, and otherwise sends one of two requests. Both requests end in the same
 * handler, which saves the account and leaves the screen.
 */
#include "QZ_RegisterViewController.h"

#include "QZ_AccountFormRequest.h"
#include "QZ_AccountFormRows.h"
#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_CodeButtonCountdown.h"
#include "QZ_CommonMethod.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_EmailAddress.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_RegistStaticVertifyCodeAlert.h"
#include "QZ_RegistrationForm.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SystemConfig.h"
#include "QZ_TextInputFilter.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QZ_RegisterViewController::QZ_RegisterViewController(QWidget *parent) : QZ_BaseEditViewController(parent)
{
    setObjectName(QStringLiteral("QZ_RegisterViewController"));
    // The request helper exists from construction on, but the fields stay null until viewDidLoad
    // builds them, so the actions that read them must not run earlier.
    httpRequest = new QZ_AccountFormRequest(this);
}

QZ_RegisterViewController::~QZ_RegisterViewController() = default;

void QZ_RegisterViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    createNaviBackBtn();
    initViewElements();
}

void QZ_RegisterViewController::initViewElements()
{
    setTitle(QZ_Localizable::text("注册"));
    setAutoFillBackground(true);
    // These rules select widgets by object name, so the names given to the widgets below must stay
    // equal to the ones used here.
    setStyleSheet(QZ_AccountFormRows::styleSheet(QStringLiteral("QZ_RegisterViewController"),
                                                 QStringLiteral("mRegisterBtn"))
                  + QStringLiteral("QPushButton#mViewProtocolBtn { border: none; color: %1; font-size: 14px; }"
                                   "QLabel#mReadLabel { font-size: 14px; }").arg(QZ_AppColors::kBrandBlue.name()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);

    const bool oversea = QZ_SystemConfig::shareSystemConfig()->isOverseaType();
    // Fills in the label and field pointers passed to it, which are null until then. Everything
    // that touches a field therefore has to come after its row.
    QZ_AccountFormRows::addFieldRow(this, layout, "用户名", QStringLiteral("mUsernameField"), mAccountTitleLabel,
                                    mUsernameField);
    mSepLine1 = QZ_AccountFormRows::addSeparator(this, layout, QStringLiteral("mSepLine1"));
    QZ_AccountFormRows::addFieldRow(this, layout, "密码", QStringLiteral("mPasswordField"), mPassTitleLabel,
                                    mPasswordField);
    mSepLine2 = QZ_AccountFormRows::addSeparator(this, layout, QStringLiteral("mSepLine2"));
    QZ_AccountFormRows::addFieldRow(this, layout, "确认密码", QStringLiteral("mConfirmField"), mConfirmTitleLabel,
                                    mConfirmField);
    mSepLine3 = QZ_AccountFormRows::addSeparator(this, layout, QStringLiteral("mSepLine3"));
    // The fourth field holds the e-mail address in oversea editions and the SMS code otherwise.
    // The row's layout is kept because the code button is appended to it.
    QHBoxLayout *codeRow = QZ_AccountFormRows::addFieldRow(this, layout, oversea ? "邮箱" : "验证码",
                                                           QStringLiteral("mEmailField"), mEmailTitleLabel, mEmailField);
    mSepLine4 = QZ_AccountFormRows::addSeparator(this, layout, QStringLiteral("mSepLine4"));
    for (QLineEdit *field : {mUsernameField, mPasswordField, mConfirmField, mEmailField})
        adoptTextField(field);
    mPasswordField->setEchoMode(QLineEdit::Password);
    mConfirmField->setEchoMode(QLineEdit::Password);
    mPasswordField->setPlaceholderText(QZ_Localizable::text("请输入6-16个字符"));
    mConfirmField->setPlaceholderText(QZ_Localizable::text("请再次输入密码"));

    mVerifyCodeBtn = new QPushButton(this);
    mVerifyCodeBtn->setObjectName(QStringLiteral("mVerifyCodeBtn"));
    mCountdown = new QZ_CodeButtonCountdown(mVerifyCodeBtn);
    // The code field ends 10 points before the code button.
    codeRow->addSpacing(10);
    codeRow->addWidget(mVerifyCodeBtn);
    // The button is created in both editions and only hidden here, so the countdown and the click
    // connection have a valid object either way.
    if (oversea) {
        mUsernameField->setPlaceholderText(QZ_Localizable::text("请输入2-20个字符"));
        mEmailField->setPlaceholderText(QZ_Localizable::text("用于找回密码"));
        mVerifyCodeBtn->hide();
    } else {
        mUsernameField->setPlaceholderText(QZ_Localizable::text("请输入11位手机号"));
        // The hint only suggests a keyboard to the input method; the digits-only rule itself is
        // set by limitTyping below.
        mUsernameField->setInputMethodHints(Qt::ImhDigitsOnly);
        mEmailField->setPlaceholderText(QZ_Localizable::text("请输入验证码"));
        mEmailField->setInputMethodHints(Qt::ImhDigitsOnly);
    }
    limitTyping(mUsernameField, QZ_RegistrationForm::kUserNameMaxLen, !oversea);
    limitTyping(mPasswordField, QZ_RegistrationForm::kPasswordMaxLen, false);
    limitTyping(mConfirmField, QZ_RegistrationForm::kPasswordMaxLen, false);
    // Domestic editions accept up to 6 digits here. Oversea editions accept any characters up to
    // the e-mail limit, so the last argument turns false together with the longer limit.
    limitTyping(mEmailField, oversea ? QZ_EmailAddress::kMaxLength : kCodeMaxLen, !oversea);

    auto *agreement = new QHBoxLayout;
    mCheckBtn = new QCheckBox(this);
    mCheckBtn->setObjectName(QStringLiteral("mCheckBtn"));
    // The application's own box and tick, as the other agreement rows draw them, not the desktop's.
    mCheckBtn->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 18px; height: 18px; image: url(:/images/qzlogin_check.svg); }"
                                            " QCheckBox::indicator:checked { image: url(:/images/qzlogin_checked.svg); }"));
    mReadLabel = new QLabel(QZ_Localizable::text("我已阅读并同意"), this);
    mReadLabel->setObjectName(QStringLiteral("mReadLabel"));
    mViewProtocolBtn = new QPushButton(QZ_Localizable::text("用户协议"), this);
    mViewProtocolBtn->setObjectName(QStringLiteral("mViewProtocolBtn"));
    agreement->addStretch();
    agreement->addWidget(mCheckBtn);
    agreement->addSpacing(5);
    agreement->addWidget(mReadLabel);
    agreement->addWidget(mViewProtocolBtn);
    // Leaves the explicit 5 points after the box as the only gap in the row; the stretch in front
    // pushes the row to the right.
    agreement->setSpacing(0);
    layout->addSpacing(16);
    layout->addLayout(agreement);

    mRegisterBtn = new QPushButton(QZ_Localizable::text("注册"), this);
    mRegisterBtn->setObjectName(QStringLiteral("mRegisterBtn"));
    layout->addSpacing(20);
    layout->addWidget(mRegisterBtn);
    layout->addStretch();

    connect(mRegisterBtn, &QPushButton::clicked, this, &QZ_RegisterViewController::registerAction);
    connect(mVerifyCodeBtn, &QPushButton::clicked, this, &QZ_RegisterViewController::getVerifyAction);
    connect(mViewProtocolBtn, &QPushButton::clicked, this, &QZ_RegisterViewController::viewProtocolAction);
}

// Applies the same maximum twice: in the installed filter, and again after each edit by the user.
// textEdited is not emitted for setText, so text set by code does not trigger the second step.
void QZ_RegisterViewController::limitTyping(QLineEdit *field, int maxLen, bool digitsOnly)
{
    QZ_TextInputFilter::install(field, maxLen,
                                digitsOnly ? QZ_TextInputFilter::Characters::DigitsOnly
                                           : QZ_TextInputFilter::Characters::Any);
    connect(field, &QLineEdit::textEdited, this,
            [field, maxLen] { QZ_CommonViewMethod::limitInputWithField(maxLen, field); });
}

void QZ_RegisterViewController::viewWillAppear()
{
    QZ_BaseEditViewController::viewWillAppear();
    // The page name must be the same in viewWillDisappear, where the page view begun here is
    // ended.
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("ZC"));
}

void QZ_RegisterViewController::viewWillDisappear()
{
    QZ_BaseEditViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("ZC"));
}

bool QZ_RegisterViewController::textFieldShouldReturn(QLineEdit *field)
{
    // Return closes the input and does not submit the form.
    field->clearFocus();
    return true;
}

// Passes only the user name and the fourth field on to the base class.
void QZ_RegisterViewController::textFieldDidEndEditing(QLineEdit *field)
{
    // Passwords stay as typed, as the login screen sends them.
    if (field != mPasswordField && field != mConfirmField)
        QZ_BaseEditViewController::textFieldDidEndEditing(field);
}

void QZ_RegisterViewController::viewProtocolAction()
{
    pushScreen(QZ_ScreenFactoryTable::shared().createWebPage(QZ_WebPage::userAgreement()));
}

// The number is checked before the pop-up opens, because the pop-up requests a picture for it at
// once. The pop-up keeps its own copy, so a later edit of the field does not change the number it
// works with.
void QZ_RegisterViewController::getVerifyAction()
{
    const QString phone = mUsernameField->text();
    if (!QZ_CommonMethod::isValidatePhoneNum(phone)) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入11位的手机号"));
        return;
    }
    // The returned pointer is not kept, as the answer arrives through the staticVertifyCodeSuccess
    // slot. The second argument, the imei, is left empty.
    QZ_RegistStaticVertifyCodeAlert::customPopViewWithDelegateWithImeiWithMoblie(this, QString(), phone);
}

// The pop-up looks this slot up by its signature at run time. Renaming it or changing its
// parameter would still compile, but the countdown would no longer start. A rejected image code
// does not get here, so the button is then not counted down.
void QZ_RegisterViewController::staticVertifyCodeSuccess(QZ_RegistStaticVertifyCodeAlert *)
{
    mCountdown->start();
}

void QZ_RegisterViewController::registerAction()
{
    QZ_RegistrationForm form;
    form.agreed = mCheckBtn->isChecked();
    form.userName = mUsernameField->text();
    form.password = mPasswordField->text();
    form.confirmation = mConfirmField->text();
    form.fourth = mEmailField->text();
    // The form applies the rules of the current edition and returns the first broken one as
    // untranslated text, which is translated just before the alert. An empty string means that the
    // request may be sent.
    const QString problem = form.firstProblem(QZ_SystemConfig::shareSystemConfig()->isOverseaType());
    if (!problem.isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text(problem));
        return;
    }
    // Uses the same flag as the check above, so the fields are sent in the meaning they were
    // checked for.
    if (QZ_SystemConfig::shareSystemConfig()->isOverseaType())
        httpCall_usernameRegister();
    else
        httpCall_register();
}

void QZ_RegisterViewController::httpCall_register()
{
    // White space is trimmed from the phone number but not from the password, where a space counts
    // as a character.
    const QString phone = QZ_CommonMethod::trimWhiteSpace(mUsernameField->text());
    const QString password = mPasswordField->text();
    httpRequest->send(QZ_AccountOperation::phoneRegistration(phone, password, mEmailField->text()),
                      [this, phone, password](const QZ_AccountRequest &request) {
        register_requestFinished(phone, password, request.successText());
    });
}

// Differs from the phone registration in the operation used and in the fourth field, which is sent
// as an e-mail address. The name is trimmed and copied in the same way.
void QZ_RegisterViewController::httpCall_usernameRegister()
{
    const QString name = QZ_CommonMethod::trimWhiteSpace(mUsernameField->text());
    const QString password = mPasswordField->text();
    httpRequest->send(QZ_AccountOperation::usernameRegistration(name, password, mEmailField->text()),
                      [this, name, password](const QZ_AccountRequest &request) {
        register_requestFinished(name, password, request.successText());
    });
}

void QZ_RegisterViewController::register_requestFinished(const QString &loginName, const QString &password,
                                                         const QString &successText)
{
    QZ_Notifier::instance().showToast(successText);
    // Saved before the screen is popped, so the login screen can find the new account when it
    // returns. Without a navigation controller the account is still saved and the toast shown, but
    // this screen stays.
    QZ_GlobalData::shareQZData()->saveRegisteredAccount(loginName, password);
    if (QZ_NavigationController *flow = navigationController())
        flow->popViewController();
}
