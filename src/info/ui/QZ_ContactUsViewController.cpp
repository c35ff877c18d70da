/*
 * Shows a box of contact rows above a QR picture and two prompt lines, and turns taps into a web
 * page or a phone call. The texts and addresses come from the deployment configuration through
 * contact. viewDidLoad creates the widgets, while resizeEvent places the box, its lines and the
 * prompts, and then fits the picture into the space left between them. The overseas setting drops
 * the phone row and shortens the box.
 */
#include "QZ_ContactUsViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_Localizable.h"
#include "QZ_SystemConfig.h"
#include "QZ_TelAddress.h"
#include "QZ_UrlOpener.h"
#include "QZ_ViewStyle.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>

namespace {
const QString kContactUsPageCode = QStringLiteral("CU");
constexpr int kBoxMargin = 10;
constexpr int kBoxTop = 20;
constexpr int kContactUsRowHeight = 44;
constexpr int kLabelWidth = 90;
// Distance from the bottom of the screen to the top of the first prompt, so both prompts have to
// fit inside it.
constexpr int kPromptBottomGap = 90;

QString contact(const char *name)
{
    return QZ_DeploymentConfig::shared().makerContact(QString::fromLatin1(name));
}
} // namespace

QZ_ContactUsViewController::QZ_ContactUsViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_ContactUsViewController"));
}

// Fits a square between box and prompts, centred across the screen. Taking a margin of 10 and a
// maximum of 200 purely as an illustration: a gap of 300 leaves 280 free, so the side is 200 and
// starts 50 below the box; a gap of 150 leaves 130, so the side is 130 and starts 10 below. When
// the free space equals the maximum both formulas give the same y, so the picture does not jump
// while resizing.
QRect QZ_ContactUsViewController::qrFrame(int boxBottom, int promptTop, int screenWidth)
{
    const int gap = promptTop - boxBottom;
    const int free = gap - 2 * kQrMargin;
    const int size = qMin(free, kQrMaxSize);
    const int y = free > kQrMaxSize ? boxBottom + (gap - kQrMaxSize) / 2 : boxBottom + kQrMargin;
    return QRect((screenWidth - size) / 2, y, size, size);
}

// Places caption and button by index alone, without a layout: index 3 starts at 3 * 44 = 132
// inside the box. The box must already exist, since it is the parent of both.
QPushButton *QZ_ContactUsViewController::addRow(int index, const char *title, const QString &value, const char *name,
                                                bool underlined)
{
    auto *label = new QLabel(QStringLiteral("%1:").arg(QZ_Localizable::text(title)), mBackView_);
    label->setFont(QZ_ViewStyle::systemFont(14));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name()));
    label->setGeometry(kBoxMargin, index * kContactUsRowHeight, kLabelWidth, kContactUsRowHeight);
    auto *button = new QPushButton(value, mBackView_);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(QZ_ViewStyle::systemFont(14));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; color: %1; %2 }")
                              .arg(QZ_ViewStyle::accentColor().name(),
                                   underlined ? QStringLiteral("text-decoration: underline;") : QString()));
    button->setGeometry(kBoxMargin + kLabelWidth, index * kContactUsRowHeight, 200, kContactUsRowHeight);
    // The caption of the phone row is kept because viewDidLoad may have to hide it along with its
    // button.
    if (index == 3)
        mPhoneTitleLabel = label;
    return button;
}

