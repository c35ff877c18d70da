/*
 * Drives the vq18w's insurance from the first offer to the accepted policy. The screens sit on one
 * navigation flow, and most lookups ask for the flow's top screen as a given type, which is null
 * while another screen is on top; waits use that null to see a screen arrive. Shared stretches are
 * functions returning their own tours: opening the entry, visiting an insurer's page, turning the
 * wheel, showing the policy. The province is left out on purpose at first to bring up the form's
 * check. The policy is shown twice, before and after the insurer's acceptance, with the flow
 * closed in between so the entry opens afresh.
 */
#include "QZ_InsuranceDemo.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_AddIssuranceViewController.h"
#include "QZ_AddressPickerView.h"
#include "QZ_CheckIssuranceViewController.h"
#include "QZ_Demo.h"
#include "QZ_DemoPagePaint.h"
#include "QZ_GlobalData.h"
#include "QZ_IssuranceViewController.h"
#include "QZ_IssuranceWebViewController.h"
#include "QZ_Localizable.h"
#include "QZ_LookIssuranceViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_PainterView.h"
#include "QZ_PickerPanel.h"
#include "QZ_PickerWheel.h"
#include "QZ_SettingId.h"
#include "QZ_SigntureViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {
// The demo applicant; the child's number ends with the six characters the gate asks for.
const QString kChildIdCard = QStringLiteral("11010520150101123X");
// 广东 on the province wheel.
constexpr int kProvinceRow = 18;
// The rows one stroke of the finger turns the wheel at most: the stroke stays on the screen.
constexpr int kRowsPerStroke = 6;
// This text and the next are each given both to the wait for the alert and to its answer, so the
// constant keeps the two steps on the same alert. They have to follow the application's wording.
const char *const kNoProvince = "请输入宝贝的所在省份.";
const char *const kConfirmation = "本周三至周五投保,下周二凌晨起保,本周六至下周二凌晨投保,下周五起保,是否确认投保";

// Looked up again at each use. An empty map means no such watch is bound, which the tour's first
// step tests before anything is opened.
QVariantMap insuredWatch()
{
    return QZ_Demo::watchOf(QStringLiteral("vq18w"));
}

using QZ_Demo::flow;
using QZ_Demo::closeFlow;

// Null when there is no such screen on top of the flow, so one call serves both to wait for a
// screen and to reach its widgets.
template<class Screen>
Screen *topInsuranceScreen()
{
    return QZ_Demo::topOf<Screen>(flow());
}

// The first item at the left of the top screen's bar, or null when there is no flow or no such
// item.
QWidget *insuranceBackButton()
{
    QZ_BaseViewController *screen = flow() ? flow()->topViewController() : nullptr;
    return screen ? screen->leftBarItems().value(0) : nullptr;
}

// The form while it is the top screen. It is null while an insurer's page covers it, which is why
// that page must be left before the next field or button is used.
QZ_AddIssuranceViewController *form()
{
    return topInsuranceScreen<QZ_AddIssuranceViewController>();
}

// The entry, opened from the vq18w's settings hub, once its offer shows.
QZ_DemoTour entryOpened(QWidget *window)
{
    // Used twice: for the first offer and again after the acceptance, when the same route leads to
    // the joined entry. It starts from the settings hub each time and so needs no screen left
    // open.
    return QZ_DemoTour(QStringLiteral("the entry"))
        .act(QStringLiteral("open the vq18w's settings hub"),
             [window] {
                 QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::Settings, window, insuredWatch());
             })
        .tap(QStringLiteral("\"保障计划\""), [] { return QZ_Demo::hubRow(kSettingInsurance); })
        .waitFor(QStringLiteral("the insurance offer"), [] {
            // The entry must have finished its work and have its picture, or the shot would show
            // an empty advertisement.
            auto *entry = topInsuranceScreen<QZ_IssuranceViewController>();
            return entry && !entry->isBusy() && !entry->imgView()->pixmap().isNull();
        });
}

// One of the insurer's pages the form links to, shot and left.
QZ_DemoTour insurerPage(const QString &what, QPushButton *(QZ_AddIssuranceViewController::*link)() const,
                        const QString &title, const QString &shot)
{
    // The link comes as a pointer to one of the form's getters and is resolved when the tap is
    // due, so the tour can be put together before the form exists. It ends with a tap on back,
    // leaving the form on top for the next steps.
    return QZ_DemoTour(what)
        .tap(QStringLiteral("the link to ") + what, [link] { return form() ? (form()->*link)() : nullptr; })
        .waitFor(what,
                 [title] {
                     // The title tells this page from the one visited before it, the terms from
                     // the notes. The page must also show no progress HUD and be painted before
                     // the shot.
                     auto *page = topInsuranceScreen<QZ_IssuranceWebViewController>();
                     // The insurer's page is titled as the application names its link.
                     return page && page->webView() && page->webView()->title() == QZ_Localizable::text(title) && !page->netHud()
                         && QZ_DemoPagePaint::painted(page->webView());
                 })
        .shoot(shot)
        .tap(QStringLiteral("the back button"), insuranceBackButton);
}

