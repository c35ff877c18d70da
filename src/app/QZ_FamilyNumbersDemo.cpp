/*
 * Walks through the family-number screens of two watches on fixed pauses and takes three
 * screenshots. The list and its editor belong to the vq71, the older screen to the vq18w; a watch
 * that is not bound is skipped and the tour goes on to what is left. The flow of one watch is
 * dismissed before the next one's is opened, and each path ends in mDone.
 */
#include "QZ_FamilyNumbersDemo.h"

#include "QZLib.h"
#include "QZ_DemoSteps.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_NewFamilyNumViewController.h"
#include "QZ_NewFnsTableViewCell.h"
#include "QZ_SettingId.h"

#include <QTimer>

namespace {
// Long enough for the list's query a second after opening and its reply.
constexpr int kStepMsecs = 1800;

} // namespace

QZ_FamilyNumbersDemo::QZ_FamilyNumbersDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)), mDone(std::move(done))
{
}

void QZ_FamilyNumbersDemo::later(std::function<void()> step)
{
    QTimer::singleShot(kStepMsecs, this, std::move(step));
}

void QZ_FamilyNumbersDemo::closeFlow()
{
    if (QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi())
        navigation->dismissViewController();
}

void QZ_FamilyNumbersDemo::start()
{
    const QVariantMap vq71 = QZ_Demo::watchOf(QStringLiteral("vq71"));
    if (vq71.isEmpty()) {
        showOldSlots();
        return;
    }
    QZ_GlobalData::shareQZData()->setMCurDeviceInfo(vq71);
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::FamilyNumbers), mWindow, vq71);
    later([this] {
        mScreenshot(QStringLiteral("160-family-numbers.png"));
        showEditor();
    });
}

void QZ_FamilyNumbersDemo::showEditor()
{
    auto *list = QZ_Demo::topOf<QZ_NewFamilyNumViewController>(QZLib::shareQZ()->getLibNavi());
    // The row's own signal is raised instead of a mouse press. With no such list on top, or no
    // first row, nothing opens and the tour still goes on to its screenshot.
    if (list && list->cellForRow(0))
        emit list->cellForRow(0)->tapped();
    later([this] {
        mScreenshot(QStringLiteral("161-family-number-editor.png"));
        closeFlow();
        showOldSlots();
    });
}

void QZ_FamilyNumbersDemo::showOldSlots()
{
    const QVariantMap vq18w = QZ_Demo::watchOf(QStringLiteral("vq18w"));
    if (vq18w.isEmpty()) {
        mDone();
        return;
    }
    QZ_GlobalData::shareQZData()->setMCurDeviceInfo(vq18w);
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::Settings), mWindow, vq18w);
    later([this] {
        auto *hub = QZ_Demo::topOf<QZ_DeviceSettingViewController>(QZLib::shareQZ()->getLibNavi());
        const QList<QList<int>> menu = hub ? hub->mFunctionIDArr() : QList<QList<int>>();
        // The menu holds one list of setting ids per section, so the place of the id gives both
        // indexes: in {{a, b}, {c, id}} it is section 1, row 1. An id found in no section selects
        // nothing.
        for (int section = 0; section < menu.size(); ++section)
            if (const qsizetype row = menu.at(section).indexOf(kSettingFamilyNumbers); row >= 0)
                hub->tableViewDidSelectRowAtIndexPath(section, int(row));
        later([this] {
            mScreenshot(QStringLiteral("162-old-family-numbers.png"));
            closeFlow();
            // One more pause separates the dismissal from mDone, so whatever done starts does not
            // run within the same call.
            later([this] { mDone(); });
        });
    });
}
