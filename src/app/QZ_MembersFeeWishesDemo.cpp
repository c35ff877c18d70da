/*
 * Walks the app through three screens reached from a watch's settings hub and takes pictures on
 * the way. The tour is a chain of delayed steps: each one acts, then hands the rest to later(), so
 * the event loop runs and replies can arrive in between. Each screen is closed before the next is
 * opened, and the last step calls the done callback. A watch, screen or row that isn't found is
 * passed over, so the chain still reaches its end.
 */
#include "QZ_MembersFeeWishesDemo.h"

#include "QZLib.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_QueryTeleChargeViewController.h"
#include "QZ_RelationManageViewController.h"
#include "QZ_SettingId.h"
#include "QZ_WishListViewController.h"
#include "QZ_WishTableCell.h"

#include <QTimer>

namespace {
// Long enough for a query and its reply from the simulator.
constexpr int kStepMsecs = 1800;

using QZ_Demo::topOf;
using QZ_Demo::watchOf;
} // namespace

QZ_MembersFeeWishesDemo::QZ_MembersFeeWishesDemo(QWidget *window, Screenshot screenshot, std::function<void()> done,
                                                 QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)), mDone(std::move(done))
{
}

void QZ_MembersFeeWishesDemo::later(std::function<void()> step)
{
    // This object is the timer's context, so a step still pending when the demo is destroyed is
    // dropped instead of running with a dangling this. The wait is a fixed time; no step checks
    // that its reply has come.
    QTimer::singleShot(kStepMsecs, this, std::move(step));
}

void QZ_MembersFeeWishesDemo::closeFlow()
{
    if (QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi())
        navigation->dismissViewController();
}

void QZ_MembersFeeWishesDemo::openSettingRow(const QString &productId, int settingId, std::function<void()> then)
{
    const QVariantMap watch = watchOf(productId);
    // With no watch to open, the continuation runs at once, so the tour goes on.
    if (watch.isEmpty()) {
        then();
        return;
    }
    QZ_GlobalData::shareQZData()->setMCurDeviceInfo(watch);
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::Settings), mWindow, watch);
    later([this, settingId, then] {
        // Looked up only after the wait, when the hub has had time to open. Without a hub the menu
        // is empty and the loop below selects nothing.
        auto *hub = topOf<QZ_DeviceSettingViewController>(QZLib::shareQZ()->getLibNavi());
        const QList<QList<int>> menu = hub ? hub->mFunctionIDArr() : QList<QList<int>>();
        // The menu holds one list of setting ids per section, so where an id stands is what to
        // select: in {{5, 7}, {9}} the id 9 gives section 1, row 0.
        for (int section = 0; section < menu.size(); ++section)
            if (const qsizetype row = menu.at(section).indexOf(settingId); row >= 0)
                hub->tableViewDidSelectRowAtIndexPath(section, int(row));
        later(then);
    });
}

void QZ_MembersFeeWishesDemo::start()
{
    showMembers();
}

void QZ_MembersFeeWishesDemo::showMembers()
{
    openSettingRow(QStringLiteral("vq71"), kSettingMembers, [this] {
        mScreenshot(QStringLiteral("180-members.png"));
        auto *members = topOf<QZ_RelationManageViewController>(QZLib::shareQZ()->getLibNavi());
        // The bar item holds the button: a tap where it shows, as a user's finger.
        if (members && !members->rightBarItems().isEmpty())
            QZ_DemoPointer::tap(members->rightBarItems().constFirst());
        later([this] {
            mScreenshot(QStringLiteral("181-members-editing.png"));
            closeFlow();
            later([this] { showFee(); });
        });
    });
}

void QZ_MembersFeeWishesDemo::showFee()
{
    openSettingRow(QStringLiteral("vq71"), kSettingFeeQuery, [this] {
        if (auto *fee = topOf<QZ_QueryTeleChargeViewController>(QZLib::shareQZ()->getLibNavi()))
            QZ_DemoPointer::tap(fee->mBalanceBtn());
        later([this] {
            mScreenshot(QStringLiteral("182-fee-balance.png"));
            closeFlow();
            later([this] { showWishes(); });
        });
    });
}

void QZ_MembersFeeWishesDemo::showWishes()
{
    openSettingRow(QStringLiteral("p3708"), kSettingWishes, [this] {
        auto *wishes = topOf<QZ_WishListViewController>(QZLib::shareQZ()->getLibNavi());
        // The text wish is opened (and read); the voice wish stays unread.
        if (wishes && wishes->cellForRow(0))
            emit wishes->cellForRow(0)->tapped();
        later([this] {
            QZ_Demo::dismissAlerts(mWindow);
            // The list is looked up again because the pointer from the previous step may no longer
            // be valid.
            if (auto *list = topOf<QZ_WishListViewController>(QZLib::shareQZ()->getLibNavi()))
                list->calculateTableCellHeight();
            later([this] {
                mScreenshot(QStringLiteral("183-wishes.png"));
                closeFlow();
                later([this] { mDone(); });
            });
        });
    });
}
