/*
 * Lays out one insurance policy as a read-only, scrolling two-column grid of captions and values.
 * viewDidLoad builds every row from the "insurancePolicy" map inside the record given to the
 * constructor, and then has showStatus fill in the state and choose which of two notes is visible.
 * The value labels are also kept by caption, which is how valueOf reads them back. Appearing and
 * disappearing bracket an analytics page view.
 */
#include "QZ_CheckIssuranceViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_GlobalData.h"
#include "QZ_IssurancePolicyText.h"
#include "QZ_IssuranceSignFile.h"
#include "QZ_Localizable.h"
#include "QZ_SocketKeys.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

QZ_CheckIssuranceViewController::QZ_CheckIssuranceViewController(const QVariantMap &issuranceDic, QWidget *parent)
    : QZ_BaseViewController(parent), mIssuranceDic_(issuranceDic)
{
}

// Looks the caption up as it was shown, after translation, so the key must be the localized text
// with its colon. An unknown caption, or a call before viewDidLoad has filled the hash, gives an
// empty string.
QString QZ_CheckIssuranceViewController::valueOf(const QString &caption) const
{
    const QLabel *value = mValues.value(caption);
    return value ? value->text() : QString();
}

void QZ_CheckIssuranceViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("保单详细信息"));
    createNaviBackBtn();
    // A QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_CheckIssuranceViewController { background: white; } QLabel { color: %1; }")
        .arg(QZ_AppColors::kCaptionText.name()));
    // A record without this entry yields an empty map; the rows are still built, with the plain
    // text values left blank.
    const QVariantMap policy = mIssuranceDic_.value(QStringLiteral("insurancePolicy")).toMap();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollView"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Created without a parent; setWidget further down hands it to the scroll area, which owns it
    // from then on.
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(1, 1);
    int row = 0;
    const auto title = [&](const char *text) {
        auto *label = new QLabel(QZ_Localizable::text(text), content);
        label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
        grid->addWidget(label, row++, 0, 1, 2);
    };
    // Both widgets must land in the same grid row, so row advances only with the second one. The
    // caption doubles as the hash key: two lines with the same caption would leave only the later
    // one reachable through valueOf.
    const auto line = [&](const char *captionText, const QString &value) {
        const QString captionShown = QZ_Localizable::text(captionText);
        grid->addWidget(new QLabel(captionShown, content), row, 0);
        auto *shown = new QLabel(value, content);
        shown->setWordWrap(true);
        grid->addWidget(shown, row++, 1);
        mValues.insert(captionShown, shown);
    };

    // Built by hand instead of through line, because showStatus needs the label itself; valueOf
    // therefore does not find this caption.
    grid->addWidget(new QLabel(QZ_Localizable::text("保单有效期状态:"), content), row, 0);
    mStatusLabel = new QLabel(content);
    mStatusLabel->setObjectName(QStringLiteral("statusLabel"));
    mStatusLabel->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kActionBlue.name()));
    grid->addWidget(mStatusLabel, row++, 1);
    mValidityNote = new QLabel(QZ_Localizable::text("请在保单有效期内续费保险,您可直接在此页面续费"), content);
    mValidityNote->setObjectName(QStringLiteral("validityNoteLabel"));
    mValidityNote->setWordWrap(true);
    mValidityNote->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(QZ_AppColors::kNoteText.name()));
    mValidityNote->hide();
    grid->addWidget(mValidityNote, row++, 0, 1, 2);

    title("宝贝信息");
    line("宝贝:", policy.value(QStringLiteral("insuredName")).toString());
    line("宝贝IMEI号:", policy.value(QZ_SocketKeys::kImei).toString());
    line("孩子现居住省份:", QZ_IssurancePolicyText::province(policy.value(QZ_SocketKeys::kAddress).toString()));
    title("投保人信息");
    line("投保人与宝贝关系:", QZ_IssurancePolicyText::relation(policy.value(QStringLiteral("phRelateship"))));
    line("投保人:", policy.value(QStringLiteral("phName")).toString());
    line("投保人身份证:", policy.value(QStringLiteral("phIDCardNo")).toString());
    line("投保人邮箱:", policy.value(QStringLiteral("phEMail")).toString());
    line("受益人:", QZ_Localizable::text("法定人"));
    grid->addWidget(new QLabel(QZ_Localizable::text("投保人签名:"), content), row, 0);
    mSignature = new QLabel(content);
    mSignature->setObjectName(QStringLiteral("signatureImageView"));
    const QImage signature = QZ_IssuranceSignFile::getOneDeviceSignImgWithaImei(
        QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString());
    // Without a stored picture the label stays empty but keeps its row. Scaling to a height keeps
    // the proportions: a 400 x 200 signature becomes 160 x 80.
    if (!signature.isNull())
        mSignature->setPixmap(QPixmap::fromImage(signature).scaledToHeight(80, Qt::SmoothTransformation));
    grid->addWidget(mSignature, row++, 1);

    // Shown for a new policy; nothing is bound to it.
    mBottomView = new QLabel(QZ_Localizable::text("保单审核后生效"), content);
    mBottomView->setObjectName(QStringLiteral("bottomView"));
    mBottomView->hide();
    grid->addWidget(mBottomView, row++, 0, 1, 2);
    // row now points past the last used row; giving that empty row the stretch collects spare
    // height at the bottom instead of spreading the lines apart.
    grid->setRowStretch(row, 1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    showStatus();
}

// Writes to labels without checking them, so it may run only after viewDidLoad has created them.
// The two notes exclude each other as long as kValid is not 0; any other state hides both.
void QZ_CheckIssuranceViewController::showStatus()
{
    const QVariantMap policy = mIssuranceDic_.value(QStringLiteral("insurancePolicy")).toMap();
    const int status = QZ_IssurancePolicyText::statusOf(policy);
    mStatusLabel->setText(QZ_IssurancePolicyText::statusText(policy));
    mBottomView->setVisible(status == 0);
    mValidityNote->setVisible(status == QZ_IssurancePolicyText::kValid);
}

void QZ_CheckIssuranceViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("ID"));
}

void QZ_CheckIssuranceViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("ID"));
}
