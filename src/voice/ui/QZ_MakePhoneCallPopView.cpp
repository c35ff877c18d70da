/*
 * Asks for the watch's phone number and sends it to the server within the watch's full record.
 * Confirming checks the number, merges it into the cached record, marks that record as pending in
 * the global data and sends the request. The pop-up closes without waiting, so the busy indicator
 * and the watcher for the reply belong to the key window. The pending record is dropped on the
 * reply or after kBusyMsecs, whichever comes first.
 */
#include "QZ_MakePhoneCallPopView.h"

#include "QZ_AppColors.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_CommonMethod.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_ReplyRouter.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketWearer.h"
#include "QZ_TextInputFilter.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"

#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kAccentStyle = QStringLiteral("color: %1;").arg(QZ_AppColors::kActionBlue.name());

// The line belongs to the parent and is not shown here; createSubView shows all of the panel's
// children at its end.
void separator(QWidget *parent, const QRect &frame)
{
    auto *line = new QFrame(parent);
    line->setGeometry(frame);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kLine.name()));
}

// The one busy indicator of the pop-ups' requests: it outlives the pop-up, which closes at once.
QPointer<QZ_BusyIndicatorView> &busyIndicator()
{
    // Returned by reference so that a new request can put its own indicator here. The QPointer
    // reads as null once the indicator has been destroyed, which is why users test it first.
    static QPointer<QZ_BusyIndicatorView> indicator;
    return indicator;
}

// The pending record waits for its reply only this long.
void clearPendingAfterReplyOrTimeOut(const QString &imei)
{
    // Owned by the key window, since the pop-up is closed right after sending. Subscription and
    // timer both hang on this object, and whichever fires first disposes of it.
    auto *watcher = new QObject(QZ_KeyWindow::window());
    const auto clear = [watcher, imei] {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        // Another watch's request may have replaced the pending record meanwhile. If A was sent
        // and then B, the end of A's wait leaves B's record in place.
        if (data->mNewDeviceInfo().value(QZ_SocketKeys::kImei).toString() == imei)
            data->setMNewDeviceInfo({});
        watcher->deleteLater();
    };
    // The reply, taken or refused (its parser shows the server's text), ends the wait.
    QZ_ReplyRouter::shared().subscribe(watcher, QZ_SocketWearer::kUpdateWearerWord, [clear](const QZ_ReplyEvent &) {
        if (busyIndicator())
            busyIndicator()->hideAnimated(false);
        clear();
    });
    // On time-out only the pending record is cleared here; the indicator hides itself after the
    // same kBusyMsecs.
    QZ_Timing::singleShot(QZ_MakePhoneCallPopView::kBusyMsecs, watcher, clear);
}
} // namespace

// The delegate may be null or any QObject. It is connected by signature, and only if it has the
// matching slot, so a delegate without one gets no callback. The text given to indexOfSlot must
// stay in Qt's normalized form, without spaces after the commas, or the slot would not be found.
QZ_MakePhoneCallPopView *QZ_MakePhoneCallPopView::customPopViewWithDelegateWithImei(QObject *delegate, const QString &imei)
{
    auto *pop = new QZ_MakePhoneCallPopView;
    pop->setMImei(imei);
    if (delegate && delegate->metaObject()->indexOfSlot(
                        "customBasePopViewWithSenderWithBtnTypeWithImeiWithaNumber(QZ_CustomBasePopView*,int,QString,QVariant)")
                        >= 0) {
        connect(pop, SIGNAL(customBasePopViewWithSenderWithBtnTypeWithImeiWithaNumber(QZ_CustomBasePopView *, int, QString, QVariant)),
                delegate, SLOT(customBasePopViewWithSenderWithBtnTypeWithImeiWithaNumber(QZ_CustomBasePopView *, int, QString, QVariant)));
    }
    pop->fadeIn();
    pop->createSubView();
    return pop;
}

QZ_MakePhoneCallPopView::QZ_MakePhoneCallPopView()
{
    setObjectName(QStringLiteral("QZ_MakePhoneCallPopView"));
    // A plain widget subclass paints its style sheet background only with this attribute. The
    // object name in the selector keeps the shade off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QZ_MakePhoneCallPopView { background: %1; }")
        .arg(QZ_AppColors::css(QZ_AppColors::kPopupShade)));
}

