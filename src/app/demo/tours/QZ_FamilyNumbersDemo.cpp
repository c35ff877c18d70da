/*
 * Drives two ways into the family numbers and shoots what each shows. On the vq71 the function is
 * opened directly and the first entry of its list is tapped; on the vq18w the settings hub is
 * opened and its family-number row tapped. Both watches must be bound before the first step, and
 * each flow is closed at its end, so the second starts without the first one's screens.
 */
#include "QZ_FamilyNumbersDemo.h"

#include "QZLib.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_NewFamilyNumViewController.h"
#include "QZ_NewFnsTableViewCell.h"
#include "QZ_SettingId.h"

namespace {
// Long enough for the list's query a second after opening and its reply.
constexpr int kFamilyNumbersStepMsecs = 1800;

void openProductFunction(QWidget *window, const QString &productId, QZ_FunctionId id)
{
    // An unbound product gives an empty map, which the tour's first requirement rules out. The
    // watch is made the current one before the function opens, and is also passed along with the
    // call.
    const QVariantMap watch = QZ_Demo::watchOf(productId);
    QZ_GlobalData::shareQZData()->setMCurDeviceInfo(watch);
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(id), window, watch);
}

using QZ_Demo::closeFlow;

} // namespace

QZ_DemoTour QZ_FamilyNumbersDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("family numbers"))
        .settle(kFamilyNumbersStepMsecs)
        .require(QStringLiteral("a vq71 and a vq18w bound"),
                 [] { return !QZ_Demo::watchOf(QStringLiteral("vq71")).isEmpty() && !QZ_Demo::watchOf(QStringLiteral("vq18w")).isEmpty(); })
        .act(QStringLiteral("open the vq71's family numbers"),
             [window] { openProductFunction(window, QStringLiteral("vq71"), QZ_FunctionId::FamilyNumbers); })
        .shoot(QStringLiteral("160-family-numbers.png"))
        .tap(QStringLiteral("the list's first entry"),
             [] {
                 // Looked up when the tap is due, as the list does not exist while the tour is
                 // being built.
                 auto *list = QZ_Demo::topOf<QZ_NewFamilyNumViewController>(QZLib::shareQZ()->getLibNavi());
                 return list ? list->cellForRow(0) : nullptr;
             })
        .shoot(QStringLiteral("161-family-number-editor.png"))
        .act(QStringLiteral("close the flow"), closeFlow)
        .act(QStringLiteral("open the vq18w's settings hub"),
             [window] { openProductFunction(window, QStringLiteral("vq18w"), QZ_FunctionId::Settings); })
        .tap(QStringLiteral("the hub's family-number row"), [] { return QZ_Demo::hubRow(kSettingFamilyNumbers); })
        .shoot(QStringLiteral("162-old-family-numbers.png"))
        .act(QStringLiteral("close the flow"), closeFlow);
}
