/*
 * Runs two independent requests, one for the picture and one for the check of the typed code, each
 * kept in its own QPointer slot and replaced when a newer one starts. The static factory creates
 * the pop-up, fades it in and fills it, and the filling ends by asking for the first picture.
 * Committing checks the length locally before anything is sent. An accepted code emits the signal
 * and then fades the pop-up out, while a rejected one leaves it open for another try.
 */
#include "QZ_RegistStaticVertifyCodeAlert.h"

#include "QZ_AccountOperation.h"
#include "QZ_AccountRequest.h"
#include "QZ_AppColors.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_CaptchaImagePost.h"
#include "QZ_CommonMethod.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kAccentStyle = QStringLiteral("color: %1;").arg(QZ_AppColors::kActionBlue.name());

// Draws a line as a plain frame filled with its background colour. It is placed by coordinates
// within the parent, outside any layout.
QFrame *separator(QWidget *parent, const QRect &frame)
{
    auto *line = new QFrame(parent);
    line->setGeometry(frame);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kLine.name()));
    return line;
}

// Stops a request that may already be gone: the QPointer turns null when its object is destroyed,
// so a finished and deleted request is skipped. deleteLater lets a request that is still on the
// call stack return first, and the slot is cleared through the reference.
template<typename Job>
void abandon(QPointer<Job> &job)
{
    if (job) {
        job->abandon();
        job->deleteLater();
    }
    job = nullptr;
}
} // namespace

QZ_RegistStaticVertifyCodeAlert *QZ_RegistStaticVertifyCodeAlert::customPopViewWithDelegateWithImeiWithMoblie(
    QObject *delegate, const QString &imei, const QString &mobile)
{
    auto *alert = new QZ_RegistStaticVertifyCodeAlert(mobile);
    alert->setMImei(imei);
    // indexOfSlot needs the normalized signature, hence no space before the asterisk. A delegate
    // without the slot is left unconnected, and a null one is allowed.
    if (delegate
        && delegate->metaObject()->indexOfSlot("staticVertifyCodeSuccess(QZ_RegistStaticVertifyCodeAlert*)") >= 0) {
        connect(alert, SIGNAL(staticVertifyCodeSuccess(QZ_RegistStaticVertifyCodeAlert *)), delegate,
                SLOT(staticVertifyCodeSuccess(QZ_RegistStaticVertifyCodeAlert *)));
    }
    // createSubView reads the pop-up's width to place everything, so the pop-up must have its size
    // before that call.
    alert->fadeIn();
    alert->createSubView();
    return alert;
}

QZ_RegistStaticVertifyCodeAlert::QZ_RegistStaticVertifyCodeAlert(const QString &mobile) : mMoble(mobile)
{
    setObjectName(QStringLiteral("QZ_RegistStaticVertifyCodeAlert"));
    // A plain QWidget subclass paints a style sheet background only with this attribute. The rule
    // selects by object name, which keeps the shade off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QZ_RegistStaticVertifyCodeAlert { background: %1; }")
        .arg(QZ_AppColors::css(QZ_AppColors::kPopupShade)));
}

QZ_RegistStaticVertifyCodeAlert::~QZ_RegistStaticVertifyCodeAlert()
{
    abandon(mVertifyCodeImghttpRequest);
    abandon(mVertifyCodehttpRequest);
}