// The picker's first wheel, which holds the provinces; null until the form has a picker with
// wheels.
QZ_PickerWheel *provinceWheel()
{
    auto *picker = form() ? form()->findChild<QZ_AddressPickerView *>() : nullptr;
    return picker && !picker->panel()->wheels().isEmpty() ? picker->panel()->wheels().constFirst() : nullptr;
}

// Strokes on the province wheel until 广东 stands in its middle: a stroke up brings later rows.
QZ_DemoTour turnedToProvince(int strokesLeft)
{
    // Each call makes one stroke and then builds the next from the row the wheel has reached, so a
    // stroke that lands short or too far is corrected. The count only bounds the recursion;
    // starting it at 18 leaves enough strokes from row 0 even at one row each.
    QZ_DemoTour tour(QStringLiteral("the province wheel"));
    QZ_PickerWheel *wheel = provinceWheel();
    // An empty tour ends the turning in all three cases, success or not. The step after it in the
    // main tour therefore checks that the wheel really stands on the wanted row.
    if (!wheel || wheel->currentRow() == kProvinceRow || strokesLeft == 0)
        return tour;
    // From row 0 the 18 rows missing are cut to 6, so three strokes do it; from row 20 the result
    // is -2, a short stroke the other way.
    const int rows = std::clamp(kProvinceRow - wheel->currentRow(), -kRowsPerStroke, kRowsPerStroke);
    // Half a row more than the rows: the wheel counts whole rows travelled.
    const int by = -(rows * QZ_PickerWheel::kRowHeight + (rows > 0 ? 1 : -1) * QZ_PickerWheel::kRowHeight / 2);
    // The offset is negative for later rows, since the finger moves up: 6 rows make a stroke of
    // six and a half row heights upward, -2 rows one of two and a half downward.
    return tour.drag(QStringLiteral("a stroke on the province wheel"), provinceWheel, QPoint(0, by))
        .then(QStringLiteral("the next stroke"), [strokesLeft] { return turnedToProvince(strokesLeft - 1); });
}

// The joined entry's "查看保单", the identity gate with the child's number (shot when named), and
// the policy, shot; then the flow closed.
QZ_DemoTour policyShown(const QString &gateShot, const QString &policyShot)
{
    QZ_DemoTour tour(QStringLiteral("the policy"));
    // The entry has one button for both states: the tour taps it to share and join before the
    // application, and here, once joined, to look at the policy.
    tour.tap(QStringLiteral("\"查看保单\""), [] { return topInsuranceScreen<QZ_IssuranceViewController>()->jionBtn(); })
        .waitFor(QStringLiteral("the identity gate"), [] { return topInsuranceScreen<QZ_LookIssuranceViewController>() != nullptr; })
        .type(QStringLiteral("the child's number's end"), [] { return topInsuranceScreen<QZ_LookIssuranceViewController>()->mIDCardTextField(); },
              kChildIdCard.right(QZ_LookIssuranceViewController::kEntryLength));
    // The gate looks the same on the second visit, so that call passes an empty name and gets no
    // shot of it.
    if (!gateShot.isEmpty())
        tour.shoot(gateShot);
    return tour.tap(QStringLiteral("the gate's button"), [] { return topInsuranceScreen<QZ_LookIssuranceViewController>()->mDetailBtn(); })
        .waitFor(QStringLiteral("the policy"), [] { return topInsuranceScreen<QZ_CheckIssuranceViewController>() != nullptr; })
        .shoot(policyShot)
        .act(QStringLiteral("close the flow"), closeFlow);
}
} // namespace

