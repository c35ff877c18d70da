#include "QZ_PlacesDemo.h"

#include "QZLib.h"
#include "QZ_AddLocMarkViewController.h"
#include "QZ_ArrivalMarkLocationViewController.h"
#include "QZ_ArrivalMarkTableViewCell.h"
#include "QZ_ArrivalMarkViewController.h"
#include "QZ_DemoSteps.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_LocationViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_SettingId.h"
#include "QZ_SwipeDeleteRow.h"
#include "QZ_WiFiLocModifyViewController.h"

#include <QLabel>
#include <QPushButton>

namespace {
QZ_NavigationController *navigation()
{
    return QZLib::shareQZ()->getLibNavi();
}

bool hasAddress(QLabel *label)
{
    return label && label->text() != QZ_Localizable::text("当前地理位置未知");
}
} // namespace

QZ_PlacesDemo::QZ_PlacesDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)), mSteps(new QZ_DemoSteps(QStringLiteral("places"), std::move(done), this))
{
    mSteps->setBeforeEachStep([window] { QZ_Demo::answerWorldAlerts(window); });
}

void QZ_PlacesDemo::closeFlow()
{
    if (QZ_NavigationController *flow = navigation())
        flow->dismissViewController();
}

void QZ_PlacesDemo::start()
{
    mWatch = QZ_Demo::watchOf(QStringLiteral("vq71"));
    if (mWatch.isEmpty()) {
        mSteps->finish(QStringLiteral("no vq71 bound"));
        return;
    }
    QZ_GlobalData::shareQZData()->setMCurDeviceInfo(mWatch);
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::ArrivalMarks), mWindow, mWatch);
    mSteps->waitFor(QStringLiteral("the saved places"), [] {
        auto *list = QZ_Demo::topOf<QZ_ArrivalMarkViewController>(navigation());
        return list && list->cellForRow(1);
    }, [this] {
        mScreenshot(QStringLiteral("220-saved-places.png"));
        showEditor();
    });
}

void QZ_PlacesDemo::showEditor()
{
    if (auto *list = QZ_Demo::topOf<QZ_ArrivalMarkViewController>(navigation()))
        emit list->cellForRow(0)->swipe()->tapped();
    mSteps->waitFor(QStringLiteral("the place editor"), [] { return QZ_Demo::topOf<QZ_AddLocMarkViewController>(navigation()); },
                    [this] {
                        mScreenshot(QStringLiteral("221-saved-place-editor.png"));
                        showPicker();
                    });
}

void QZ_PlacesDemo::showPicker()
{
    if (auto *editor = QZ_Demo::topOf<QZ_AddLocMarkViewController>(navigation()))
        editor->addressButton()->click();
    mSteps->waitFor(QStringLiteral("the picker's address"), [] {
        auto *picker = QZ_Demo::topOf<QZ_ArrivalMarkLocationViewController>(navigation());
        return picker && hasAddress(picker->mAddressLabel());
    }, [this] {
        mScreenshot(QStringLiteral("222-place-picker.png"));
        closeFlow();
        mSteps->later([this] { showGoHome(); });
    });
}

// The hub's go-home row: the picker starts at the watch, then moves to its go-home mark.
void QZ_PlacesDemo::showGoHome()
{
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::Settings), mWindow, mWatch);
    mSteps->waitFor(QStringLiteral("the settings hub"), [] { return QZ_Demo::topOf<QZ_DeviceSettingViewController>(navigation()); },
                    [this] {
                        auto *hub = QZ_Demo::topOf<QZ_DeviceSettingViewController>(navigation());
                        const QList<QList<int>> menu = hub ? hub->mFunctionIDArr() : QList<QList<int>>();
                        for (int section = 0; section < menu.size(); ++section)
                            if (const qsizetype row = menu.at(section).indexOf(kSettingGoHome); row >= 0)
                                hub->tableViewDidSelectRowAtIndexPath(section, int(row));
                        mSteps->waitFor(QStringLiteral("the go-home mark"), [] {
                            auto *picker = QZ_Demo::topOf<QZ_ArrivalMarkLocationViewController>(navigation());
                            return picker && !picker->mGoHomeDic().isEmpty() && hasAddress(picker->mAddressLabel());
                        }, [this] {
                            mScreenshot(QStringLiteral("223-go-home.png"));
                            closeFlow();
                            mSteps->later([this] { showCorrection(); });
                        });
                    });
}

// Opened by the location screen's WiFi-correction callout for the watch's last fix.
void QZ_PlacesDemo::showCorrection()
{
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::LocationMap), mWindow, mWatch);
    mSteps->waitFor(QStringLiteral("the location screen"), [] { return QZ_Demo::topOf<QZ_LocationViewController>(navigation()); },
                    [this] {
        if (auto *location = QZ_Demo::topOf<QZ_LocationViewController>(navigation()))
            location->customCallOutView(nullptr, mWatch.value(QStringLiteral("imei")).toString(), 18);
        mSteps->waitFor(QStringLiteral("the WiFi correction"), [] {
            auto *correction = QZ_Demo::topOf<QZ_WiFiLocModifyViewController>(navigation());
            return correction && hasAddress(correction->mAddressLabel());
        }, [this] {
            mScreenshot(QStringLiteral("224-wifi-correction.png"));
            closeFlow();
            mSteps->later([this] { showNoPlaces(); });
        });
    });
}

// The spare vq71 the watch-profile tour bound has no places: the list's empty view.
void QZ_PlacesDemo::showNoPlaces()
{
    const QVariantMap spare = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(QStringLiteral("860000000000052"));
    if (spare.isEmpty()) {
        mSteps->finish();
        return;
    }
    QZ_GlobalData::shareQZData()->setMCurDeviceInfo(spare);
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::ArrivalMarks), mWindow, spare);
    mSteps->waitFor(QStringLiteral("the empty saved places"), [] {
        auto *list = QZ_Demo::topOf<QZ_ArrivalMarkViewController>(navigation());
        return list && list->mShowNoArrivaView() && list->mShowNoArrivaView()->isVisible();
    }, [this] {
        mScreenshot(QStringLiteral("225-saved-places-empty.png"));
        closeFlow();
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo(mWatch);
        mSteps->later([this] { mSteps->finish(); });
    });
}
