/*
 * Drives the Mine tab through a fixed chain of screens: a method taps something, waits for a
 * condition that shows the app has caught up, takes a picture and calls the next method. The
 * waiting and the end of the tour belong to QZ_DemoSteps. Screens are looked up again through
 * mine() and top() as the steps need them, since they open and close along the way. The login is
 * copied at the start because choosing a map may call for logging in again. The map choice is put
 * back at the end, while the new nickname and number stay.
 */
#include "QZ_MineTabDemo.h"

#include "QZ_BaseViewController.h"
#include "QZ_CustomTabbar.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_DemoSteps.h"
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "QZ_MineViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_SocketSession.h"
#include "QZ_SystemConfig.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <utility>

namespace {
// Counts the repeats after the first question, so askProvider() asks at most 41 times.
constexpr int kProviderAttempts = 40;
constexpr qint64 kLoginMsecs = 60 * 1000;
// The demo world's code for a change of the guardian's mobile number (demo-world.json).
const QString kPhoneCode = QStringLiteral("527364");
const QString kNewPhone = QStringLiteral("13800000009");

// Finds a descendant by type and object name at any depth. A null parent gives null, so callers
// can pass top() unchecked.
template<typename T>
T *child(QWidget *parent, const char *name)
{
    return parent ? parent->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

void click(QWidget *screen, const char *button)
{
    // A missing button is skipped silently, and click() does nothing on a disabled one. A tap that
    // had no effect shows up only in the wait that follows it.
    if (auto *b = child<QPushButton>(screen, button))
        b->click();
}

// The screen's navigation-bar button on the right.
void clickRightButton(QZ_BaseViewController *screen)
{
    // The bar item is a container, so the button is sought among its children, and only in the
    // first item.
    const QList<QWidget *> items = screen ? screen->rightBarItems() : QList<QWidget *>();
    if (auto *button = items.isEmpty() ? nullptr : items.first()->findChild<QPushButton *>())
        button->click();
}

// Returns an empty string both for a missing field and for an empty one. Waiting for text
// therefore covers the screen opening and its data arriving in one condition.
QString fieldText(QWidget *screen, const char *field)
{
    auto *edit = child<QLineEdit>(screen, field);
    return edit ? edit->text() : QString();
}
} // namespace

// The done callback goes to the step runner and isn't kept here, so the tour ends through
// mSteps->finish(). The runner is a child of this object and is deleted with it.
QZ_MineTabDemo::QZ_MineTabDemo(QWidget *window, QZ_CustomTabbarViewController *tabs, Screenshot screenshot,
                               std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mTabs(tabs), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("Mine tab"), std::move(done), this))
{
}

// The Mine tab is taken to be the last one. Null when the tab controller is gone or has no tabs.
QZ_NavigationController *QZ_MineTabDemo::mineFlow() const
{
    return mTabs && !mTabs->viewControllers().isEmpty() ? mTabs->viewControllers().last() : nullptr;
}

// The root of the tab's navigation stack, found even while other screens lie over it. When top()
// equals it, the screens opened from it have closed.
QZ_MineViewController *QZ_MineTabDemo::mine() const
{
    QZ_NavigationController *flow = mineFlow();
    return flow && !flow->viewControllers().isEmpty()
               ? qobject_cast<QZ_MineViewController *>(flow->viewControllers().first())
               : nullptr;
}

QZ_BaseViewController *QZ_MineTabDemo::top() const
{
    QZ_NavigationController *flow = mineFlow();
    return flow ? flow->topViewController() : nullptr;
}

// Rows are found by id, not by a fixed position, so the tour doesn't depend on how the table is
// arranged. An id in the third row of the second section selects (1, 2); an id that isn't in the
// table does nothing.
void QZ_MineTabDemo::tapRow(int rowId)
{
    QZ_MineViewController *screen = mine();
    if (!screen)
        return;
    const QVariantList sections = screen->mTableData();
    for (int s = 0; s < sections.size(); ++s) {
        const QVariantList rows = sections.at(s).toList();
        for (int r = 0; r < rows.size(); ++r) {
            if (rows.at(r).toMap().value(QStringLiteral("id")).toInt() == rowId) {
                screen->didSelectRowAtIndexPath(s, r);
                return;
            }
        }
    }
}

