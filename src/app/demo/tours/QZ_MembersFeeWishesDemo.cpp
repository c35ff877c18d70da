/*
 * Builds the steps that open three kinds of screen from a watch's settings hub, work them as a
 * user would and take screenshots. Each part goes the same way: open from the hub, wait until the
 * data is there, act, shoot, close the flow. The parts share no state of their own; each step
 * finds its screen anew as the top of the open flow. Closing the flow matters, since the next part
 * starts from the hub again.
 */
#include "QZ_MembersFeeWishesDemo.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_QueryTeleChargeViewController.h"
#include "QZ_RelationManageCell.h"
#include "QZ_RelationManageViewController.h"
#include "QZ_SettingId.h"
#include "QZ_WishListViewController.h"
#include "QZ_WishTableCell.h"

#include <QLabel>
#include <QPushButton>

namespace {
using QZ_Demo::topOf;

using QZ_Demo::flow;
using QZ_Demo::closeFlow;

// The first item on the left of the flow's top screen. It is null when no flow is open or the
// screen has no such item, as value(0) of an empty list of pointers is null.
QWidget *membersBackButton()
{
    QZ_BaseViewController *top = flow() ? flow()->topViewController() : nullptr;
    return top ? top->leftBarItems().value(0) : nullptr;
}
// Each question is used twice, to wait for its alert and then to answer it, so one constant keeps
// both steps on the same text.
constexpr auto kMemberHandoverQuestion = "转让后,您将不能管理家庭成员,确定转让管理员?";
constexpr auto kMemberUnbindQuestion = "解绑后,该用户将无法查看手表信息,确定解除绑定?";
} // namespace

