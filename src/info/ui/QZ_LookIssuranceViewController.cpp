/*
 * Asks for the end of an identity-card number and compares it with the one in the reply record
 * given to the constructor. viewDidLoad lays out the field, a hint and the button, whose click
 * runs checkDetailBtnAction. That method either shows an alert and stays here, or pushes the
 * details screen with the same record. The check is made locally, with no request to the server.
 */
#include "QZ_LookIssuranceViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_CheckIssuranceViewController.h"
#include "QZ_IssuranceFieldStyle.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The record is copied into the screen, so a later reply does not change what is compared or
// shown.
QZ_LookIssuranceViewController::QZ_LookIssuranceViewController(const QVariantMap &issuranceDic, QWidget *parent)
    : QZ_BaseEditViewController(parent), mIssuranceDic_(issuranceDic)
{
}

void QZ_LookIssuranceViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("保单详细信息"));
    createNaviBackBtn();
    // A QWidget subclass paints its style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_LookIssuranceViewController { background: white; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 30, 20, 20);
    column->setSpacing(14);
    mIDCardField = new QLineEdit(this);
    mIDCardField->setObjectName(QStringLiteral("mIDCardTextField"));
    mIDCardField->setPlaceholderText(QZ_Localizable::text("请输入身份证号码后六位"));
    // The length limit is the same constant the comparison uses, so a full entry is exactly as
    // long as the part it is compared with.
    QZ_TextInputFilter::install(mIDCardField, kEntryLength, QZ_TextInputFilter::Characters::IdCard);
    adoptTextField(mIDCardField);
    mIDCardField->setStyleSheet(issuranceFieldStyle());
    column->addWidget(mIDCardField);
    auto *hint = new QLabel(QZ_Localizable::text("请输入宝贝身份证号码后六位查看"), this);
    hint->setObjectName(QStringLiteral("mCardIDNotiLb"));
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kNoteText.name()));
    column->addWidget(hint);
    mDetailBtn_ = new QPushButton(QZ_Localizable::text("查看详情"), this);
    mDetailBtn_->setObjectName(QStringLiteral("mDetailBtn"));
    mDetailBtn_->setFixedHeight(40);
    mDetailBtn_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; font-size: 16px; }")
                                   .arg(QZ_ViewStyle::accentColor().name()));
    connect(mDetailBtn_, &QPushButton::clicked, this, &QZ_LookIssuranceViewController::checkDetailBtnAction);
    column->addWidget(mDetailBtn_);
    column->addStretch(1);
}

void QZ_LookIssuranceViewController::viewWillAppear()
{
    QZ_BaseEditViewController::viewWillAppear();
    // Coming back from the details also passes here, so the digits have to be typed again for each
    // visit.
    mIDCardField->clear();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("IC"));
}

void QZ_LookIssuranceViewController::viewWillDisappear()
{
    QZ_BaseEditViewController::viewWillDisappear();
    // Ends the page view begun in viewWillAppear; both calls must use the same code.
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("IC"));
}

void QZ_LookIssuranceViewController::checkDetailBtnAction()
{
    const QString typed = mIDCardField->text();
    if (typed.isEmpty()) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("您输入小孩身份证号码后六位不能为空!"),
                                          {QZ_Localizable::text("确定")});
        return;
    }
    const QString stored = mIssuranceDic_.value(QStringLiteral("insurancePolicy")).toMap().value(QStringLiteral("insuredIDCardNo")).toString();
    // A missing policy or number gives an empty string and ends here too. The size test is needed
    // because right(6) of a shorter text returns all of it: a stored "12345" would otherwise match
    // a typed "12345". With a stored number ending in "00123X", only "00123X" passes.
    if (stored.size() < kEntryLength || stored.right(kEntryLength) != typed) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("您输入小孩身份证号码后六位有误,请重试!"),
                                          {QZ_Localizable::text("确定")});
        return;
    }
    pushScreen(new QZ_CheckIssuranceViewController(mIssuranceDic_));
}