void QZ_MineTabDemo::start()
{
    // Passing this check also shows that mTabs is set and has tabs, which showMineTab() relies on.
    if (!mine() || !QZ_GlobalData::shareQZData()->mLoginSuccess) {
        mSteps->finish(QStringLiteral("no Mine tab or not logged in"));
        return;
    }
    mGuardian = QZ_GlobalData::shareQZData()->mUserNameStr;
    mPassword = QZ_GlobalData::shareQZData()->mPasswordStr;
    // The server stamps a notice in milliseconds since the epoch.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // One arg() call fills both %1 places, so the id and the time agree and the id differs between
    // runs: at 1700000000000 the id is demo-1700000000000.
    const QString notice = QStringLiteral(R"({"id":"demo-%1","imei":"860000000000029","title":"到校提醒",)"
                                          R"("content":"小红已到达学校","operationTime":"%1","type":3})")
                               .arg(now);
    // Both values go into one arg() call, which substitutes in a single pass, so a percent sign
    // inside the notice would not be taken for a placeholder.
    mSteps->control(QStringLiteral("push %1 P_TRACKER_NOTICE_TO_MEMBER&%2").arg(mGuardian, notice),
                    [this](const QStringList &answer) {
        if (!answer.contains(QStringLiteral("ok"))) {
            mSteps->finish(QStringLiteral("the simulator pushed no notice"));
            return;
        }
        // The simulator's ok comes before the app has necessarily stored the notice. The tour
        // waits for an unread message in the database so that the marker can be in the first
        // picture.
        mSteps->waitFor(
            QStringLiteral("the pushed notice"),
            [] { return !QZ_FMDBEngine::shareQZFMDBEngine()->queryUnreadPushMsg().isEmpty(); },
            [this] { showMineTab(); });
    });
}

void QZ_MineTabDemo::showMineTab()
{
    const int last = int(mTabs->viewControllers().size()) - 1;
    // The bar's index and the controller's index are set separately, both to the last tab: 3 when
    // there are four.
    mTabs->mTabBarView()->setMSelectIndex(last);
    mTabs->setTabBarSelectIndex(last);
    mSteps->waitFor(
        QStringLiteral("Mine tab"), [this] { return mine() && mine()->isVisible(); },
        [this] {
            mScreenshot(QStringLiteral("30-mine-tab.png"));
            openPersonalInfo();
        });
}

void QZ_MineTabDemo::openPersonalInfo()
{
    tapRow(QZ_MineViewController::PersonalInfo);
    mSteps->waitFor(
        QStringLiteral("the profile"), [this] { return !fieldText(top(), "mNickTF").isEmpty(); },
        [this] {
            mScreenshot(QStringLiteral("31-personal-info.png"));
            editAndSave();
        });
}

void QZ_MineTabDemo::editAndSave()
{
    // The same bar button serves twice: this press starts editing, and the one after the nickname
    // is typed saves it.
    clickRightButton(top());
    mSteps->later([this] {
        QZ_Demo::type(top(), "mNickTF", QStringLiteral("小明的爸爸"));
        mScreenshot(QStringLiteral("32-personal-info-edit.png"));
        clickRightButton(top());
        // The profile closing by itself is the sign that the save went through.
        mSteps->waitFor(
            QStringLiteral("the saved profile"), [this] { return top() == mine(); },
            [this] {
                // The profile is opened afresh so that the nickname is read back from what was
                // saved and not from the field just typed into.
                tapRow(QZ_MineViewController::PersonalInfo);
                mSteps->waitFor(
                    QStringLiteral("the profile again"),
                    [this] { return fieldText(top(), "mNickTF") == QStringLiteral("小明的爸爸"); },
                    [this] { changeNumber(); });
            });
    });
}

void QZ_MineTabDemo::changeNumber()
{
    click(top(), "mTelephoneBtn");
    mSteps->waitFor(
        QStringLiteral("the number change"),
        [this] { return top() && top()->objectName() == QLatin1String("QZ_ModifyTeleNumViewController"); },
        [this] {
            QZ_Demo::type(top(), "mNewNumTF", kNewPhone);
            click(top(), "mAuthCodeBtn");
            // The code button going disabled marks the start of the countdown, which is what the
            // picture is meant to show. A missing button counts as not yet.
            mSteps->waitFor(
                QStringLiteral("the change code"),
                [this] {
                    auto *button = child<QPushButton>(top(), "mAuthCodeBtn");
                    return button && !button->isEnabled();
                },
                [this] {
                    mScreenshot(QStringLiteral("33-phone-change-countdown.png"));
                    confirmNumber();
                });
        });
}

void QZ_MineTabDemo::confirmNumber()
{
    QZ_Demo::type(top(), "mAuthCodeTF", kPhoneCode);
    click(top(), "mCommitBtn");
    // Waits for the label to hold exactly the new number, so a label formatted with spaces or a
    // prefix would not match.
    mSteps->waitFor(
        QStringLiteral("the changed number"),
        [this] {
            auto *number = child<QLabel>(top(), "mTeleNumberLb");
            return number && number->text() == kNewPhone;
        },
        [this] {
            mScreenshot(QStringLiteral("34-personal-info-new-number.png"));
            top()->naviBackBtnAction();
            openPasswordChange();
        });
}

void QZ_MineTabDemo::openPasswordChange()
{
    tapRow(QZ_MineViewController::ChangePassword);
    // This screen is sought in the whole window and not through top(), so it is found even if it
    // isn't on the Mine tab's navigation stack.
    mSteps->waitFor(
        QStringLiteral("the password change"),
        [this] { return mWindow && mWindow->findChild<QWidget *>(QStringLiteral("QZ_ModifyPasswordViewController")); },
        [this] {
            auto *screen =
                mWindow->findChild<QZ_BaseViewController *>(QStringLiteral("QZ_ModifyPasswordViewController"));
            QZ_Demo::type(screen, "mOldPassField", QZ_GlobalData::shareQZData()->mPasswordStr);
            QZ_Demo::type(screen, "mNewPassField", QStringLiteral("newpass9"));
            mScreenshot(QStringLiteral("35-password-change.png"));
            // Left without changing: a change would log the demo guardian out.
            screen->naviBackBtnAction();
            mSteps->later([this] { chooseGoogleMaps(); });
        });
}

