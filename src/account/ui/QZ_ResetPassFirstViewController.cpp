/*
 * Collects a login id, asks the service to start a password reset and chooses the next screen from
 * the reply. The button handler trims the id and refuses an empty one before sending. The id is
 * then carried through the reply handler into the second screen, which needs it for the actual
 * reset. Separately, each resize fits the hint above the field to the new width.
 */
#include "QZ_ResetPassFirstViewController.h"

#include "QZ_AccountFormRequest.h"
#include "QZ_AccountFormRows.h"
#include "QZ_AppColors.h"
#include "QZ_CommonMethod.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_ResetPasswordViewController.h"
#include "QZ_SystemConfig.h"
#include "QZ_TextInputFilter.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QZ_ResetPassFirstViewController::QZ_ResetPassFirstViewController(QWidget *parent) : QZ_BaseEditViewController(parent)
{
    setObjectName(QStringLiteral("QZ_ResetPassFirstViewController"));
    httpRequest = new QZ_AccountFormRequest(this);
}

void QZ_ResetPassFirstViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    createNaviBackBtn();
    initViewElements();
}

void QZ_ResetPassFirstViewController::initViewElements()
{
    setTitle(QZ_Localizable::text("忘记密码"));
    QVBoxLayout *layout = QZ_AccountFormRows::formLayout(this, QStringLiteral("mNextBtn"));

    const bool oversea = QZ_SystemConfig::shareSystemConfig()->isOverseaType();
    mPromptLabel = new QLabel(QZ_Localizable::text(oversea ? "点击下一步获取邮箱验证码"
                                                           : "点击下一步获取手机验证码或获取邮箱验证码"),
                              this);
    mPromptLabel->setObjectName(QStringLiteral("mPromptLabel"));
    layout->addWidget(mPromptLabel);
    layout->addSpacing(12);
    mSepLine1 = QZ_AccountFormRows::addSeparator(this, layout, QStringLiteral("mSepLine1"));
    QZ_AccountFormRows::addFieldRow(this, layout, "用户名", QStringLiteral("mAccountField"), mTitleLabel, mAccountField);
    mSepLine2 = QZ_AccountFormRows::addSeparator(this, layout, QStringLiteral("mSepLine2"));
    mAccountField->setPlaceholderText(QZ_Localizable::text("请输入用户名"));
    QZ_TextInputFilter::install(mAccountField, kAccountMaxLen);
    adoptTextField(mAccountField);

    mNextBtn = new QPushButton(QZ_Localizable::text("下一步"), this);
    mNextBtn->setObjectName(QStringLiteral("mNextBtn"));
    layout->addSpacing(30);
    layout->addWidget(mNextBtn);
    layout->addStretch();
    connect(mNextBtn, &QPushButton::clicked, this, &QZ_ResetPassFirstViewController::nextAction);
}

void QZ_ResetPassFirstViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseEditViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has created the label.
    if (!mPromptLabel)
        return;
    // The hint keeps to one line: its font shrinks to the width.
    QFont font = mPromptLabel->font();
    // Each resize starts again from 14 pixels, so the hint grows back when the screen widens. If
    // 14 and 13 are too wide and 12 fits, the loop stops at 12; at 9 it stops even if the text is
    // still too wide.
    font.setPixelSize(kPromptPixels);
    const int room = width() - 40;
    while (font.pixelSize() > kPromptMinPixels && QFontMetrics(font).horizontalAdvance(mPromptLabel->text()) > room)
        font.setPixelSize(font.pixelSize() - 1);
    mPromptLabel->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;").arg(QZ_AppColors::kDetailText.name()).arg(font.pixelSize()));
}

bool QZ_ResetPassFirstViewController::textFieldShouldReturn(QLineEdit *field)
{
    field->clearFocus();
    return true;
}

void QZ_ResetPassFirstViewController::nextAction()
{
    // Trimming comes before the empty check, so an id made only of spaces is refused as well.
    mLoginIdStr = QZ_CommonMethod::trimWhiteSpace(mAccountField->text());
    if (mLoginIdStr.isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入用户名"));
        return;
    }
    httpCall_ResetPassVerify(mLoginIdStr);
}

void QZ_ResetPassFirstViewController::httpCall_ResetPassVerify(const QString &loginId)
{
    // The id is captured by value because the reference parameter may be gone when the reply
    // arrives. The second step thus gets the id that was sent, even if the field has changed.
    httpRequest->send(QZ_AccountOperation::passwordResetRequest(loginId), [this, loginId](const QZ_AccountRequest &reply) {
        // Data that cannot be read as a number converts to 0 and takes the other branch.
        if (reply.data().toInt() == 1) {
            auto *next = new QZ_ResetPasswordViewController;
            // Set before the push, so the second screen has its id from the moment it appears.
            next->setMLoginId(loginId);
            pushScreen(next);
        } else if (QZ_NavigationController *flow = navigationController()) {
            flow->popViewController();
        }
        // Runs after either branch, so the service's text is shown over whichever screen is then
        // on top.
        QZ_Notifier::instance().showToast(reply.successText());
    });
}
