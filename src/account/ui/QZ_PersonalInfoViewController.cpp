/*
 * Shows a profile, lets two of its fields be edited and saves them. Loading builds the widgets and
 * then requests the profile, whose reply fills them. The checked state of the right-hand
 * navigation button is the edit mode: editBtnAction, isEditing, refuseSave and the save reply all
 * work through it. Saving can start from that button or from the question asked when leaving in
 * edit mode, and both ways pass refuseSave before the request. The phone number takes another
 * route: a pushed screen stores it here, and viewWillAppear shows it.
 */
#include "QZ_PersonalInfoViewController.h"

#include "QZ_AccountFormRequest.h"
#include "QZ_AccountFormRows.h"
#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_EmailAddress.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_ModifyTeleNumViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_SystemConfig.h"
#include "QZ_TextInputFilter.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"
#include "QZ_WearerKey.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <functional>

namespace {
// The fields' type (the screen's style) and the room their padding and frame take.
constexpr int kFieldPoints = 15;
constexpr int kSmallestFieldPoints = 11;
constexpr int kFieldPadding = 8;
} // namespace

QZ_PersonalInfoViewController::QZ_PersonalInfoViewController(QWidget *parent) : QZ_BaseEditViewController(parent)
{
    setObjectName(QStringLiteral("QZ_PersonalInfoViewController"));
    httpRequest = new QZ_AccountFormRequest(this);
}

void QZ_PersonalInfoViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    createNaviBackBtn();
    setTitle(QZ_Localizable::text("个人信息"));
    // Despite its name this is the edit/save button on the right, not the way back. Unchecked
    // means viewing and checked means editing.
    mBackBtn = createNaviRightBtnWithSelectedTitleWithSelector(QZ_Localizable::text("编辑"), QZ_Localizable::text("保存"),
                                                               [this] { editBtnAction(); });
    // The widgets have to exist before the profile is requested, because fillSubViews writes
    // straight into them.
    initLocalizable();
    // An HTTP request: the account request itself checks that the network is reachable.
    callNet_GetPersonalInfomation();
}

QFrame *QZ_PersonalInfoViewController::addPanel(const QString &name)
{
    auto *panel = new QFrame(this);
    panel->setObjectName(name);
    // The selector names this one frame. A bare QFrame rule would also draw the border around the
    // labels inside, since QLabel is a QFrame.
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid %2; }").arg(name, QZ_AppColors::kLine.name()));
    return panel;
}

