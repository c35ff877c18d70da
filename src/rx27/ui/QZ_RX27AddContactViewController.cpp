/*
 * Shows a name and a phone field and saves them as either a new contact or a change to an existing
 * one. Whether mContactDic_ is empty decides this, both when the view fills its fields and when
 * saveAction picks the request. The device record supplies the IMEI for both requests, and both
 * end in addContactRequestFinished, which closes the screen on success.
 */
#include "QZ_RX27AddContactViewController.h"

#include "QZLib.h"
#include "QZ_AppColors.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_Localizable.h"
#include "QZ_RX27ContactOps.h"
#include "QZ_RX27Device.h"
#include "QZ_RX27RelationOps.h"
#include "QZ_RX27UiLog.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kCaptionGrey = QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name());
} // namespace

QZ_RX27AddContactViewController::QZ_RX27AddContactViewController(QWidget *parent) : QZ_BaseHttpViewController(parent)
{
    setObjectName(QStringLiteral("QZ_RX27AddContactViewController"));
}

QLabel *QZ_RX27AddContactViewController::makeCaption(const QString &text)
{
    auto *caption = new QLabel(text, this);
    caption->setFont(QZ_ViewStyle::systemFont(16));
    caption->setStyleSheet(kCaptionGrey);
    return caption;
}

// Typing filter and trim share the one limit, kMaxLen, for both fields. The trim is connected
// before viewDidLoad fills in a contact, so prefilled text is subject to it as well.
QLineEdit *QZ_RX27AddContactViewController::makeField(const QString &name)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(name);
    field->setFont(QZ_ViewStyle::systemFont(14));
    field->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; color: %1; }")
        .arg(QZ_AppColors::kBodyText.name()));
    QZ_TextInputFilter::install(field, kMaxLen);
    connect(field, &QLineEdit::textChanged, this, [this, field] { QZ_CommonViewMethod::limitInputWithField(kMaxLen, field); });
    adoptTextField(field);
    return field;
}

void QZ_RX27AddContactViewController::viewDidLoad()
{
    QZ_BaseHttpViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("添加联系人"));
    setStyleSheet(QStringLiteral("QZ_RX27AddContactViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    mSaveBtn_ = createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveAction(); });
    mNameCaption = makeCaption(QZ_Localizable::text("联系人:"));
    mNameFiled_ = makeField(QStringLiteral("mNameFiled"));
    mLine = new QWidget(this);
    mLine->setAttribute(Qt::WA_StyledBackground);
    mLine->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kLine.name()));
    mPhoneCaption = makeCaption(QZ_Localizable::text("手机号码:"));
    mPhoneFiled_ = makeField(QStringLiteral("mPhoneFiled"));
    mPhoneFiled_->setInputMethodHints(Qt::ImhDigitsOnly);
    // The fields are filled only once, here, so the contact must be set before the view loads.
    // Setting it later would still switch saveAction from adding to changing, but with the fields
    // not showing that contact.
    if (!mContactDic_.isEmpty()) {
        const QZ_RX27RelationEntry changed = contact();
        mNameFiled_->setText(changed.relationshipName);
        mPhoneFiled_->setText(changed.relationshipMobile);
    }
}

void QZ_RX27AddContactViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseHttpViewController::resizeEvent(event);
    // Resizes that come before viewDidLoad find no widgets to place.
    if (!mNameFiled_)
        return;
    // The captions take what their text needs (a translation may be longer), the fields the rest.
    const int captionWidth = qMax(80, qMax(mNameCaption->sizeHint().width(), mPhoneCaption->sizeHint().width()));
    // With captions needing 70 and 90, both take 90 and the fields start at 110; on a screen 375
    // wide that leaves them 245, with a margin of 20 on the right. Sharing the wider caption keeps
    // the two fields aligned.
    const int fieldX = 20 + captionWidth;
    mNameCaption->setGeometry(20, 40, captionWidth, 40);
    mNameFiled_->setGeometry(fieldX, 40, width() - fieldX - 20, 40);
    mLine->setGeometry(20, 90, width() - 40, 1);
    mPhoneCaption->setGeometry(20, 100, captionWidth, 40);
    mPhoneFiled_->setGeometry(fieldX, 100, width() - fieldX - 20, 40);
}

void QZ_RX27AddContactViewController::saveAction()
{
    // Ends editing, so both texts are cleaned before they are sent.
    for (QLineEdit *field : {mNameFiled_, mPhoneFiled_}) {
        // At most one of the two can hold the focus, so the end-of-editing step is called here for
        // one field at most. It must run before the texts are read below.
        if (field->hasFocus())
            textFieldDidEndEditing(field);
    }
    setFocus();
    if (mContactDic_.isEmpty())
        httpCallAddContact(mNameFiled_->text(), mPhoneFiled_->text());
    else
        httpCallModifyContact(mNameFiled_->text(), mPhoneFiled_->text());
}

void QZ_RX27AddContactViewController::httpCallAddContact(const QString &name, const QString &phone)
{
    const QString imei = QZ_RX27Device::fromRecord(mRX27Dic_).imei;
    // The request names its device by IMEI, so without one no job is started and the reason goes
    // to the log.
    if (imei.isEmpty()) {
        qCWarning(lcRx27Ui).noquote() << "QZ_RX27AddContactViewController: no add, the device has no imei";
        return;
    }
    // The values are matched by position: IMEI, guardian's uid, name, phone. All are plain strings
    // here, so swapping two of them would still compile.
    auto *request = new QZ_RX27Call<QZ_RX27AddContact>({imei, QZLib::shareQZ()->getLoginUidStr(), name, phone},
                                                       QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27AddContactViewController::addContactRequestFinished);
    startRequest(request);
}

void QZ_RX27AddContactViewController::httpCallModifyContact(const QString &name, const QString &phone)
{
    const QString imei = QZ_RX27Device::fromRecord(mRX27Dic_).imei;
    const QZ_RX27Id id = contact().id;
    // A change needs the contact's id as well as the IMEI, since the id says which contact to
    // change. If both are missing, the log names only the IMEI.
    if (imei.isEmpty() || !id.isPresent()) {
        qCWarning(lcRx27Ui).noquote() << "QZ_RX27AddContactViewController: no change, missing"
                          << (imei.isEmpty() ? "the device's imei" : "the contact's id");
        return;
    }
    // Same order as for adding, with the id last. The name and phone come from the fields; only
    // the id is taken from the old record.
    auto *request = new QZ_RX27Call<QZ_RX27ModifyContact>({imei, QZLib::shareQZ()->getLoginUidStr(), name, phone, id},
                                                          QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27AddContactViewController::addContactRequestFinished);
    startRequest(request);
}

// Decodes the stored map again on each call, so it follows mContactDic_ and does not see what was
// typed into the fields.
QZ_RX27RelationEntry QZ_RX27AddContactViewController::contact() const
{
    return QZ_RX27RelationEntry::fromJson(QJsonObject::fromVariantMap(mContactDic_));
}

void QZ_RX27AddContactViewController::addContactRequestFinished(QZ_HttpJob *job)
{
    // The request is ended on success and failure alike. After a failure the screen stays open
    // with its entries, so the user can save again.
    endRequest(job);
    if (job->status().good())
        naviBackBtnAction();
}