void QZ_RegistStaticVertifyCodeAlert::createSubView()
{
    QWidget *panel = mTopView();
    // The card's final width: it may still be popping in.
    const int width = this->width() - 40;

    auto *title = new QLabel(QZ_Localizable::text("请输入验证码"), panel);
    title->setGeometry(0, 0, width, 49);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(QZ_ViewStyle::systemFont(16));
    title->setStyleSheet(kAccentStyle);
    separator(panel, QRect(0, 50, width, 1));

    mVertifyCodeTF = new QLineEdit(panel);
    mVertifyCodeTF->setObjectName(QStringLiteral("mVertifyCodeTF"));
    mVertifyCodeTF->setGeometry((width - 226) / 2, 89, 99, 36);
    mVertifyCodeTF->setFont(QZ_ViewStyle::systemFont(14));
    mVertifyCodeTF->setPlaceholderText(QZ_Localizable::text("请输入验证码"));
    mVertifyCodeTF->setAlignment(Qt::AlignCenter);
    mVertifyCodeTF->setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid %1; border-radius: 4px; color: %2; }")
        .arg(QZ_AppColors::kLine.name(), QZ_AppColors::kFieldText.name()));
    QZ_TextInputFilter::install(mVertifyCodeTF, kCodeLength);
    // textChanged also fires when setText changes the text, so the cleaned text written back after
    // editing passes through the limit again.
    connect(mVertifyCodeTF, &QLineEdit::textChanged, this,
            [this] { QZ_CommonViewMethod::limitInputWithField(kCodeLength, mVertifyCodeTF); });
    connect(mVertifyCodeTF, &QLineEdit::editingFinished, this,
            [this] { mVertifyCodeTF->setText(QZ_CommonMethod::deleteNonNormalInput(mVertifyCodeTF->text())); });
    // Return only gives up the focus; sending the code takes the commit button.
    connect(mVertifyCodeTF, &QLineEdit::returnPressed, mVertifyCodeTF, &QWidget::clearFocus);

    mVertifyCodeImg = new QLabel(panel);
    mVertifyCodeImg->setObjectName(QStringLiteral("mVertifyCodeImg"));
    // right() is the last pixel inside the rectangle, so 1 is added to reach the edge and 5 for
    // the gap. With a card width of 300 the field starts at 37 and is 99 wide, right() is 135, and
    // the picture starts at 141.
    mVertifyCodeImg->setGeometry(mVertifyCodeTF->geometry().right() + 1 + 5, 89, 84, 36);
    // The picture is stretched to the 84 by 36 label, whatever size the service sends.
    mVertifyCodeImg->setScaledContents(true);
    mVertifyCodeImg->setStyleSheet(QStringLiteral("background: rgb(200, 200, 200);"));
    refreshIndicatorView = new QZ_BusyIndicatorView(mVertifyCodeImg);
    refreshIndicatorView->setObjectName(QStringLiteral("refreshIndicatorView"));
    refreshIndicatorView->setMargin(1);

    refreshBtn = new QPushButton(panel);
    refreshBtn->setObjectName(QStringLiteral("refreshBtn"));
    refreshBtn->setGeometry(mVertifyCodeImg->geometry().right() + 1 + 5, 89, 36, 36);
    refreshBtn->setIcon(QZ_ViewStyle::image(QStringLiteral("qz_registVertifyCodeRefresh.png")));
    refreshBtn->setIconSize(QSize(36, 36));
    refreshBtn->setFlat(true);
    connect(refreshBtn, &QPushButton::clicked, this, &QZ_RegistStaticVertifyCodeAlert::refreshAction);

    separator(panel, QRect(0, 165, width, 1));
    separator(panel, QRect(width / 2, 166, 1, 34));
    const auto addButton = [&](const char *text, const QString &name, int x) {
        auto *button = new QPushButton(QZ_Localizable::text(text), panel);
        button->setObjectName(name);
        // Each button sits 15 points inside its half. With a width of 300 both are 120 wide,
        // cancel from x 15 and commit from x 165.
        button->setGeometry(x, 165, width / 2 - 30, 35);
        button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 4px;"
                                             " color: %1; font-size: 16px; }")
            .arg(QZ_AppColors::kActionBlue.name()));
        button->show();
        return button;
    };
    QPushButton *cancel = addButton("取消", QStringLiteral("cancelBtn"), 15);
    QPushButton *commit = addButton("确定", QStringLiteral("commitBtn"), width / 2 + 15);
    connect(cancel, &QPushButton::clicked, this, &QZ_RegistStaticVertifyCodeAlert::cancelBtnAction);
    connect(commit, &QPushButton::clicked, this, &QZ_RegistStaticVertifyCodeAlert::commitBtnAction);
    // Qt does not show children added to a parent that is already visible. Only direct children
    // are shown here; the spinner belongs to the picture label and is shown by its own call.
    for (QWidget *child : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->show();

    // Comes last because loading uses the picture label and the spinner created above.
    getNewVertifyCodeImg();
}

void QZ_RegistStaticVertifyCodeAlert::refreshAction()
{
    getNewVertifyCodeImg();
}

// Drops a picture request still in progress before starting another, and clears the old picture so
// that nobody types a code from it while the new one loads.
void QZ_RegistStaticVertifyCodeAlert::getNewVertifyCodeImg()
{
    abandon(mVertifyCodeImghttpRequest);
    mVertifyCodeImg->clear();
    refreshIndicatorView->showAnimated(false);
    auto *request = new QZ_CaptchaImagePost(mMoble, this);
    mVertifyCodeImghttpRequest = request;
    // The lambda carries its own request, so the handler reads the answer of the one that finished
    // and not whatever the slot holds by then.
    connect(request, &QZ_HttpJob::finished, this, [this, request] { imageRequestFinished(request); });
    request->start();
}

void QZ_RegistStaticVertifyCodeAlert::imageRequestFinished(QZ_CaptchaImagePost *request)
{
    // Scheduled first so that both ways out release the request; it stays readable until control
    // returns to the event loop. After a failure the label keeps its grey background, and the
    // refresh button can try again.
    request->deleteLater();
    // The spinner ends with its request, whatever the answer.
    refreshIndicatorView->hideAnimated(false);
    if (!request->status().good()) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("网络请求失败"));
        return;
    }
    mVertifyCodeImg->setPixmap(QPixmap::fromImage(request->image()));
}

void QZ_RegistStaticVertifyCodeAlert::commitBtnAction()
{
    vertifyCodeRequest();
}

void QZ_RegistStaticVertifyCodeAlert::vertifyCodeRequest()
{
    const QString code = mVertifyCodeTF->text();
    // The length must match exactly: three characters bring the toast and no request is sent.
    if (code.size() != kCodeLength) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("验证码错误！"));
        return;
    }
    // Pressing commit again during a check replaces the running check.
    abandon(mVertifyCodehttpRequest);
    auto *request = new QZ_AccountRequest(QZ_AccountOperation::imageCodeCheck(mMoble, code), this);
    // The service's own message is the answer either way; only failures without one are the request's.
    request->setFeedback(QZ_AccountRequest::BusyIndicator | QZ_AccountRequest::UnreachableAlert
                         | QZ_AccountRequest::FailureToast);
    mVertifyCodehttpRequest = request;
    connect(request, &QZ_HttpJob::finished, this, [this, request] { codeRequestFinished(request); });
    request->start();
}

void QZ_RegistStaticVertifyCodeAlert::codeRequestFinished(QZ_AccountRequest *request)
{
    request->deleteLater();
    // A service error shows the service's message, or a general text when that is empty. Other
    // failures return silently below, because the request was given its own feedback flags.
    if (request->status().code == QZ_HttpJob::StatusCode::ServiceError) {
        const QString msg = request->message();
        QZ_Notifier::instance().showToast(msg.isEmpty() ? QZ_Localizable::text("网络请求失败") : msg);
        return;
    }
    if (!request->isSuccess())
        return;
    QZ_Notifier::instance().showToast(request->successText());
    // Emitted before the fade, so a directly connected receiver runs while the pop-up is still
    // open.
    emit staticVertifyCodeSuccess(this);
    fadeOut();
}