void QZ_PersonalInfoViewController::initLocalizable()
{
    setAutoFillBackground(true);
    // An editable field has 9px of bottom padding plus a 1px underline, which equals the 10px of a
    // read-only one, so the rows keep their height when edit mode changes.
    setStyleSheet(QStringLiteral("QZ_PersonalInfoViewController { background: %2; }"
                                 "QLineEdit { border: none; font-size: 15px; padding: 10px 2px; background: white; }"
                                 "QLineEdit:read-only { color: %3; }"
                                 "QLineEdit:!read-only { color: %4; padding-bottom: 9px; border-bottom: 1px solid %1; }"
                                 "QLabel { font-size: 15px; color: %4; }"
                                 "QPushButton#mTelephoneBtn { border: none; background: transparent; }")
                      .arg(QZ_ViewStyle::accentColor().name(), QZ_AppColors::kPageGrey.name(),
                           QZ_AppColors::kSecondaryText.name(), QZ_AppColors::kStrongText.name()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 15, 10, 15);
    layout->setSpacing(15);

    mTopBaseView = addPanel(QStringLiteral("mTopBaseView"));
    auto *top = new QVBoxLayout(mTopBaseView);
    top->setContentsMargins(10, 0, 10, 0);
    top->setSpacing(0);
    QZ_AccountFormRows::addFieldRow(mTopBaseView, top, "用户名", QStringLiteral("mUserNameTF"), mUserTitleLabel,
                                    mUserNameTF);
    mSepLine1 = QZ_AccountFormRows::addSeparator(mTopBaseView, top, QStringLiteral("mSepLine1"));
    QZ_AccountFormRows::addFieldRow(mTopBaseView, top, "昵称", QStringLiteral("mNickTF"), mNickLabel, mNickTF);
    mSepLine2 = QZ_AccountFormRows::addSeparator(mTopBaseView, top, QStringLiteral("mSepLine2"));
    QZ_AccountFormRows::addFieldRow(mTopBaseView, top, "邮箱", QStringLiteral("mEmailTF"), mEmailLabel, mEmailTF);
    mSepLine3 = QZ_AccountFormRows::addSeparator(mTopBaseView, top, QStringLiteral("mSepLine3"));
    QZ_AccountFormRows::addFieldRow(mTopBaseView, top, "QQ", QStringLiteral("mQQNumTF"), mQQNumberLabel, mQQNumTF);
    layout->addWidget(mTopBaseView);

    for (QLineEdit *field : {mUserNameTF, mNickTF, mEmailTF, mQQNumTF})
        field->setReadOnly(true);
    QZ_TextInputFilter::install(mNickTF, kNickMaxLen);
    // textEdited fires for the user's typing but not for setText, so filling in the loaded
    // nickname does not run this limit.
    connect(mNickTF, &QLineEdit::textEdited, this, [this] { QZ_CommonViewMethod::limitInputWithField(kNickMaxLen, mNickTF); });
    QZ_TextInputFilter::install(mEmailTF, QZ_EmailAddress::kMaxLength);
    adoptTextField(mNickTF);
    adoptTextField(mEmailTF);

    mBottomBaseView = addPanel(QStringLiteral("mBottomBaseView"));
    auto *bottom = new QHBoxLayout(mBottomBaseView);
    bottom->setContentsMargins(10, 12, 10, 12);
    mTelephoneNumLb = new QLabel(QStringLiteral("%1:").arg(QZ_Localizable::text("手机号码")), mBottomBaseView);
    mTelephoneNumLb->setFixedWidth(QZ_AccountFormRows::kTitleWidth);
    mTeleNumberLb = new QLabel(mBottomBaseView);
    mTeleNumberLb->setObjectName(QStringLiteral("mTeleNumberLb"));
    bottom->addWidget(mTelephoneNumLb);
    bottom->addWidget(mTeleNumberLb, 1);
    // The whole panel is the button that opens the number change.
    auto *telephoneBtn = new QPushButton(mBottomBaseView);
    telephoneBtn->setObjectName(QStringLiteral("mTelephoneBtn"));
    telephoneBtn->setIcon(QZ_ViewStyle::image(QStringLiteral("qz_arrow_right.png")));
    bottom->addWidget(telephoneBtn);
    connect(telephoneBtn, &QPushButton::clicked, this, &QZ_PersonalInfoViewController::telephoneBtnAction);
    layout->addWidget(mBottomBaseView);
    layout->addStretch();
    // Where the panel is hidden, fillSubViews also returns before filling the number.
    mBottomBaseView->setVisible(!QZ_SystemConfig::shareSystemConfig()->isOverseaType());
}

void QZ_PersonalInfoViewController::viewWillAppear()
{
    QZ_BaseEditViewController::viewWillAppear();
    // Empty until the number screen has handed a number back. From then on it replaces the label's
    // text at each appearance, without reading the profile again.
    if (!mNewPhoneStr_.isEmpty())
        mTeleNumberLb->setText(mNewPhoneStr_);
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("P"));
}

void QZ_PersonalInfoViewController::viewWillDisappear()
{
    QZ_BaseEditViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("P"));
}

bool QZ_PersonalInfoViewController::textFieldShouldReturn(QLineEdit *)
{
    setFocus();
    return true;
}

bool QZ_PersonalInfoViewController::isEditing() const
{
    // Before the view has loaded there is no button, and the answer is false.
    return mBackBtn && mBackBtn->isChecked();
}

void QZ_PersonalInfoViewController::setFieldsEditable(bool editable)
{
    // The QQ number stays read-only: the save request has no place for it.
    for (QLineEdit *field : {mNickTF, mEmailTF}) {
        field->setReadOnly(!editable);
        // The style sheet underlines a field that can be typed in: polished again, it reads the change.
        field->style()->unpolish(field);
        field->style()->polish(field);
        field->updateGeometry();
    }
}

// The press flips the state first, and the new state picks the branch: now checked means editing
// has just begun, now unchecked means the user asked to save.
void QZ_PersonalInfoViewController::editBtnAction()
{
    mBackBtn->setChecked(!mBackBtn->isChecked());
    if (mBackBtn->isChecked()) {
        setFieldsEditable(true);
        return;
    }
    // Edit mode is put back at once, because it should end when the save is answered and not at
    // the press. Until that callback runs, leaving still asks about saving.
    mBackBtn->setChecked(true);
    setFocus();
    if (!refuseSave())
        callNet_ModifyPersonalInfomation();
}

bool QZ_PersonalInfoViewController::refuseSave()
{
    QLineEdit *field = nullptr;
    // The checks run in order and stop at the first failure: with an empty nickname and a bad
    // address, only the nickname alert appears and the nickname gets the focus.
    if (mNickTF->text().isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入昵称"));
        field = mNickTF;
    } else if (!QZ_EmailAddress::isValid(mEmailTF->text())) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入合法的邮箱"));
        field = mEmailTF;
    } else {
        return false;
    }
    mBackBtn->setChecked(true);
    setFieldsEditable(true);
    field->setFocus();
    return true;
}

