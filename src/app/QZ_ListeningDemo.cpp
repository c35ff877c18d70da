/*
 * Drives a fixed chain of screens for the account's first watch and takes a screenshot at each
 * stop. Control passes from start() to showNotices(), openPlacedNotice() and showNumberPopup(),
 * and the last of these runs the done callback. The methods never block: each queues its successor
 * on a timer, so the event loop can lay out, load and paint the screen in between. Screens held
 * across such a pause sit in QPointers and are checked again, because they may be destroyed
 * meanwhile.
 */
#include "QZ_ListeningDemo.h"

#include "QZLib.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoReport.h"
#include "QZ_GlobalData.h"
#include "QZ_MakePhoneCallPopView.h"
#include "QZ_NavigationController.h"
#include "QZ_PushMsgTableViewCell.h"
#include "QZ_PushMsgViewController.h"
#include "QZ_ScreenFactoryTable.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {
constexpr int kStepMsecs = 1200;
} // namespace

QZ_ListeningDemo::QZ_ListeningDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)), mDone(std::move(done))
{
}

// The demo itself is the timer's context object, so a step still pending when the demo is
// destroyed is dropped. That is what lets the steps capture this.
void QZ_ListeningDemo::later(std::function<void()> step)
{
    QTimer::singleShot(kStepMsecs, this, std::move(step));
}

void QZ_ListeningDemo::start()
{
    const QVariantList devices = QZ_GlobalData::shareQZData()->getTotalDeviceArray();
    // With no watch there is nothing to listen to: done runs at once, inside this call, and no
    // screenshot is taken.
    if (devices.isEmpty()) {
        mDone();
        return;
    }
    const QVariantMap device = devices.first().toMap();
    mImei = device.value(QStringLiteral("imei")).toString();
    QZ_GlobalData::shareQZData()->setMCurDeviceInfo(device);
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::Monitor), mWindow, device);
    later([this] {
        mScreenshot(QStringLiteral("56-remote-listening.png"));
        if (QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi())
            navigation->dismissViewController();
        showNotices();
    });
}

void QZ_ListeningDemo::showNotices()
{
    auto *list = qobject_cast<QZ_PushMsgViewController *>(
        QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_PushMsgViewController")));
    // Without the notice screen only this part is skipped; the tour goes on with the number
    // pop-up, so done is still reached.
    if (!list) {
        showNumberPopup();
        return;
    }
    QPointer<QZ_NavigationController> navigation = new QZ_NavigationController(list);
    navigation->presentIn(mWindow);
    QPointer<QZ_PushMsgViewController> shown(list);
    later([this, shown, navigation] {
        if (shown) {
            // The first page's end with its "更多" row.
            QScrollBar *bar = shown->findChild<QScrollArea *>()->verticalScrollBar();
            bar->setValue(bar->maximum());
        }
        // A second pause, so that the scrolled list has been painted before the screenshot.
        later([this, shown, navigation] {
            mScreenshot(QStringLiteral("57-notices-first-page.png"));
            if (shown)
                shown->moreRow()->click();
            later([this, shown, navigation] {
                mScreenshot(QStringLiteral("58-notices-all.png"));
                openPlacedNotice(shown, navigation);
            });
        });
    });
}

void QZ_ListeningDemo::openPlacedNotice(QPointer<QZ_PushMsgViewController> list, QPointer<QZ_NavigationController> navigation)
{
    // The world places its fence notices ("安全区域"): a tap on the first opens where it happened.
    QZ_PushMsgTableViewCell *placed = nullptr;
    // Stops at the first matching row. A list that is already gone, or a row without a cell,
    // leaves placed null.
    for (int row = 0; list && !placed && row < list->numberOfRows(); ++row) {
        QZ_PushMsgTableViewCell *cell = list->cellAt(row);
        if (cell && cell->mTitleLbael()->text() == QStringLiteral("安全区域"))
            placed = cell;
    }
    if (placed) {
        // The list scrolls first, so that the tap falls on a row inside the visible part.
        list->findChild<QScrollArea *>()->ensureWidgetVisible(placed);
        QZ_DemoPointer::tap(placed);
    }
    // Time for the map's tiles and the place's address to arrive.
    QTimer::singleShot(2 * kStepMsecs, this, [this, navigation, tapped = placed != nullptr] {
        // The class is compared by its name through the meta-object, which also accepts subclasses
        // and needs no header of that screen.
        const bool opened = navigation && navigation->topViewController()
                            && navigation->topViewController()->inherits("QZ_ArrivalMarkLocationViewController");
        if (opened)
            mScreenshot(QStringLiteral("58a-notice-position.png"));
        else
            QZ_DemoReport::tourStopped(QStringLiteral("listening"), tapped ? QStringLiteral("the notice's position did not open")
                                                                            : QStringLiteral("no placed notice"));
        // Dismissed whether or not the position opened, so that the pop-up that follows does not
        // share the window with this flow.
        if (navigation)
            navigation->dismissViewController();
        showNumberPopup();
    });
}

void QZ_ListeningDemo::showNumberPopup()
{
    // Uses the imei that start() stored, so this step relies on start() having found a watch.
    QPointer<QZ_MakePhoneCallPopView> pop = QZ_MakePhoneCallPopView::customPopViewWithDelegateWithImei(nullptr, mImei);
    pop->mNumberTF()->setText(QStringLiteral("13900000001"));
    later([this, pop] {
        mScreenshot(QStringLiteral("59-watch-number-popup.png"));
        if (pop)
            pop->cancelBtnAction();
        later([this] { mDone(); });
    });
}