QZ_DemoTour QZ_InsuranceDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // Turns a getter of the form into a widget lookup for the typing steps. The form is asked for
    // when the lookup runs, so the steps can be listed before it is open, and the lookup gives
    // null while the form is not on top.
    const auto field = [](QLineEdit *(QZ_AddIssuranceViewController::*which)() const) {
        return [which]() -> QWidget * { return form() ? (form()->*which)() : nullptr; };
    };
    // Searched for in the window and not on the insurance flow, because the pad comes in a flow of
    // its own.
    const auto signature = [window] { return window->findChild<QZ_SigntureViewController *>(); };
    const auto pad = [signature]() -> QWidget * { return signature() ? signature()->painterView() : nullptr; };
    // The number given with an alert's answer picks the button: "确定" is 0 on the missing
    // province's alert but 1 on the confirmation. The agreement is ticked and the other fields are
    // filled before the first submission, so the province is what the check names.
    return QZ_DemoTour(QStringLiteral("insurance"))
        .require(QStringLiteral("a vq18w bound"), [] { return !insuredWatch().isEmpty(); })
        .append(entryOpened(window))
        .shoot(QStringLiteral("120-insurance-entry.png"))
        // On a desktop the share puts its text on the clipboard and succeeds: the form comes.
        .tap(QStringLiteral("\"分享参加\""), [] { return topInsuranceScreen<QZ_IssuranceViewController>()->jionBtn(); })
        .waitFor(QStringLiteral("the application form"), [] { return form() != nullptr; })
        .shoot(QStringLiteral("121-insurance-share.png"))
        .type(QStringLiteral("the holder's name"), field(&QZ_AddIssuranceViewController::nameTextField), QStringLiteral("王大刚"))
        .type(QStringLiteral("the holder's number"), field(&QZ_AddIssuranceViewController::policysfzTextField),
              QStringLiteral("110105198001011234"))
        .type(QStringLiteral("the e-mail"), field(&QZ_AddIssuranceViewController::emailTextField), QStringLiteral("dagang@example.com"))
        .type(QStringLiteral("the phone"), field(&QZ_AddIssuranceViewController::telTextField), QStringLiteral("13800000000"))
        .type(QStringLiteral("the child's name"), field(&QZ_AddIssuranceViewController::BabyNameTextField), QStringLiteral("王小刚"))
        .type(QStringLiteral("the child's number"), field(&QZ_AddIssuranceViewController::BabySfzTextField), kChildIdCard)
        .tap(QStringLiteral("the agreement's tick"), [] { return form()->TickBtn(); })
        .shoot(QStringLiteral("122-insurance-form.png"))
        .append(insurerPage(QStringLiteral("the insurer's terms"), &QZ_AddIssuranceViewController::bxtkBtn,
                            QStringLiteral("保险条款"), QStringLiteral("122a-insurance-terms.png")))
        .append(insurerPage(QStringLiteral("the insurance notes"), &QZ_AddIssuranceViewController::cbxzBtn,
                            QStringLiteral("参保须知"), QStringLiteral("122b-insurance-notes.png")))
        // The province is still empty: the form's checks name it before anything is sent.
        .tap(QStringLiteral("\"提交\" without a province"), [] { return form() ? form()->submit() : nullptr; })
        .waitForAlert(QStringLiteral("the missing province's alert"), kNoProvince)
        .shoot(QStringLiteral("122c-insurance-check.png"))
        .answerAlert(QStringLiteral("\"确定\""), kNoProvince, 0)
        .tap(QStringLiteral("the province"), [] { return form()->findChild<QPushButton *>(QStringLiteral("provinceButton")); })
        .waitFor(QStringLiteral("the province picker"), [] { return provinceWheel() && provinceWheel()->isVisible(); })
        .then(QStringLiteral("广东 turned to"), [] { return turnedToProvince(kProvinceRow); })
        .require(QStringLiteral("广东 chosen"), [] { return provinceWheel()->currentRow() == kProvinceRow; })
        .shoot(QStringLiteral("123-insurance-province.png"))
        .tap(QStringLiteral("the picker's \"确定\""),
             [] { return form()->findChild<QZ_AddressPickerView *>()->doneButton(); })
        .tap(QStringLiteral("the signature"), [] { return form()->SigntureBtn(); })
        // The pad comes in a flow of its own over the window; a signature in three strokes.
        .waitFor(QStringLiteral("the signature pad"), [pad] { return pad() && pad()->isVisible(); })
        .drag(QStringLiteral("the signature's first stroke"), pad, QPoint(-110, 50))
        .drag(QStringLiteral("the signature's second stroke"), pad, QPoint(90, -60))
        .drag(QStringLiteral("the signature's third stroke"), pad, QPoint(130, 40))
        .shoot(QStringLiteral("124-insurance-signature.png"))
        .tap(QStringLiteral("the pad's \"保存\""), [signature] { return signature()->mSubmitBtn(); })
        .waitFor(QStringLiteral("the signed form"), [] { return form() && !form()->SignatureImageView()->pixmap().isNull(); })
        .shoot(QStringLiteral("125-insurance-signed.png"))
        .tap(QStringLiteral("\"提交\""), [] { return form()->submit(); })
        .waitForAlert(QStringLiteral("the confirmation"), kConfirmation)
        .shoot(QStringLiteral("126-insurance-confirm.png"))
        .answerAlert(QStringLiteral("\"确定\""), kConfirmation, 1)
        .waitFor(QStringLiteral("the joined entry"),
                 [] {
                     auto *entry = topInsuranceScreen<QZ_IssuranceViewController>();
                     // An entry screen on top is not enough, as the same type also shows the
                     // offer; the joined state tells that the application went through.
                     return entry && entry->isParticipated();
                 })
        .shoot(QStringLiteral("127-insurance-joined.png"))
        .append(policyShown(QStringLiteral("128-insurance-gate.png"), QStringLiteral("129-insurance-policy.png")))
        // The insurer accepts the application: the policy shows its period.
        .then(QStringLiteral("the insurer's acceptance"),
              [] {
                  // The command names the watch by its IMEI, read when this step is built. The
                  // entry is then opened anew, and the second policy shot shows the accepted
                  // state.
                  return QZ_DemoTour(QStringLiteral("acceptance"))
                      .control(QStringLiteral("insurance approve ") + insuredWatch().value(QZ_SocketKeys::kImei).toString());
              })
        .append(entryOpened(window))
        .append(policyShown({}, QStringLiteral("129a-insurance-valid.png")));
}