void QZ_PersonalInfoViewController::naviBackBtnAction()
{
    setFocus();
    if (!isEditing()) {
        QZ_BaseEditViewController::naviBackBtnAction();
        return;
    }
    // The alert's answer can come after this screen is gone; the guarded pointer is null then and
    // the answer is dropped.
    QPointer<QZ_PersonalInfoViewController> self(this);
    QZ_Notifier::instance().showAlert(QString(), QZ_Localizable::text("是否保存修改?"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [self](int index) {
        if (self)
            self->alertViewClickedButtonAtIndex(index);
    });
}

// The index follows the order of the titles given to showAlert: 0 is "取消" and 1 is "确定". Anything
// but 1 leaves without saving, after a delay of 250 ms.
void QZ_PersonalInfoViewController::alertViewClickedButtonAtIndex(int buttonIndex)
{
    if (buttonIndex != 1) {
        QZ_Timing::singleShot(kLeaveDelayMsecs, this, [this] { backAction(); });
        return;
    }
    // A refused save keeps the user on the screen, with the failing field focused.
    if (refuseSave())
        return;
    setFieldsEditable(false);
    callNet_ModifyPersonalInfomation();
}

// Pops the screen directly. Going through naviBackBtnAction would ask about saving again while the
// button is still checked.
void QZ_PersonalInfoViewController::backAction()
{
    if (QZ_NavigationController *flow = navigationController())
        flow->popViewController();
}

void QZ_PersonalInfoViewController::telephoneBtnAction()
{
    // Checked before the new screen is created, so that no widget without an owner is left behind.
    if (!navigationController())
        return;
    auto *change = new QZ_ModifyTeleNumViewController;
    // Both values are set before the push, because the new screen copies the old number into its
    // field while it loads.
    change->setMOldPhoneStr(mTeleNumberLb->text());
    change->setMLastVC(this);
    pushScreen(change);
}

void QZ_PersonalInfoViewController::callNet_GetPersonalInfomation()
{
    httpRequest->send(QZ_AccountOperation::memberInfo(), [this](const QZ_AccountRequest &reply) {
        const QVariant profile = reply.data();
        // A reply of another shape changes nothing on the screen; even the user name stays unset,
        // as fillSubViews is what fills it.
        if (profile.typeId() == QMetaType::QVariantMap)
            fillSubViews(profile.toMap());
    });
}

void QZ_PersonalInfoViewController::fillSubViews(const QVariantMap &profile)
{
    // The user name comes from the global data, not from the reply. The other fields are cleared
    // first, so a value missing from the profile cannot leave old text standing.
    mUserNameTF->setText(QZ_GlobalData::shareQZData()->mUserNameStr);
    for (QLineEdit *field : {mNickTF, mEmailTF, mQQNumTF})
        field->clear();
    mTeleNumberLb->clear();
    // Each value is taken only when it is text; one that is not leaves its field empty.
    const auto fill = [&profile](const char *key, const std::function<void(const QString &)> &show) {
        // A key that is absent gives an invalid value and is passed over silently, as is an empty
        // string. A "qq" sent as a number, such as 12345, is logged and the field stays empty.
        const QVariant value = profile.value(QString::fromLatin1(key));
        if (QZ_WearerKey::isNonEmptyText(value))
            show(value.toString());
        else if (value.isValid() && value.typeId() != QMetaType::QString)
            qWarning().noquote() << "fillSubViews: the profile's" << key << "is not text";
    };
    fill("name", [this](const QString &text) { mNickTF->setText(text); });
    fill("email", [this](const QString &text) {
        mEmailTF->setText(text);
        mEmailTF->setCursorPosition(0); // a long address shows its beginning
        // A long address is set smaller, down to 11 points, to show whole beside its caption.
        const int room = mEmailTF->width() - kFieldPadding;
        if (!mEmailTF->isVisible() || room <= 0)
            return;
        const QFont fitted = QZ_ViewStyle::systemFontFitting(text, room, kFieldPoints, kSmallestFieldPoints);
        // The field's own style sheet wins over the screen's for the font size, while padding,
        // underline and colours still come from the screen.
        mEmailTF->setStyleSheet(QStringLiteral("QLineEdit { font-size: %1px; }").arg(fitted.pixelSize()));
    });
    fill("qq", [this](const QString &text) { mQQNumTF->setText(text); });
    if (QZ_SystemConfig::shareSystemConfig()->isOverseaType())
        return;
    mBottomBaseView->show();
    fill("phone", [this](const QString &text) { mTeleNumberLb->setText(text); });
}

void QZ_PersonalInfoViewController::callNet_ModifyPersonalInfomation()
{
    // The number goes along although it is not edited here. It is read from the label, so a number
    // just changed on the other screen is the one sent.
    const QZ_AccountOperation save =
        QZ_AccountOperation::memberModify(mNickTF->text(), mEmailTF->text(), mTeleNumberLb->text());
    httpRequest->send(save, [this](const QZ_AccountRequest &) {
        // The screen leaves edit mode here, in the reply callback, before it is popped.
        setFieldsEditable(false);
        mBackBtn->setChecked(false);
        QZ_Notifier::instance().showToast(QZ_Localizable::text("保存成功"));
        backAction();
    });
}
