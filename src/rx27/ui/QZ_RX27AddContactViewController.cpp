#include "QZ_RX27AddContactViewController.h"

#include "QZLib.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_Localizable.h"
#include "QZ_RX27Request.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kImei = QStringLiteral("imei");
const QString kName = QStringLiteral("relationshipName");
const QString kMobile = QStringLiteral("relationshipMobile");
const QString kGrey = QStringLiteral("color: rgb(71, 71, 71);");

bool carries(const QVariant &value)
{
    return value.isValid() && !value.isNull() && !(value.typeId() == QMetaType::QString && value.toString().isEmpty());
}
} // namespace

QZ_RX27AddContactViewController::QZ_RX27AddContactViewController(QWidget *parent) : QZ_BaseHttpViewController(parent)
{
    setObjectName(QStringLiteral("QZ_RX27AddContactViewController"));
}

QLabel *QZ_RX27AddContactViewController::makeCaption(const QString &text)
{
    auto *caption = new QLabel(text, this);
    caption->setFont(QZ_ViewStyle::systemFont(16));
    caption->setStyleSheet(kGrey);
    return caption;
}

QLineEdit *QZ_RX27AddContactViewController::makeField(const QString &name)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(name);
    field->setFont(QZ_ViewStyle::systemFont(14));
    field->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; color: rgb(71, 71, 71); }"));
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
    mLine->setStyleSheet(QStringLiteral("background: rgb(204, 204, 204);"));
    mPhoneCaption = makeCaption(QZ_Localizable::text("手机号码:"));
    mPhoneFiled_ = makeField(QStringLiteral("mPhoneFiled"));
    mPhoneFiled_->setInputMethodHints(Qt::ImhDigitsOnly);
    if (!mContactDic_.isEmpty()) {
        mNameFiled_->setText(mContactDic_.value(kName).toString());
        mPhoneFiled_->setText(mContactDic_.value(kMobile).toString());
    }
}

void QZ_RX27AddContactViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseHttpViewController::resizeEvent(event);
    if (!mNameFiled_)
        return;
    // The captions take what their text needs (a translation may be longer), the fields the rest.
    const int captionWidth = qMax(80, qMax(mNameCaption->sizeHint().width(), mPhoneCaption->sizeHint().width()));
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
    const QVariant imei = mRX27Dic_.value(kImei);
    if (!carries(imei)) {
        qInfo().noquote() << "QZ_RX27AddContactViewController: no add, the device has no imei";
        return;
    }
    const QVariantMap info{{kImei, imei},
                           {QStringLiteral("relationshipId"), QZLib::shareQZ()->getLoginUidStr()},
                           {kName, name},
                           {kMobile, phone}};
    auto *request = new QZ_RX27Request(QZ_RX27Operation::AddContact, info, QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27AddContactViewController::addContactRequestFinished);
    startRequest(request);
}

void QZ_RX27AddContactViewController::httpCallModifyContact(const QString &name, const QString &phone)
{
    const QVariant imei = mRX27Dic_.value(kImei);
    const QVariant id = mContactDic_.value(QStringLiteral("id"));
    if (!carries(imei) || !carries(id)) {
        qInfo().noquote() << "QZ_RX27AddContactViewController: no change, missing"
                          << (carries(imei) ? "the contact's id" : "the device's imei");
        return;
    }
    const QVariantMap info{{kImei, imei},
                           {QStringLiteral("relationshipId"), QZLib::shareQZ()->getLoginUidStr()},
                           {kName, name},
                           {kMobile, phone},
                           {QStringLiteral("id"), id}};
    auto *request = new QZ_RX27Request(QZ_RX27Operation::ModifyContact, info, QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27AddContactViewController::addContactRequestFinished);
    startRequest(request);
}

void QZ_RX27AddContactViewController::addContactRequestFinished(QZ_HttpJob *job)
{
    endRequest(job);
    if (job->status().good())
        naviBackBtnAction();
}