void QZ_MakePhoneCallPopView::createSubView()
{
    QWidget *panel = mTopView();
    // The content is laid out 40 points narrower than the pop-up. With a pop-up of 360 this is
    // 320, so the buttons are 320 / 2 - 30 = 130 wide at x = 15 and x = 175, leaving 15 at the
    // right edge.
    const int width = this->width() - 40;

    auto *title = new QLabel(QZ_Localizable::text("温馨提示"), panel);
    title->setGeometry(0, 0, width, 49);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(QZ_ViewStyle::systemFont(16));
    title->setStyleSheet(kAccentStyle);
    separator(panel, QRect(0, 50, width, 1));

    auto *hint = new QLabel(QZ_Localizable::text("请输入手表的电话号码"), panel);
    hint->setGeometry(15, 66, width - 30, 20);
    hint->setFont(QZ_ViewStyle::systemFont(14));
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kPromptText.name()));

    mNumberTF_ = new QLineEdit(panel);
    mNumberTF_->setGeometry(15, 101, width - 30, 35);
    mNumberTF_->setFont(QZ_ViewStyle::systemFont(14));
    mNumberTF_->setPlaceholderText(QZ_Localizable::text("输入手表电话号码"));
    mNumberTF_->setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid %1; border-radius: 4px; color: %2; }")
        .arg(QZ_AppColors::kLine.name(), QZ_AppColors::kFieldText.name()));
    mNumberTF_->setInputMethodHints(Qt::ImhDigitsOnly);
    QZ_TextInputFilter::install(mNumberTF_, kMaxDigits, QZ_TextInputFilter::Characters::DigitsOnly);
    // Cleans the text again once editing ends, by Return or by loss of focus. Setting the text
    // from code does not emit editingFinished, so this does not call itself.
    connect(mNumberTF_, &QLineEdit::editingFinished, this,
            [this] { mNumberTF_->setText(QZ_CommonMethod::deleteNonNormalInput(mNumberTF_->text())); });
    // Return just leaves the field; sending takes a click on the confirm button.
    connect(mNumberTF_, &QLineEdit::returnPressed, mNumberTF_, &QWidget::clearFocus);
    separator(panel, QRect(0, 151, width, 1));

    const auto addButton = [&](const char *text, int x) {
        auto *button = new QPushButton(QZ_Localizable::text(text), panel);
        button->setGeometry(x, 158, width / 2 - 30, 35);
        button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none;"
                                             " color: %1; font-size: 16px; }")
            .arg(QZ_AppColors::kActionBlue.name()));
        return button;
    };
    connect(addButton("取消", 15), &QPushButton::clicked, this, &QZ_MakePhoneCallPopView::cancelBtnAction);
    connect(addButton("确定", width / 2 + 15), &QPushButton::clicked, this, &QZ_MakePhoneCallPopView::commitBtnAction);
    // Widgets added to a parent that is already visible stay hidden until shown, and the pop-up
    // was faded in before this method ran.
    for (QWidget *child : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->show();
}

// An invalid number keeps the pop-up open with the focus back in the field. A valid one closes it
// even if the request is then not sent, as socketCall_ModifyDeviceInfo reports that itself.
void QZ_MakePhoneCallPopView::commitBtnAction()
{
    const QString number = mNumberTF_->text();
    if (!QZ_CommonMethod::isValidatePhoneNum(number)) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("请输入正确的手表电话号码"),
                                          {QZ_Localizable::text("确定")}, {});
        mNumberTF_->setFocus();
        return;
    }
    socketCall_ModifyDeviceInfo(wearerUpdateOf(QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(mImei()), number));
    cancelBtnAction();
}

// Builds the record to send from a copy, so the map passed in stays as it was. With no cached
// record the result is empty too, instead of a record made of nothing but the number and the
// defaults.
QVariantMap QZ_MakePhoneCallPopView::wearerUpdateOf(const QVariantMap &cached, const QString &mobile)
{
    if (cached.isEmpty())
        return {};
    QVariantMap device = cached;
    device.insert(QStringLiteral("mobile"), mobile);
    // The update carries every field of the watch's form. A record from the wearer list lacks
    // those the server sent none of: they go as the cache keeps an empty one, and the marker
    // picture as every form sends it.
    const QList<QPair<QString, QVariant>> absentAs{{QStringLiteral("markPicID"), 0},
                                                   {QStringLiteral("relationShip"), 0},
                                                   {QStringLiteral("relationShipPic"), 0},
                                                   {QStringLiteral("userMobile"), QString()}};
    // Only missing keys are filled; a value that is present stays, even if it is 0 or empty. A
    // record with relationShip 3 and no markPicID goes out with 3 and 0.
    for (const auto &[key, value] : absentAs)
        if (!device.contains(key))
            device.insert(key, value);
    return device;
}

// Both checks come before any state is changed, so a request that is refused here leaves no
// pending record and no busy indicator behind.
void QZ_MakePhoneCallPopView::socketCall_ModifyDeviceInfo(const QVariantMap &device)
{
    const QVariantMap request{{QZ_SocketKeys::kId, QZ_SocketWearer::kUpdateWearerId},
                              {QZ_SocketKeys::kCmd, QStringLiteral("U_WEARER")},
                              {QZ_SocketKeys::kPara, device}};
    QZ_SocketEngine *engine = QZ_SocketEngine::shareQZSocket();
    // No connection: the gate's toast; nothing sent, nothing pending.
    if (!engine->getNetcallAvailable(true))
        return;
    // A watch this account no longer has: said, not silently dropped.
    if (QZ_SocketWearer::packageUpdateWearData(request).isEmpty()) {
        qWarning() << "watch number not sent: no usable record of the watch";
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("请求失败"),
                                          {QZ_Localizable::text("确定")}, {});
        return;
    }
    // The pending record and the watcher are set up before sending, so that they are in place
    // whenever the reply arrives.
    QZ_GlobalData::shareQZData()->setMNewDeviceInfo(device);
    clearPendingAfterReplyOrTimeOut(mImei());
    // An earlier request's indicator goes at once, without fading, so that two are not shown
    // together.
    if (busyIndicator())
        busyIndicator()->hideAnimated(false);
    auto *indicator = new QZ_BusyIndicatorView(QZ_KeyWindow::window());
    indicator->setRemoveFromSuperViewOnHide(true);
    indicator->showAnimated(true);
    // Ends the indicator even if no reply comes; a reply hides it earlier through busyIndicator().
    indicator->hideAnimatedAfterDelay(true, kBusyMsecs);
    busyIndicator() = indicator;
    QZ_SocketPackageSender::sendRecord(request);
}
