/*
 * Turns a web page screen into its own bridge delegate and answers each of the three bridge
 * callbacks with true, leaving the data unread. init() installs the delegate, viewWillAppear()
 * registers two notification observers, and the destructor takes them away again. Apart from the
 * page, the class shows one-button notices about text messages and makes random trade numbers.
 */
#include "BTJavascriptViewController.h"

#include "BTPopupDialog.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_NotificationCenter.h"

#include <QRandomGenerator>

namespace {
const QString kStorePayRet = QStringLiteral("BTStorePayRet");
const QString kStoreAliPayRet = QStringLiteral("BTStoreAliPayRet");

// The text goes into the dialog's title and the second argument stays empty. The button has no
// action of its own.
void showNotice(const QString &title)
{
    auto *dialog = new BTPopupDialog(title, QString());
    dialog->setObjectName(QStringLiteral("BTMessageNotice"));
    dialog->addButton(QZ_Localizable::text("我知道了"));
    dialog->showDialog();
}
} // namespace

BTJavascriptViewController::BTJavascriptViewController(QWidget *parent) : BTWebViewController(parent) {}

BTJavascriptViewController::~BTJavascriptViewController()
{
    // The observers' lambdas capture this object, so they must not outlive it.
    QZ_NotificationCenter::defaultCenter()->removeObserver(this);
}

void BTJavascriptViewController::init()
{
    BTWebViewController::init();
    // The object passes itself, which is what brings the bridge's calls to the three overrides
    // below.
    setJavascriptBridgeDelegate(this);
}

void BTJavascriptViewController::viewWillAppear()
{
    BTWebViewController::viewWillAppear();
    // Nothing in the application posts a store's pay result; the observers stay without effect.
    QZ_NotificationCenter *center = QZ_NotificationCenter::defaultCenter();
    center->addObserver(this, kStorePayRet, [this](const QZ_Notification &) { wxRespCallBack(); });
    center->addObserver(this, kStoreAliPayRet, [this](const QZ_Notification &) { aliPayRespCallBack(); });
}

std::optional<bool> BTJavascriptViewController::javascriptBridgeDidCallBackWithJson(const QVariant &data)
{
    Q_UNUSED(data)
    return true;
}

std::optional<bool> BTJavascriptViewController::javascriptBridgeDidCallBackForStatics(const QVariant &data)
{
    Q_UNUSED(data)
    return true;
}

std::optional<bool> BTJavascriptViewController::voviveviJavascriptBridgeDidCallBack(const QVariant &data,
                                                                                    Response response)
{
    // The page gets no answer.
    Q_UNUSED(data)
    Q_UNUSED(response)
    return true;
}

void BTJavascriptViewController::backDidClicked()
{
    // Outside a navigation controller there is nothing to go back to, and the click has no effect.
    if (QZ_NavigationController *navigation = navigationController())
        navigation->popViewController();
}

void BTJavascriptViewController::shareApplicationToSMSWithContent(const QString &text)
{
    // A desktop has no text-message composer to present.
    Q_UNUSED(text)
    showNotice(QZ_Localizable::text("本机没有短信编辑器,无法在程序内发送短信"));
}

void BTJavascriptViewController::messageComposeViewControllerDidFinishWithResult(MessageComposeResult result)
{
    switch (result) {
    case MessageComposeResult::Failed:
        showNotice(QZ_Localizable::text("短信发送失败，请稍后重试！"));
        break;
    case MessageComposeResult::Sent:
        showNotice(QZ_Localizable::text("短信发送成功！"));
        break;
    // Cancelling gets no notice, as the user has just done it.
    case MessageComposeResult::Cancelled:
        break;
    }
}

QString BTJavascriptViewController::generateTradeNO()
{
    // The system's generator: a trade number is not to be guessed from the clock.
    static const QString kSourceChars = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString tradeNo;
    tradeNo.reserve(kTradeNoLength);
    for (int i = 0; i < kTradeNoLength; ++i)
        tradeNo.append(kSourceChars.at(int(QRandomGenerator::system()->bounded(quint32(kSourceChars.size())))));
    return tradeNo;
}
