#include "QZ_SecondFamilyUsageDemo.h"

#include "QZ_CustomTabbarViewController.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_HomeDeviceEntries.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_RX27DayRecordViewController.h"
#include "QZ_RX27MsgViewController.h"
#include "QZ_RX27OperateLogViewController.h"
#include "QZ_RX27PullUpList.h"
#include "QZ_RX27ShortcutView.h"
#include "QZ_ShortcutButton.h"

#include <QList>
#include <QPushButton>
#include <QScrollBar>

namespace {
// The demo world's second-family device that the demo guardian administers (demo-world.json).
const QString kAdministered = QStringLiteral("868000000000017");
constexpr int kMessagesTag = 2203;
constexpr int kUsageTag = 2206;
constexpr int kPullPoints = 120;
} // namespace

QZ_SecondFamilyUsageDemo::QZ_SecondFamilyUsageDemo(QWidget *window, Screenshot screenshot, std::function<void()> done,
                                                   QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("second-family messages and usage"), std::move(done), this))
{
    mSteps->setBeforeEachStep([this] { QZ_Demo::answerWorldAlerts(mWindow); });
}

QZ_MainViewController *QZ_SecondFamilyUsageDemo::home() const
{
    return mWindow ? mWindow->findChild<QZ_MainViewController *>() : nullptr;
}

QZ_NavigationController *QZ_SecondFamilyUsageDemo::navigation() const
{
    return home() ? home()->navigationController() : nullptr;
}

bool QZ_SecondFamilyUsageDemo::selectAdministeredDevice()
{
    QZ_MainViewController *tab = home();
    if (!tab || !tab->mIconScrollview())
        return false;
    const QVariantList entries = tab->mWearArray();
    for (int i = 0; i < entries.size() && i < tab->mIconScrollview()->buttons().size(); ++i) {
        if (QZ_HomeDeviceEntries::imei(entries.at(i).toMap()) == kAdministered) {
            tab->mIconScrollview()->buttons().at(i)->click();
            return true;
        }
    }
    return false;
}

bool QZ_SecondFamilyUsageDemo::tapGrid(int tag)
{
    for (QZ_RX27ShortcutView *grid : home()->findChildren<QZ_RX27ShortcutView *>()) {
        if (grid->isVisible() && grid->buttonForTag(tag)) {
            QZ_DemoPointer::tap(grid->buttonForTag(tag));
            return true;
        }
    }
    return false;
}

void QZ_SecondFamilyUsageDemo::start()
{
    if (!home() || !navigation()) {
        mSteps->finish(QStringLiteral("no home tab"));
        return;
    }
    // The tour before may have left another tab in front.
    auto *tabs = mWindow->findChild<QZ_CustomTabbarViewController *>();
    if (tabs && tabs->selectedIndex() != QZ_CustomTabbarViewController::HomeTab)
        tabs->setTabBarSelectIndex(QZ_CustomTabbarViewController::HomeTab);
    mSteps->waitFor(QStringLiteral("the administered device's page"), [this] { return selectAdministeredDevice(); }, [this] {
        if (!tapGrid(kMessagesTag)) {
            mSteps->finish(QStringLiteral("no function grid"));
            return;
        }
        mSteps->waitFor(
            QStringLiteral("the first page of messages"),
            [this] {
                auto *list = QZ_Demo::topOf<QZ_RX27MsgViewController>(navigation());
                return list && list->mMsgArray().size() > 0 && !list->mHttpHandler();
            },
            [this] {
                mScreenshot(QStringLiteral("300-rx27-messages.png"));
                pullForTheSecondPage();
            });
    });
}

void QZ_SecondFamilyUsageDemo::pullForTheSecondPage()
{
    auto *screen = QZ_Demo::topOf<QZ_RX27MsgViewController>(navigation());
    QZ_RX27PullUpList *list = screen->mMsgTableview();
    const int firstPage = screen->mMsgArray().size();
    // Strokes that stay inside the list bring its end into view; the last one pulls past it.
    QScrollBar *bar = list->verticalScrollBar();
    for (int guard = 0; guard < 20 && bar->value() < bar->maximum(); ++guard)
        QZ_DemoPointer::drag(list, QPoint(0, -qMin(list->height() / 3, bar->maximum() - bar->value())));
    QZ_DemoPointer::drag(list, QPoint(0, -kPullPoints));
    mSteps->waitFor(
        QStringLiteral("the second page of messages"),
        [screen, firstPage] { return screen->mMsgArray().size() > firstPage && !screen->mHttpHandler(); },
        [this, screen] {
            mScreenshot(QStringLiteral("301-rx27-messages-second-page.png"));
            screen->naviBackBtnAction();
            openUsage();
        });
}

void QZ_SecondFamilyUsageDemo::openUsage()
{
    mSteps->waitFor(QStringLiteral("back on the home tab"), [this] { return navigation()->viewControllers().size() == 1; }, [this] {
        if (!tapGrid(kUsageTag)) {
            mSteps->finish(QStringLiteral("no function grid"));
            return;
        }
        mSteps->waitFor(
            QStringLiteral("the week's usage"),
            [this] {
                auto *week = QZ_Demo::topOf<QZ_RX27OperateLogViewController>(navigation());
                return week && !week->mCircleArr().isEmpty() && week->mCircleArr().first()->isVisible();
            },
            [this] {
                mScreenshot(QStringLiteral("302-rx27-usage-week.png"));
                openToday();
            });
    });
}

void QZ_SecondFamilyUsageDemo::openToday()
{
    auto *week = QZ_Demo::topOf<QZ_RX27OperateLogViewController>(navigation());
    QZ_DemoPointer::tap(week->mBtnArr().last());
    mSteps->waitFor(
        QStringLiteral("today's records"),
        [this] {
            auto *day = QZ_Demo::topOf<QZ_RX27DayRecordViewController>(navigation());
            return day && !day->mRecordArr().isEmpty();
        },
        [this] {
            mScreenshot(QStringLiteral("303-rx27-usage-day.png"));
            navigation()->setViewControllers({navigation()->viewControllers().first()});
            mSteps->finish();
        });
}
