/*
 * Takes a new password twice together with the reset code, checks them locally and sends them with
 * the login id that the first step stored in this screen. The button handler stops at the first
 * problem found and sends the request only when there is none. A successful reset clears the saved
 * password and returns to the bottom screen of the navigation stack.
 */
#include "QZ_ResetPasswordViewController.h"

#include "QZ_AccountFormRequest.h"
#include "QZ_AccountFormRows.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_TextInputFilter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QZ_ResetPasswordViewController::QZ_ResetPasswordViewController(QWidget *parent) : QZ_BaseEditViewController(parent)
{
    setObjectName(QStringLiteral("QZ_ResetPasswordViewController"));
    httpRequest = new QZ_AccountFormRequest(this);
}

void QZ_ResetPasswordViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    createNaviBackBtn();
    initViewElements();
}

void QZ_ResetPasswordViewController::initViewElements()
{
    setTitle(QZ_Localizable::text("忘记密码"));
    QVBoxLayout *layout = QZ_AccountFormRows::formLayout(this, QStringLiteral("mModifyBtn"));

    mSepLine1 = QZ_AccountFormRows::addSeparator(this, layout, QStringLiteral("mSepLine1"));
    QZ_AccountFormRows::addFieldRow(this, layout, "新密码", QStringLiteral("mNewPassField"), mNewTitleLabel,
                                    mNewPassField);
    mSepLine2 = QZ_AccountFormRows::addSeparator(this, layout, QStringLiteral("mSepLine2"));
    QZ_AccountFormRows::addFieldRow(this, layout, "确认新密码", QStringLiteral("mConfirmPassField"), mConfirmTitleLabel,
                                    mConfirmPassField);
    mSepLine3 = QZ_AccountFormRows::addSeparator(this, layout, QStringLiteral("mSepLine3"));
    QZ_AccountFormRows::addFieldRow(this, layout, "验证码", QStringLiteral("mVerifyCodeField"), mVerifyTitleLabel,
                                    mVerifyCodeField);
    mSepLine4 = QZ_AccountFormRows::addSeparator(this, layout, QStringLiteral("mSepLine4"));
    mNewPassField->setPlaceholderText(QZ_Localizable::text("请输入6-16位新密码"));
    mConfirmPassField->setPlaceholderText(QZ_Localizable::text("请输入6-16位确认密码"));
    mVerifyCodeField->setPlaceholderText(QZ_Localizable::text("请输入验证码"));
    mNewPassField->setEchoMode(QLineEdit::Password);
    mConfirmPassField->setEchoMode(QLineEdit::Password);
    // Typing is capped at the same maximum that firstProblem checks. The minimum can only be
    // tested on submission, since every password is too short while it is being typed.
    QZ_TextInputFilter::install(mNewPassField, kPasswordMaxLen);
    QZ_TextInputFilter::install(mConfirmPassField, kPasswordMaxLen);
    QZ_TextInputFilter::install(mVerifyCodeField, kCodeMaxLen);
    for (QLineEdit *field : {mNewPassField, mConfirmPassField, mVerifyCodeField})
        adoptTextField(field);

    mModifyBtn = new QPushButton(QZ_Localizable::text("确认修改"), this);
    mModifyBtn->setObjectName(QStringLiteral("mModifyBtn"));
    layout->addSpacing(30);
    layout->addWidget(mModifyBtn);
    layout->addStretch();
    connect(mModifyBtn, &QPushButton::clicked, this, &QZ_ResetPasswordViewController::modifyAction);
}

bool QZ_ResetPasswordViewController::textFieldShouldReturn(QLineEdit *field)
{
    field->clearFocus();
    return true;
}

// Only the code field goes on to the base class.
void QZ_ResetPasswordViewController::textFieldDidEndEditing(QLineEdit *field)
{
    // Passwords stay as typed, as the login screen sends them.
    if (field == mVerifyCodeField)
        QZ_BaseEditViewController::textFieldDidEndEditing(field);
}

// Returns the first problem as untranslated text, or an empty string when the form can be sent.
// The order matters, since one message is shown at a time: a five-character password is reported
// for its length before the confirmation is looked at.
QString QZ_ResetPasswordViewController::firstProblem() const
{
    const QString password = mNewPassField->text();
    if (password.isEmpty())
        return QStringLiteral("请输入新密码");
    if (password.size() < kPasswordMinLen || password.size() > kPasswordMaxLen)
        return QStringLiteral("密码为6-16个字符,字母区分大小写,请重新输入");
    if (mConfirmPassField->text().isEmpty())
        return QStringLiteral("请输入确认密码");
    // Compares exactly, so a difference in case or a trailing space counts as a mismatch.
    if (mConfirmPassField->text() != password)
        return QStringLiteral("两次密码输入不一致,请重新输入");
    // Only a missing code is caught here; whether it is the right one is for the service to
    // decide.
    if (mVerifyCodeField->text().isEmpty())
        return QStringLiteral("请输入验证码");
    return QString();
}

void QZ_ResetPasswordViewController::modifyAction()
{
    const QString problem = firstProblem();
    if (!problem.isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text(problem));
        return;
    }
    httpCall_Resetpassword();
}

void QZ_ResetPasswordViewController::httpCall_Resetpassword()
{
    // The login id must have been set before this screen is used, because it has no field for it
    // and firstProblem does not check it.
    httpRequest->send(QZ_AccountOperation::passwordReset(mLoginId_, mNewPassField->text(), mVerifyCodeField->text()),
                      [this](const QZ_AccountRequest &reply) {
        // After the reset the password saved on this device is out of date, so it is dropped.
        QZ_GlobalData::shareQZData()->forgetSavedPassword();
        if (QZ_NavigationController *flow = navigationController()) {
            const QList<QZ_BaseViewController *> stack = flow->viewControllers();
            // Keeps only the bottom screen, which removes both reset steps at once: a stack of
            // three becomes a stack of one. first() needs a non-empty list, which holds as long as
            // this screen is on the stack.
            flow->setViewControllers({stack.first()});
        }
        QZ_Notifier::instance().showToast(reply.successText());
    });
}