QZ_DemoTour QZ_MembersFeeWishesDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // These three look the screen up at every call and give null while another kind of screen is
    // on top. A pointer kept from an earlier step would not do: the wish list is left and opened
    // again within the tour, and the steps after that need the screen then on top.
    const auto members = [] { return topOf<QZ_RelationManageViewController>(flow()); };
    const auto fee = [] { return topOf<QZ_QueryTeleChargeViewController>(flow()); };
    const auto wishes = [] { return topOf<QZ_WishListViewController>(flow()); };
    // Both watches are required up front, because the members and the fee query are shown on the
    // vq71 and the wishes on the p3708. Answer 0 is "取消" in the two member questions, so neither
    // change is carried out, but "我知道了" in the wish's alert. The balance wait needs two things: no
    // query pending and a time other than "0". In the list of wishes, row 0 is the text wish and
    // row 1 the voice wish; the wait for row 1 makes sure that both are in before the shot.
    return QZ_DemoTour(QStringLiteral("members, fee and wishes"))
        .require(QStringLiteral("a vq71 and a p3708 bound"),
                 [] { return !QZ_Demo::watchOf(QStringLiteral("vq71")).isEmpty() && !QZ_Demo::watchOf(QStringLiteral("p3708")).isEmpty(); })
        .append(QZ_Demo::fromHub(window, QStringLiteral("vq71"), QStringLiteral("members"), kSettingMembers))
        .waitFor(QStringLiteral("the members"), [members] { return members() && !members()->isBusy() && members()->cellForRow(0); })
        .shoot(QStringLiteral("180-members.png"))
        .tap(QStringLiteral("\"编辑\""), [members] { return members()->rightBarItems().value(0); })
        .waitFor(QStringLiteral("edit mode"), [members] { return members()->mIsEditing(); })
        .shoot(QStringLiteral("181-members-editing.png"))
        // Both questions asked and answered "取消": the member stays, with the same administrator.
        .tap(QStringLiteral("\"设为管理员\" of the first member"),
             [members]() -> QWidget * { return members()->cellForRow(0) ? members()->cellForRow(0)->mTransferBtn() : nullptr; })
        .waitForAlert(QStringLiteral("the question of the handover"), kMemberHandoverQuestion)
        .shoot(QStringLiteral("181a-members-admin-question.png"))
        .answerAlert(QStringLiteral("\"取消\""), kMemberHandoverQuestion, 0)
        .tap(QStringLiteral("\"解绑\" of the first member"),
             [members]() -> QWidget * { return members()->cellForRow(0) ? members()->cellForRow(0)->mUnbindBtn() : nullptr; })
        .waitForAlert(QStringLiteral("the question of the unbinding"), kMemberUnbindQuestion)
        .shoot(QStringLiteral("181b-members-unbind-question.png"))
        .answerAlert(QStringLiteral("\"取消\""), kMemberUnbindQuestion, 0)
        .act(QStringLiteral("close the flow"), closeFlow)
        .append(QZ_Demo::fromHub(window, QStringLiteral("vq71"), QStringLiteral("fee query"), kSettingFeeQuery))
        .tap(QStringLiteral("\"查询余额\""), [fee] { return fee() ? fee()->mBalanceBtn() : nullptr; })
        .waitFor(QStringLiteral("the balance"),
                 [fee] { return !fee()->isPending(QZ_QueryTeleChargeViewController::kBalanceType) && fee()->mCurTime() != QLatin1String("0"); })
        .shoot(QStringLiteral("182-fee-balance.png"))
        .tap(QStringLiteral("\"查询流量\""), [fee] { return fee() ? fee()->mFlowBtn() : nullptr; })
        .waitFor(QStringLiteral("the data usage"),
                 [fee] {
                     // The time checked for the balance has already left "0" by now, so it can't
                     // tell when the data usage arrives. This wait reads the stored answer of the
                     // flow query for this watch instead.
                     const QString imei = QZ_Demo::watchOf(QStringLiteral("vq71")).value(QZ_SocketKeys::kImei).toString();
                     const QVariantMap stored = QZ_GlobalData::shareQZData()
                                                    ->getDeviceLastChargeContentWithType(imei, QZ_QueryTeleChargeViewController::kFlowType)
                                                    .toMap();
                     // If nothing is stored yet, the map is empty and its "result" reads as an
                     // empty string, so the wait goes on. The query must also be over, so that the
                     // shot isn't taken while it is still pending.
                     return fee() && !fee()->isPending(QZ_QueryTeleChargeViewController::kFlowType)
                         && !stored.value(QStringLiteral("result")).toString().isEmpty();
                 })
        .shoot(QStringLiteral("182a-fee-data-usage.png"))
        .act(QStringLiteral("close the flow"), closeFlow)
        .append(QZ_Demo::fromHub(window, QStringLiteral("p3708"), QStringLiteral("wishes"), kSettingWishes))
        // The text wish is opened (and read); the voice wish stays unread.
        .tap(QStringLiteral("the text wish"), [wishes] { return wishes() ? wishes()->cellForRow(0) : nullptr; })
        .waitForAlert(QStringLiteral("the wish's text"), "TA的心愿")
        .answerAlert(QStringLiteral("\"我知道了\""), "TA的心愿", 0)
        // Opened again, the list shows the wish's new read mark.
        .tap(QStringLiteral("the back button"), membersBackButton)
        .tap(QStringLiteral("the hub's row of wishes again"), [] { return QZ_Demo::hubRow(kSettingWishes); })
        .waitFor(QStringLiteral("the wishes again"), [wishes] { return wishes() && wishes()->cellForRow(1); })
        .shoot(QStringLiteral("183-wishes.png"))
        // The voice wish plays for a few seconds: a short pause before its shot.
        .settle(QZ_DemoTour::kPollMsecs)
        .tap(QStringLiteral("the voice wish"), [wishes] { return wishes() ? wishes()->cellForRow(1) : nullptr; })
        .waitFor(QStringLiteral("the voice wish playing"), [wishes] { return wishes() && wishes()->playingRow() == 1; })
        .shoot(QStringLiteral("183a-wish-voice-playing.png"))
        .settle(QZ_DemoTour::kSettleMsecs)
        .act(QStringLiteral("close the flow"), closeFlow);
}
