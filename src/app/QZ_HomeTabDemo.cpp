#include "QZ_HomeTabDemo.h"

#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_HomeDeviceEntries.h"
#include "QZ_MainViewController.h"

#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kPaintMsecs = 600;
} // namespace

QZ_HomeTabDemo::QZ_HomeTabDemo(QWidget *window, Screenshot screenshot, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot))
{
}

QZ_MainViewController *QZ_HomeTabDemo::home() const
{
    return mWindow ? mWindow->findChild<QZ_MainViewController *>() : nullptr;
}

void QZ_HomeTabDemo::later(std::function<void()> step)
{
    QTimer::singleShot(kPaintMsecs, this, std::move(step));
}

void QZ_HomeTabDemo::selectTab(int index)
{
    QZ_MainViewController *tab = home();
    if (!tab || !tab->mIconScrollview() || index < 0 || index >= tab->mIconScrollview()->buttons().size())
        return;
    tab->mIconScrollview()->buttons().at(index)->click();
}

void QZ_HomeTabDemo::showLoggedOut(std::function<void()> done)
{
    QZ_MainViewController *tab = home();
    if (tab && tab->mGuideView()) {
        mScreenshot(QStringLiteral("16-home-guide.png"));
        tab->guideAction();
        tab->guideAction();
    }
    later([this, done = std::move(done)] {
        mScreenshot(QStringLiteral("17-home-logged-out.png"));
        done();
    });
}

void QZ_HomeTabDemo::showLoggedIn(std::function<void()> done)
{
    selectTab(0);
    later([this, done = std::move(done)]() mutable {
        mScreenshot(QStringLiteral("18-home-watches.png"));
        QZ_MainViewController *tab = home();
        int toy = -1;
        for (int i = 0; tab && i < tab->mWearArray().size(); ++i)
            if (QZ_HomeDeviceEntries::type(tab->mWearArray().at(i).toMap()) == QZ_HomeDeviceEntries::StoryToy)
                toy = i;
        selectTab(toy);
        later([this, done = std::move(done)]() mutable {
            mScreenshot(QStringLiteral("19-home-story-toy.png"));
            selectTab(0);
            // The add button asks which kind of device to add.
            if (QZ_MainViewController *tab = home())
                QZ_DemoPointer::tap(tab->findChild<QPushButton *>(QStringLiteral("mAddDeviceBtn")));
            later([this, done = std::move(done)] {
                mScreenshot(QStringLiteral("19a-home-add-type.png"));
                QZ_Demo::dismissAlerts(mWindow); // "取消"
                done();
            });
        });
    });
}
