/*
 * Maps a tap on one of six buttons to a function id and drives the Bluetooth link of a story toy
 * from the first of them. A tap passes the checks of btnAction in a fixed order (login, link,
 * lock), then reaches the delegate, and only after that starts or stops the link. The link's state
 * is read anew from the toy whenever refreshConnectBtn runs, and the title it writes is in turn
 * what the next tap on the connect button goes by.
 */
#include "QZ_MMShortcutView.h"

#include "QZLib.h"
#include "QZ_BluetoothAccompany.h"
#include "QZ_GridLayout.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_ReplyRouter.h"
#include "QZ_ShortcutButton.h"
#include "QZ_SocketLogin.h"
#include "QZ_StoryToy.h"

#include <QPointer>

namespace {
struct PanelButton {
    const char *title;
    const char *picture;
};

// Titles go through the strings table; pictures are "qzmain_mm_<picture>_n/_p".
const PanelButton kButtons[QZ_MMShortcutView::kButtonCount] = {
    {"连接故事机", "connect"}, {"点播电台", "fm"},    {"听故事", "story"},
    {"好习惯", "good"},        {"萝卜蹲", "squat"},   {"木头人", "wood"},
};

const QString kIdle = QStringLiteral("连接故事机");
const QString kConnected = QStringLiteral("连接成功");
const QString kFailed = QStringLiteral("连接失败");
const QString kConnecting = QStringLiteral("连接中");

// Ids are kConnectId plus the position in kButtons, so 1101 to 1103 are the three entries after
// the connect button; 1104 and 1105 work without a connected toy. Reordering the table changes
// which buttons this covers.
bool needsConnectedToy(int id)
{
    return id >= 1101 && id <= 1103;
}
} // namespace

QZ_MMShortcutView::QZ_MMShortcutView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    // Divided as float so that the fraction survives: a frame 320 wide gives cells of about
    // 106.67, where integer division would give 106.
    const float cellWidth = float(frame.width()) / 3;
    for (int i = 0; i < kButtonCount; ++i) {
        auto *button = new QZ_ShortcutButton(this);
        const int id = kConnectId + i;
        button->setObjectName(QStringLiteral("function_%1").arg(id));
        button->setProperty("tag", id);
        button->setGeometry(QZ_GridLayout::cell(i, cellWidth, kRowHeight));
        button->setText(QZ_Localizable::text(kButtons[i].title));
        const QString picture = QString::fromLatin1(kButtons[i].picture);
        button->setImage(QZ_ShortcutButton::Normal, QStringLiteral("qzmain_mm_%1_n.png").arg(picture));
        button->setImage(QZ_ShortcutButton::Highlighted, QStringLiteral("qzmain_mm_%1_p.png").arg(picture));
        button->setHighlightedBackground(QStringLiteral("qzmain_btnbg_h.png"));
        connect(button, &QZ_ShortcutButton::clicked, this, [this, button] { btnAction(button); });
        if (i == 0)
            mConnectBtn_ = button;
    }
    QZ_GridLayout::drawSeparators(this, cellWidth, 2, kRowHeight);
    // The check's answer is its status code: "1" locks the panel, "2" is kept as it came.
    QZ_ReplyRouter::shared().subscribe(this, QZ_SocketLogin::kToyRegistrationWord, [this](const QZ_ReplyEvent &reply) {
        const QString status = reply.status();
        // A status other than "1" and "2" sets 0 again, so a later answer can lift the lock.
        mMacCheckResult_ = status == QLatin1String("1") ? 1 : status == QLatin1String("2") ? 2 : 0;
    });
}

QZ_ShortcutButton *QZ_MMShortcutView::buttonForId(int functionId) const
{
    return findChild<QZ_ShortcutButton *>(QStringLiteral("function_%1").arg(functionId), Qt::FindDirectChildrenOnly);
}

// The order of the questions decides when more than one holds: connected wins over failed, and
// failed over connecting. Without a toy the title is the idle one.
QString QZ_MMShortcutView::linkTitle() const
{
    QZ_StoryToy *toy = QZ_StoryToy::installed();
    if (!toy)
        return QZ_Localizable::text(kIdle);
    if (toy->isConnectBT())
        return QZ_Localizable::text(kConnected);
    if (toy->isConnectBTFailed())
        return QZ_Localizable::text(kFailed);
    if (toy->isBTConnecting())
        return QZ_Localizable::text(kConnecting);
    return QZ_Localizable::text(kIdle);
}

void QZ_MMShortcutView::refreshConnectBtn()
{
    mConnectBtn_->setText(linkTitle());
    QZ_StoryToy *toy = QZ_StoryToy::installed();
    // The upload needs a connected toy with both a name and an address; until then only the title
    // changes.
    if (!toy || !toy->isConnectBT())
        return;
    const QString name = toy->getBtName();
    const QString mac = toy->getMac();
    if (name.isEmpty() || mac.isEmpty())
        return;
    // Without the accompany object the upload still goes out, with an empty position.
    QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed();
    QZ_SocketLogin::packageUploadSMInfo({{QStringLiteral("btname"), name}, {QStringLiteral("btmac"), mac}},
                                        accompany ? accompany->savedPhonePosition() : QVariantMap());
}

void QZ_MMShortcutView::btnAction(QZ_ShortcutButton *button)
{
    const int id = button->property("tag").toInt();
    if (!QZLib::shareQZ()->hasLoginSuccess()) {
        if (mDelegate)
            mDelegate(-1, nullptr);
        return;
    }
    QZ_StoryToy *toy = QZ_StoryToy::installed();
    if (needsConnectedToy(id) && !(toy && toy->isConnectBT())) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("请先连接故事机!"),
                                          {QZ_Localizable::text("确定")});
        return;
    }
    // The lock holds for all six buttons, the connect button included, and drops the tap without a
    // message.
    if (mMacCheckResult_ == 1)
        return;
    // The delegate may open a screen over this one; the panel itself stays.
    const QPointer<QZ_MMShortcutView> alive(this);
    if (mDelegate)
        mDelegate(id, button);
    if (!alive || id != kConnectId)
        return;
    // The title as shown, in the language shown.
    const QString title = button->text();
    // While the title says connecting, neither branch matches, so a tap then changes nothing on
    // the link.
    if (toy && (title == QZ_Localizable::text(kIdle) || title == QZ_Localizable::text(kFailed)))
        toy->startConnectBTWithWaitingFlg(true);
    else if (toy && title == QZ_Localizable::text(kConnected))
        toy->stopConnectBT();
    // Takes up the state the toy reports after the start or stop; if it is still connected, this
    // also uploads it again.
    refreshConnectBtn();
}