void QZ_MineTabDemo::chooseGoogleMaps()
{
    tapRow(QZ_MineViewController::SelectMap);
    mSteps->waitFor(
        QStringLiteral("the map choice"),
        [this] { return top() && top()->objectName() == QLatin1String("QZ_SelectMapViewController"); },
        [this] {
            mScreenshot(QStringLiteral("36-select-map.png"));
            click(top(), "mapOption10002");
            // Runs alongside the wait below: the picture is taken half a step after the click,
            // without holding up the check for the way back.
            mSteps->later([this] { mScreenshot(QStringLiteral("37-select-map-google.png")); },
                          QZ_DemoSteps::kStepMsecs / 2);
            mSteps->waitFor(
                QStringLiteral("the way back to the Mine tab"),
                [this] {
                    // Both must hold: the choice screen has closed and the setting names Google
                    // Maps.
                    return top() == mine() &&
                           QZ_SystemConfig::shareSystemConfig()->mapType() == QZ_SystemConfig::kMapTypeGoogle;
                },
                [this] {
                    // Without a keyring no password was saved for the automatic login: the guardian types it.
                    if (!QZ_GlobalData::shareQZData()->hasAutoLoginCredentials())
                        QZ_SocketSession::shared().startLogin(mGuardian, mPassword, kLoginMsecs);
                    askProvider(kProviderAttempts);
                });
        });
}

// Asks the simulator which map provider the guardian's login line named, and repeats after a pause
// while the answer isn't google. When the attempts run out the tour goes on anyway, and the
// printed line shows the last answer.
void QZ_MineTabDemo::askProvider(int attemptsLeft)
{
    // The new login line may still be on its way: ask again until it names Google Maps.
    mSteps->control(QStringLiteral("mapof %1").arg(mGuardian), [this, attemptsLeft](const QStringList &answer) {
        // An empty answer gives an empty string, which counts as not google and is asked again.
        const QString provider = answer.value(0);
        if (provider != QLatin1String("google") && attemptsLeft > 0) {
            mSteps->later([this, attemptsLeft] { askProvider(attemptsLeft - 1); }, QZ_DemoSteps::kPollMsecs * 2);
            return;
        }
        QTextStream(stdout) << "demo: after choosing Google Maps the simulator saw a login line naming \""
                            << provider << "\"\n";
        mScreenshot(QStringLiteral("38-mine-after-relogin.png"));
        chooseAMapAgain();
    });
}

void QZ_MineTabDemo::chooseAMapAgain()
{
    // The preferences may outlive the run: leave the map service as it was.
    tapRow(QZ_MineViewController::SelectMap);
    mSteps->waitFor(
        QStringLiteral("the map choice again"),
        [this] { return top() && top()->objectName() == QLatin1String("QZ_SelectMapViewController"); },
        [this] {
            click(top(), "mapOption10001");
            mSteps->waitFor(
                QStringLiteral("the way back with AMap"), [this] { return top() == mine(); },
                [this] {
                    // As after the first choice, the login is started by hand only when no saved
                    // credentials can do it.
                    if (!QZ_GlobalData::shareQZData()->hasAutoLoginCredentials())
                        QZ_SocketSession::shared().startLogin(mGuardian, mPassword, kLoginMsecs);
                    // The remaining steps and the tours that follow need a logged-in guardian, so
                    // the chain goes on only once the login has succeeded.
                    mSteps->waitFor(
                        QStringLiteral("the login with AMap"),
                        [] { return QZ_GlobalData::shareQZData()->mLoginSuccess; }, [this] { askToCleanCache(); });
                });
        });
}

void QZ_MineTabDemo::askToCleanCache()
{
    tapRow(QZ_MineViewController::CleanCache);
    mSteps->waitForAlert(QStringLiteral("the clear-cache question"), "清除缓存将删除您与手表的语音聊天等信息,确认删除吗?", [this] {
        mScreenshot(QStringLiteral("39-clear-cache.png"));
        // Cancelled, in whatever language the buttons speak: the tours after this one keep their chats.
        QZ_Demo::dismissAlerts(mWindow);
        // Gives the dismissed question time to go before the next one is raised.
        mSteps->later([this] { askToLogOut(); });
    });
}

void QZ_MineTabDemo::askToLogOut()
{
    tapRow(QZ_MineViewController::Logout);
    mSteps->waitForAlert(QStringLiteral("the logout question"), "确认退出吗?", [this] {
        mScreenshot(QStringLiteral("39a-logout-question.png"));
        // Cancelled: the guardian stays logged in for the tours after this one and the next start.
        QZ_Demo::dismissAlerts(mWindow);
        // Called without a reason, unlike the early exits in start(): this is the normal end of
        // the tour.
        mSteps->finish();
    });
}
