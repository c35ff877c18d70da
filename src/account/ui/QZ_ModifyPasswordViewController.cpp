/*
 * Lets the guardian change the login password. A tap on the button runs local checks on the three
 * fields; only if all pass is a request sent and a busy sign shown. The reply comes back through
 * the handler registered in viewDidLoad, takes the busy sign down and, on success, drops the saved
 * password and logs out. mNetHud is the one piece of state tying request and reply together: it
 * holds the handle of the busy sign, or 0 when there is none.
 */
#include "QZ_ModifyPasswordViewController.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_AccountFormRows.h"
#include "QZ_AnalyticsService.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketModifyPassword.h"
#include "QZ_TextInputFilter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QZ_ModifyPasswordViewController::QZ_ModifyPasswordViewController(QWidget *parent) : QZ_BaseEditViewController(parent)
{
    setObjectName(QStringLiteral("QZ_ModifyPasswordViewController"));
}

QZ_ModifyPasswordViewController::~QZ_ModifyPasswordViewController()
{
    // The busy sign is held by the shared notifier, not by this screen, so leaving during a
    // request has to take it down here.
    hideNetHud();
}

void QZ_ModifyPasswordViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    // Registered while loading, before the button exists, so no request can go out without a
    // listener for its answer.
    hearReply(QZ_SocketModifyPassword::kModifyPasswordWord, [this](const QZ_ReplyEvent &reply) { passwordAnswered(reply); });
    createNaviBackBtn();
    initViewElements();
}

void QZ_ModifyPasswordViewController::initViewElements()
{
    setTitle(QZ_Localizable::text("修改密码"));
    QVBoxLayout *layout = QZ_AccountFormRows::formLayout(this, QStringLiteral("mModifyBtn"));

    mSepLine1 = QZ_AccountFormRows::addSeparator(this, layout, QStringLiteral("mSepLine1"));
    QZ_AccountFormRows::addFieldRow(this, layout, "原密码", QStringLiteral("mOldPassField"), mOldPassLabel,
                                    mOldPassField);
    mSepLine2 = QZ_AccountFormRows::addSeparator(this, layout, QStringLiteral("mSepLine2"));
    QZ_AccountFormRows::addFieldRow(this, layout, "新密码", QStringLiteral("mNewPassField"), mNewPassLabel,
                                    mNewPassField);
    mSepLine3 = QZ_AccountFormRows::addSeparator(this, layout, QStringLiteral("mSepLine3"));
    QZ_AccountFormRows::addFieldRow(this, layout, "确认新密码", QStringLiteral("mConfirmPassField"), mConfirmPassLabel,
                                    mConfirmPassField);
    mSepLine4 = QZ_AccountFormRows::addSeparator(this, layout, QStringLiteral("mSepLine4"));
    // The fields exist only from here on: addFieldRow hands back each label and field through its
    // last two arguments.
    mOldPassField->setPlaceholderText(QZ_Localizable::text("请输入6-16位原密码"));
    mNewPassField->setPlaceholderText(QZ_Localizable::text("请输入6-16位新密码"));
    mConfirmPassField->setPlaceholderText(QZ_Localizable::text("请输入6-16位确认密码"));
    // All three fields get the same treatment: hidden text, the length limit, and adoption by the
    // base screen.
    for (QLineEdit *field : {mOldPassField, mNewPassField, mConfirmPassField}) {
        field->setEchoMode(QLineEdit::Password);
        QZ_TextInputFilter::install(field, kPasswordMaxLen);
        adoptTextField(field);
    }

    mModifyBtn = new QPushButton(QZ_Localizable::text("修改密码"), this);
    mModifyBtn->setObjectName(QStringLiteral("mModifyBtn"));
    layout->addSpacing(30);
    layout->addWidget(mModifyBtn);
    layout->addStretch();
    connect(mModifyBtn, &QPushButton::clicked, this, &QZ_ModifyPasswordViewController::modifyAction);
}

void QZ_ModifyPasswordViewController::viewWillAppear()
{
    QZ_BaseEditViewController::viewWillAppear();
    // Must match the name given to the end call in viewWillDisappear.
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("CP"));
}