void QZ_ContactUsViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("联系我们"));
    setStyleSheet(QStringLiteral("QZ_ContactUsViewController { background: %1; }")
        .arg(QZ_AppColors::kInfoGround.name()));

    mBackView_ = new QWidget(this);
    mBackView_->setObjectName(QStringLiteral("mBackView"));
    mBackView_->setAttribute(Qt::WA_StyledBackground);
    mBackView_->setStyleSheet(QStringLiteral("#mBackView { background: white; border: 0.5px solid %1; }")
        .arg(QZ_AppColors::kLine.name()));

    const QString microblog = QZ_SystemConfig::shareSystemConfig()->isOverseaType() ? contact("microblogNameLatin") : contact("microblogName");
    mWebBtn = addRow(0, "官方网站", contact("siteHost"), "mWebBtn", true);
    mSinaBtn = addRow(1, "新浪微博", QStringLiteral("@") + microblog, "mSinaBtn", true);
    mWechatBtn = addRow(2, "官方微信", contact("wechatAccount"), "mWechatBtn", true);
    mPhoneTitleBtn = addRow(3, "官方电话", contact("servicePhone"), "mPhoneTitleBtn", false);
    // The button is passed along because companyWebAction picks the address by comparing it with
    // the members.
    connect(mWebBtn, &QPushButton::clicked, this, [this] { companyWebAction(mWebBtn); });
    connect(mSinaBtn, &QPushButton::clicked, this, [this] { companyWebAction(mSinaBtn); });
    connect(mPhoneTitleBtn, &QPushButton::clicked, this, [this] { servicePhoneAction(); });

    // Pointers to the members, so that the loop stores each new line in its own field; resizeEvent
    // gives them their positions.
    QWidget **lines[] = {&mSepLine1, &mSepLine2, &mSepLine3};
    for (int i = 0; i < 3; ++i) {
        *lines[i] = new QWidget(mBackView_);
        QZ_CommonViewMethod::formatLineView(*lines[i]);
    }
    // The row is built in either case and then hidden, so both pointers stay valid for the rest of
    // the class.
    if (QZ_SystemConfig::shareSystemConfig()->isOverseaType()) {
        mPhoneTitleLabel->hide();
        mPhoneTitleBtn->hide();
    }

    mPromptLabel1_ = new QLabel(QZ_Localizable::text("官方微信二维码"), this);
    mPromptLabel1_->setObjectName(QStringLiteral("mPromptLabel1"));
    mPromptLabel2 = new QLabel(QZ_Localizable::text("扫一扫更多惊喜等你拿"), this);
    for (QLabel *prompt : {mPromptLabel1_, mPromptLabel2}) {
        prompt->setAlignment(Qt::AlignCenter);
        prompt->setFont(QZ_ViewStyle::systemFont(14));
        prompt->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name()));
    }
    mQrImgview_ = new QLabel(this);
    mQrImgview_->setObjectName(QStringLiteral("mQrImgview"));
    // Lets the picture follow whatever square layoutQrPicture gives the label.
    mQrImgview_->setScaledContents(true);
    mQrImgview_->setPixmap(QZ_ViewStyle::image(QStringLiteral("qz_contact_wechat_qr.png")));
}

void QZ_ContactUsViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has built anything; the box is the first widget
    // created there.
    if (!mBackView_)
        return;
    const int boxWidth = width() - 2 * kBoxMargin;
    // Must come before the box height, which is read from the third line. The lines sit at 44, 88
    // and 132, so the box is 133 high without the phone row and 4 * 44 = 176 with it.
    for (int i = 0; i < 3; ++i) {
        QWidget *line = i == 0 ? mSepLine1 : i == 1 ? mSepLine2 : mSepLine3;
        line->setGeometry(0, (i + 1) * kContactUsRowHeight, boxWidth, 1);
    }
    // Without the phone row the box ends at the third line.
    const int boxHeight = QZ_SystemConfig::shareSystemConfig()->isOverseaType() ? mSepLine3->y() + 1 : 4 * kContactUsRowHeight;
    mBackView_->setGeometry(kBoxMargin, kBoxTop, boxWidth, boxHeight);
    const int promptTop = height() - kPromptBottomGap;
    mPromptLabel1_->setGeometry(0, promptTop, width(), 24);
    mPromptLabel2->setGeometry(0, promptTop + 28, width(), 24);
    // Last, because it reads back the geometry just given to the box and the first prompt.
    layoutQrPicture();
}

void QZ_ContactUsViewController::layoutQrPicture()
{
    // QRect::bottom is top + height - 1, hence the + 1: a box at 20 with height 176 has its bottom
    // at 195, and the gap starts at 196. The picture is created last in viewDidLoad, so its
    // presence implies the box and the prompt.
    if (mQrImgview_)
        mQrImgview_->setGeometry(qrFrame(mBackView_->geometry().bottom() + 1, mPromptLabel1_->y(), width()));
}

void QZ_ContactUsViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    layoutQrPicture();
    QZ_AnalyticsService::shared().beginLogPageView(kContactUsPageCode);
}

void QZ_ContactUsViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(kContactUsPageCode);
}

// An empty number ends quietly, as there is nothing to dial; one that cannot be made into a dial
// address is logged, without the number itself, and not opened.
void QZ_ContactUsViewController::servicePhoneAction()
{
    const QString number = contact("servicePhone");
    if (number.isEmpty())
        return;
    const QUrl dial = QZ_TelAddress::fromPhoneNumber(number);
    if (!dial.isValid()) {
        qWarning() << "service number not dialled, not a phone number";
        return;
    }
    QZ_UrlOpener::openURL(dial);
}

void QZ_ContactUsViewController::companyWebAction(QObject *sender)
{
    QString address;
    // The configured site is a bare host and gets its scheme here, whereas the microblog page must
    // already be a full address. Any other sender, or an empty setting, leaves the address empty
    // and nothing opens.
    if (sender == mWebBtn && !contact("siteHost").isEmpty())
        address = QStringLiteral("http://") + contact("siteHost");
    else if (sender == mSinaBtn)
        address = contact("microblogPage");
    if (address.isEmpty())
        return;
    // Strict parsing rejects a malformed address instead of repairing it. An entry without a
    // scheme fails the next test, as does any scheme but http and https; QUrl reports schemes in
    // lower case, so "HTTP" passes.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return;
    QZ_UrlOpener::openURL(url);
}
