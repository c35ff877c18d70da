#include "QZ_PhoneBookDemo.h"

#include "QZLib.h"
#include "QZ_BlueBuddyTableViewCell.h"
#include "QZ_BlueBuddyViewController.h"
#include "QZ_ContactTableViewCell.h"
#include "QZ_ContactViewController.h"
#include "QZ_DemoSteps.h"
#include "QZ_DemoPointer.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_InputBuddyNameView.h"
#include "QZ_NavigationController.h"
#include "QZ_RecycledRowList.h"
#include "QZ_SettingId.h"
#include "QZ_SwipeDeleteRow.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {
// Long enough for a query, its reply and the pictures the rows load.
constexpr int kStepMsecs = 1800;
// The p3708's contact with an uploaded photo, in the demo world.
constexpr int kPhotoContactRow = 1;
// Enough strokes of half a list for the longest book the demo world holds.
constexpr int kMaxStrokes = 12;
// How long the finger rests at a stroke's end: the list follows a finger frame by frame.
constexpr int kHoldMsecs = 300;

} // namespace

QZ_PhoneBookDemo::QZ_PhoneBookDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)), mDone(std::move(done))
{
}

void QZ_PhoneBookDemo::later(std::function<void()> step)
{
    QTimer::singleShot(kStepMsecs, this, std::move(step));
}

void QZ_PhoneBookDemo::closeFlow()
{
    if (QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi())
        navigation->dismissViewController();
}

void QZ_PhoneBookDemo::openHubRow(const QString &productId, int settingId, std::function<void()> then)
{
    const QVariantMap watch = QZ_Demo::watchOf(productId);
    if (watch.isEmpty()) {
        then();
        return;
    }
    QZ_GlobalData::shareQZData()->setMCurDeviceInfo(watch);
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::Settings), mWindow, watch);
    later([this, settingId, then = std::move(then)] {
        auto *hub = QZ_Demo::topOf<QZ_DeviceSettingViewController>(QZLib::shareQZ()->getLibNavi());
        const QList<QList<int>> menu = hub ? hub->mFunctionIDArr() : QList<QList<int>>();
        for (int section = 0; section < menu.size(); ++section)
            if (const qsizetype row = menu.at(section).indexOf(settingId); row >= 0)
                hub->tableViewDidSelectRowAtIndexPath(section, int(row));
        later(then);
    });
}

void QZ_PhoneBookDemo::start()
{
    openHubRow(QStringLiteral("p3708"), kSettingFamilyNumbers, [this] {
        mScreenshot(QStringLiteral("170-phone-book.png"));
        scrollBook(-1, kMaxStrokes, [this] {
            mScreenshot(QStringLiteral("170-phone-book-end.png"));
            scrollBook(1, kMaxStrokes, [this] { showEditor(); });
        });
    });
}

void QZ_PhoneBookDemo::scrollBook(int direction, int strokesLeft, std::function<void()> then)
{
    auto *book = QZ_Demo::topOf<QZ_ContactViewController>(QZLib::shareQZ()->getLibNavi());
    QAbstractScrollArea *list = book ? book->mContactTableView() : nullptr;
    const QScrollBar *bar = list ? list->verticalScrollBar() : nullptr;
    const bool atEnd = !bar || bar->value() == (direction < 0 ? bar->maximum() : bar->minimum());
    if (atEnd || strokesLeft == 0) {
        then();
        return;
    }
    // A finger's stroke of half the list: up towards the last row, down back to the first. The
    // finger stays a moment at the stroke's end, so the list has followed it before it lets go.
    QZ_DemoPointer::dragAndHold(list->viewport(), QPoint(0, direction * list->viewport()->height() / 2), kHoldMsecs,
                                [this, direction, strokesLeft, then = std::move(then)] {
                                    later([this, direction, strokesLeft, then] { scrollBook(direction, strokesLeft - 1, then); });
                                });
}

void QZ_PhoneBookDemo::showEditor()
{
    auto *book = QZ_Demo::topOf<QZ_ContactViewController>(QZLib::shareQZ()->getLibNavi());
    if (book && book->cellForRow(kPhotoContactRow))
        emit book->cellForRow(kPhotoContactRow)->tapped();
    later([this] {
        mScreenshot(QStringLiteral("171-contact-editor-photo.png"));
        closeFlow();
        later([this] { showFriends(); });
    });
}

void QZ_PhoneBookDemo::showFriends()
{
    openHubRow(QStringLiteral("vq71"), kSettingBlueBuddy, [this] {
        mScreenshot(QStringLiteral("172-watch-friends.png"));
        showRename();
    });
}

void QZ_PhoneBookDemo::showRename()
{
    auto *friends = QZ_Demo::topOf<QZ_BlueBuddyViewController>(QZLib::shareQZ()->getLibNavi());
    if (friends && friends->cellForRow(0))
        emit friends->cellForRow(0)->swipe()->tapped();
    later([this, friends = QPointer<QZ_BlueBuddyViewController>(friends)] {
        mScreenshot(QStringLiteral("173-friend-rename.png"));
        if (friends && friends->mInputPopview())
            friends->mInputPopview()->cancelButton()->click();
        closeFlow();
        later([this] { mDone(); });
    });
}