void QZ_ModifyPasswordViewController::viewWillDisappear()
{
    QZ_BaseEditViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("CP"));
}

bool QZ_ModifyPasswordViewController::textFieldShouldReturn(QLineEdit *)
{
    // Moving the focus to the screen takes it from the field and so ends the editing.
    setFocus();
    return true;
}

void QZ_ModifyPasswordViewController::textFieldDidEndEditing(QLineEdit *)
{
    // Passwords stay as typed, as the login screen sends them and compares them.
}

// The checks run from the old password to the confirmation and stop at the first failure, so one
// message is shown at a time. The result is the untranslated text, which modifyAction translates;
// an empty string means that nothing is wrong.
QString QZ_ModifyPasswordViewController::firstProblem() const
{
    const QString password = mNewPassField->text();
    if (mOldPassField->text().isEmpty())
        return QStringLiteral("请输入原密码");
    // Checked against the password held in memory, so a mistyped old password is reported without
    // a request.
    if (mOldPassField->text() != QZ_GlobalData::shareQZData()->mPasswordStr)
        return QStringLiteral("原密码输入不正确");
    if (password.isEmpty())
        return QStringLiteral("请输入新密码");
    // Both limits are themselves allowed. The old password gets no length check, since it only has
    // to match.
    if (password.size() < kPasswordMinLen || password.size() > kPasswordMaxLen)
        return QStringLiteral("密码为6-16个字符,字母区分大小写,请重新输入");
    if (mConfirmPassField->text().isEmpty())
        return QStringLiteral("请输入确认密码");
    // Comes last, so a mismatch is reported only once the new password itself is acceptable.
    if (mConfirmPassField->text() != password)
        return QStringLiteral("两次密码输入不一致,请重新输入");
    return QString();
}

void QZ_ModifyPasswordViewController::modifyAction()
{
    const QString problem = firstProblem();
    if (!problem.isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text(problem));
        return;
    }
    socketCall_modifyPassword();
}

void QZ_ModifyPasswordViewController::socketCall_modifyPassword()
{
    const QVariantMap record{{QZ_SocketKeys::kId, QZ_SocketModifyPassword::kModifyPasswordId},
                             {QZ_SocketKeys::kCmd, QStringLiteral("U_PASSWORD")},
                             {QZ_SocketKeys::kPara, QVariantMap{{QStringLiteral("oldPassword"), mOldPassField->text()},
                                                                  {QStringLiteral("newPassword"), mNewPassField->text()}}}};
    QZ_SocketEngine *engine = QZ_SocketEngine::shareQZSocket();
    // Tested before the busy sign goes up; without a connection nothing is shown as waiting and
    // nothing is sent.
    if (!engine->getNetcallAvailable(true))
        return;
    // A second tap would overwrite the handle of the first busy sign, and this screen could then
    // no longer take that one down.
    hideNetHud();
    // Put up before the record is sent, so the handle is already there when the answer comes.
    mNetHud = QZ_Notifier::instance().showBusy(QString(), kNetHudTimeoutMsecs);
    QZ_SocketPackageSender::sendRecord(record);
}

void QZ_ModifyPasswordViewController::hideNetHud()
{
    if (mNetHud)
        QZ_Notifier::instance().hideBusy(mNetHud);
    // Back to 0, which makes further calls do nothing; the reply and the destructor can both call
    // this.
    mNetHud = 0;
}

void QZ_ModifyPasswordViewController::passwordAnswered(const QZ_ReplyEvent &reply)
{
    // Any answer ends the wait; only a success changes anything.
    hideNetHud();
    // After a refusal the fields keep their text and the screen stays open for another try.
    if (!reply.succeeded())
        return;
    QZ_Notifier::instance().showToast(QZ_Localizable::text("修改密码成功"));
    // The saved password is the old one by now, so it is dropped before the logout that follows.
    QZ_GlobalData::shareQZData()->forgetSavedPassword();
    QZLib::shareQZ()->qzSureLogout();
}
