/*
 * Builds the steps that lead the logged-in guardian through the Mine tab, row by row, with a
 * screenshot at most stops. MineTabs finds the widgets each time a step asks for them, and
 * MineTabGuardian carries the login noted at the start to the later steps that push a notice, type
 * the old password or log in again. Each row is opened from the Mine screen, so the steps wait to
 * be back there before the next tap. The order counts: the login must be noted before it is used,
 * and the switch to Google Maps is followed by one back to AMap.
 */
#include "QZ_MineTabDemo.h"

#include "QZ_BaseViewController.h"
#include "QZ_CustomTabbar.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_MineFunctionCell.h"
#include "QZ_MineViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_RecycledRowList.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketSession.h"
#include "QZ_SystemConfig.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextStream>

#include <memory>

namespace {
// Counts the repeats after the first question: at most 41 questions with 40 pauses between them.
constexpr int kProviderAttempts = 40;
constexpr int kProviderPollMsecs = 2 * QZ_DemoTour::kPollMsecs;
constexpr qint64 kLoginMsecs = 60 * 1000;
// The selection's mark shows at once; the screen goes back a second later.
constexpr int kMarkMsecs = QZ_DemoTour::kSettleMsecs / 2;
// The demo world's code for a change of the guardian's mobile number (demo-world.json).
const QString kPhoneCode = QStringLiteral("527364");
// Typed into the number change and later compared with the profile's label, so it must be written
// just as the label shows it.
const QString kNewPhone = QStringLiteral("13800000009");
const QString kNickname = QStringLiteral("小明的爸爸");
const char *const kCleanCacheQuestion = "清除缓存将删除您与手表的语音聊天等信息,确认删除吗?";
const char *const kLogoutQuestion = "确认退出吗?";

// What the guardian asks the service, in the language the phone speaks.
QString serviceQuestion()
{
    // Any language other than "en" gets the Chinese question.
    return QZ_Localizable::currentLanguage() == QLatin1String("en") ? QStringLiteral("How do I set the class hours?")
                                                                    : QStringLiteral("手表怎么设置上课禁用时间?");
}

// The login the tour began with, and what the simulator last said of the login line's map.
struct MineTabGuardian {
    QString name;
    QString password;
    // The first item of the simulator's latest answer, or empty if the answer had none; each new
    // question overwrites it.
    QString provider;
};

// Finds the Mine tab's screens and widgets at the moment of the call. The lookups give null, or an
// empty text, when something isn't there, so the waits can call them while a screen is still on
// its way.
struct MineTabs {
    QPointer<QZ_CustomTabbarViewController> controller;
    QPointer<QWidget> window;

    // The Mine tab is taken to be the last of the tab controllers; a tab added after it would
    // break this and mineItem() alike.
    QZ_NavigationController *mineFlow() const
    {
        return controller && !controller->viewControllers().isEmpty() ? controller->viewControllers().last() : nullptr;
    }
    // The root of the Mine stack, whatever is pushed above it; null if the root is of another
    // type.
    QZ_MineViewController *mine() const
    {
        QZ_NavigationController *flow = mineFlow();
        return flow && !flow->viewControllers().isEmpty() ? qobject_cast<QZ_MineViewController *>(flow->viewControllers().first())
                                                          : nullptr;
    }
    QZ_BaseViewController *top() const { return mineFlow() ? mineFlow()->topViewController() : nullptr; }
    // Compares the object name and not the type, so a screen must carry its class name as its
    // object name to be recognised here.
    bool topIs(const char *screen) const { return top() && top()->objectName() == QLatin1String(screen); }
    // The Mine tab's item on the tab bar: the last.
    QWidget *mineItem() const
    {
        if (!controller)
            return nullptr;
        // The bar names its items by tag: with four tabs, last is 3 and the button sought is
        // "tabItem" followed by kItemTagBase + 3.
        const int last = int(controller->viewControllers().size()) - 1;
        return controller->mTabBarView()->findChild<QPushButton *>(
            QStringLiteral("tabItem%1").arg(QZ_CustomTabbar::kItemTagBase + last));
    }
    // Finds a row by its id and not by its place, so the tour doesn't depend on how the table is
    // ordered or divided. An id in the third row of the second section gives the cell at (1, 2).
    // The first match wins, and an unknown id gives null.
    QWidget *row(int rowId) const
    {
        QZ_MineViewController *screen = mine();
        const QVariantList sections = screen ? screen->mTableData() : QVariantList();
        for (int s = 0; s < sections.size(); ++s) {
            const QVariantList rows = sections.at(s).toList();
            for (int r = 0; r < rows.size(); ++r)
                if (rows.at(r).toMap().value(QZ_SocketKeys::kId).toInt() == rowId)
                    return screen->cellForRowAtIndexPath(s, r);
        }
        return nullptr;
    }
    // The password change comes in a flow of its own over the window.
    QZ_BaseViewController *passwordChange() const
    {
        // Searched from the window, as top() sees only the Mine tab's own stack. The screen may
        // still exist while hidden, so the waits check its visibility too.
        return window ? window->findChild<QZ_BaseViewController *>(QStringLiteral("QZ_ModifyPasswordViewController")) : nullptr;
    }
    // Looks only inside the screen on top of the Mine stack. The plain QWidget is enough for
    // tapping and typing; a step that reads content names the real type, and a widget of another
    // type then gives null.
    template<typename T = QWidget>
    T *child(const char *name) const
    {
        return top() ? top()->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }
    // A missing field and an empty one both read as an empty text. A wait for a text that isn't
    // empty therefore covers both the screen's arrival and the filling of its field.
    QString fieldText(const char *name) const
    {
        auto *edit = child<QLineEdit>(name);
        return edit ? edit->text() : QString();
    }
    // The screen's navigation-bar button on the right, or on the left (its back button).
    QWidget *rightButton() const { return top() ? top()->rightBarItems().value(0) : nullptr; }
    QWidget *backButton() const { return top() ? top()->leftBarItems().value(0) : nullptr; }
};

// Without a keyring no password was saved for the automatic login: the guardian types it.
void logInAgainWhereAsked(const MineTabGuardian &guardian)
{
    // With saved credentials nothing is done here, so that the automatic login isn't doubled by a
    // second one.
    if (!QZ_GlobalData::shareQZData()->hasAutoLoginCredentials())
        QZ_SocketSession::shared().startLogin(guardian.name, guardian.password, kLoginMsecs);
}

// The new login line may still be on its way: the simulator is asked again until it names Google Maps.
QZ_DemoTour providerAsked(const std::shared_ptr<MineTabGuardian> &guardian, int attemptsLeft)
{
    // One question to the simulator, followed by a step that decides whether to ask again. The
    // next round is made only when that step runs, so the recursion goes as deep as the answers
    // demand and no deeper than attemptsLeft.
    return QZ_DemoTour(QStringLiteral("the provider"))
        .control(QStringLiteral("mapof %1").arg(guardian->name),
                 [guardian](const QStringList &answer) { guardian->provider = answer.value(0); })
        .then(QStringLiteral("the provider named"), [guardian, attemptsLeft] {
            if (guardian->provider != QLatin1String("google") && attemptsLeft > 0)
                return QZ_DemoTour(QStringLiteral("again")).pause(kProviderPollMsecs).append(providerAsked(guardian, attemptsLeft - 1));
            // Reached with "google" or when the attempts are used up. In the second case the tour
            // still goes on, and the printed line shows what was named last, which may be nothing.
            QTextStream(stdout) << "demo: after choosing Google Maps the simulator saw a login line naming \""
                                << guardian->provider << "\"\n";
            // A tour without steps ends the chain of questions.
            return QZ_DemoTour(QStringLiteral("named"));
        });
}
} // namespace

QZ_DemoTour QZ_MineTabDemo::tour(const QZ_DemoStage &stage)
{
    // Both states are shared with the steps' lambdas, which run after this function has returned.
    const auto tabs = std::make_shared<MineTabs>(MineTabs{stage.tabs, stage.window});
    const auto guardian = std::make_shared<MineTabGuardian>();
    // row and topIs don't look anything up here: they return a function that does so when its step
    // runs, by which time the screen may have changed.
    const auto row = [tabs](int rowId) { return [tabs, rowId] { return tabs->row(rowId); }; };
    const auto topIs = [tabs](const char *screen) { return [tabs, screen] { return tabs->topIs(screen); }; };
    // True once the stack is back at its root. The check of mine() keeps two null pointers from
    // counting as a match.
    const auto backAtMine = [tabs] { return tabs->mine() && tabs->top() == tabs->mine(); };
    // Several waits are the proof that a step worked: the profile is opened a second time to see
    // that the saved nickname comes back, and the return from the map choice also needs the stored
    // type to be Google. After the switch back to AMap the tour waits for the login to succeed, so
    // the last two questions are asked of a logged-in guardian. Answer 0 is "取消" in both.
    return QZ_DemoTour(QStringLiteral("Mine tab"))
        .require(QStringLiteral("a Mine tab, logged in"), [tabs] { return tabs->mine() && QZ_GlobalData::shareQZData()->mLoginSuccess; })
        .act(QStringLiteral("the guardian's login noted"),
             [guardian] {
                 // Read when the step runs, after the requirement above has made sure that the
                 // login succeeded.
                 guardian->name = QZ_GlobalData::shareQZData()->mUserNameStr;
                 guardian->password = QZ_GlobalData::shareQZData()->mPasswordStr;
             })
        .then(QStringLiteral("a notice pushed"),
              [guardian] {
                  // The server stamps a notice in milliseconds since the epoch.
                  const qint64 now = QDateTime::currentMSecsSinceEpoch();
                  // The one value fills both places marked %1: a time of 1700000000000 gives the
                  // id "demo-1700000000000" and the same number as operationTime. A new time on
                  // each run also gives the notice a new id.
                  const QString notice = QStringLiteral(R"({"id":"demo-%1","imei":"860000000000029","title":"到校提醒",)"
                                                        R"("content":"小红已到达学校","operationTime":"%1","type":3})")
                                             .arg(now);
                  // Made inside a step because the guardian's name is still empty while the tour
                  // is being built. Both values go in with one call of arg(), so a percent sign
                  // inside the notice isn't taken for a place to fill.
                  return QZ_DemoTour(QStringLiteral("notice"))
                      .control(QStringLiteral("push %1 P_TRACKER_NOTICE_TO_MEMBER&%2").arg(guardian->name, notice));
              })
        .waitFor(QStringLiteral("the pushed notice"), [] { return !QZ_FMDBEngine::shareQZFMDBEngine()->queryUnreadPushMsg().isEmpty(); })
        .tap(QStringLiteral("the Mine tab's item"), [tabs] { return tabs->mineItem(); })
        .waitFor(QStringLiteral("the Mine tab"), [tabs] { return tabs->mine() && tabs->mine()->isVisible(); })
        .shoot(QStringLiteral("30-mine-tab.png"))
        // No agent answers on this machine: the page opens with the service's note, and the
        // guardian's question joins the conversation under it.
        .tap(QStringLiteral("\"在线客服\""), row(QZ_MineViewController::CustomerService))
        .waitFor(QStringLiteral("the customer-service chat"), topIs("QZ_CustomerServiceViewController"))
        .type(QStringLiteral("a question"), [tabs] { return tabs->child("messageField"); },
              serviceQuestion())
        .tap(QStringLiteral("\"发送\""), [tabs] { return tabs->child("sendButton"); })
        .waitFor(QStringLiteral("the question in the conversation"),
                 [tabs] {
                     // Row 0 is the service's note and row 1 the question just sent. The count
                     // must be exactly two, and the cell of row 1 must exist, so that the shot
                     // shows the question.
                     auto *list = tabs->child<QZ_RecycledRowList>("messageList");
                     return list && list->rowCount() == 2 && list->cellForRow(1);
                 })
        .shoot(QStringLiteral("30a-customer-service.png"))
        .tap(QStringLiteral("the chat's back button"), [tabs] { return tabs->backButton(); })
        .waitFor(QStringLiteral("the Mine tab again"), backAtMine)
        .tap(QStringLiteral("\"个人信息\""), row(QZ_MineViewController::PersonalInfo))
        .waitFor(QStringLiteral("the profile"), [tabs] { return !tabs->fieldText("mNickTF").isEmpty(); })
        .shoot(QStringLiteral("31-personal-info.png"))
        .tap(QStringLiteral("\"编辑\""), [tabs] { return tabs->rightButton(); })
        .type(QStringLiteral("the nickname"), [tabs] { return tabs->child("mNickTF"); }, kNickname)
        .shoot(QStringLiteral("32-personal-info-edit.png"))
        .tap(QStringLiteral("\"保存\""), [tabs] { return tabs->rightButton(); })
        .waitFor(QStringLiteral("the saved profile"), backAtMine)
        .tap(QStringLiteral("\"个人信息\" again"), row(QZ_MineViewController::PersonalInfo))
        .waitFor(QStringLiteral("the profile again"), [tabs] { return tabs->fieldText("mNickTF") == kNickname; })
        .tap(QStringLiteral("the mobile number"), [tabs] { return tabs->child("mTelephoneBtn"); })
        .waitFor(QStringLiteral("the number change"), topIs("QZ_ModifyTeleNumViewController"))
        .type(QStringLiteral("the new number"), [tabs] { return tabs->child("mNewNumTF"); }, kNewPhone)
        .tap(QStringLiteral("\"获取验证码\""), [tabs] { return tabs->child("mAuthCodeBtn"); })
        .waitFor(QStringLiteral("the change code"),
                 [tabs] {
                     // The button being disabled is taken as the sign that the code was asked for
                     // and the countdown runs; a missing button doesn't count.
                     auto *button = tabs->child("mAuthCodeBtn");
                     return button && !button->isEnabled();
                 })
        .shoot(QStringLiteral("33-phone-change-countdown.png"))
        .type(QStringLiteral("the code"), [tabs] { return tabs->child("mAuthCodeTF"); }, kPhoneCode)
        .tap(QStringLiteral("\"确认修改\""), [tabs] { return tabs->child("mCommitBtn"); })
        .waitFor(QStringLiteral("the changed number"),
                 [tabs] {
                     // The label is looked up on the screen on top, so the wait lasts until a
                     // screen with this label is there and shows the new number.
                     auto *number = tabs->child<QLabel>("mTeleNumberLb");
                     return number && number->text() == kNewPhone;
                 })
        .shoot(QStringLiteral("34-personal-info-new-number.png"))
        .tap(QStringLiteral("the back button"), [tabs] { return tabs->backButton(); })
        .waitFor(QStringLiteral("the Mine tab again"), backAtMine)
        .tap(QStringLiteral("\"修改密码\""), row(QZ_MineViewController::ChangePassword))
        .waitFor(QStringLiteral("the password change"), [tabs] { return tabs->passwordChange() && tabs->passwordChange()->isVisible(); })
        .then(QStringLiteral("the passwords typed"),
              [tabs, guardian] {
                  // child() won't do for these fields, because it searches the Mine stack and the
                  // password change isn't on it.
                  const auto field = [tabs](const char *name) {
                      return [tabs, name] { return tabs->passwordChange()->findChild<QWidget *>(QString::fromLatin1(name)); };
                  };
                  // type() takes its text when the step is made, not when it runs. Written
                  // straight into the chain above, the old password would be the empty one from
                  // before the login was noted; inside this step it is already filled.
                  return QZ_DemoTour(QStringLiteral("passwords"))
                      .type(QStringLiteral("the old password"), field("mOldPassField"), guardian->password)
                      .type(QStringLiteral("the new password"), field("mNewPassField"), QStringLiteral("newpass9"));
              })
        .shoot(QStringLiteral("35-password-change.png"))
        // Left without changing: a change would log the demo guardian out.
        .tap(QStringLiteral("the back button"), [tabs] { return tabs->passwordChange()->leftBarItems().value(0); })
        .waitFor(QStringLiteral("the password change gone"), [tabs] { return !tabs->passwordChange() || !tabs->passwordChange()->isVisible(); })
        .waitFor(QStringLiteral("the Mine tab again"), backAtMine)
        .tap(QStringLiteral("\"选择地图\""), row(QZ_MineViewController::SelectMap))
        .waitFor(QStringLiteral("the map choice"), topIs("QZ_SelectMapViewController"))
        .shoot(QStringLiteral("36-select-map.png"))
        .settle(kMarkMsecs)
        .tap(QStringLiteral("\"谷歌地图\""), [tabs] { return tabs->child("mapOption10002"); })
        .shootWithToast(QStringLiteral("37-select-map-google.png"))
        .settle(QZ_DemoTour::kSettleMsecs)
        .waitFor(QStringLiteral("the way back to the Mine tab"),
                 [backAtMine] { return backAtMine() && QZ_SystemConfig::shareSystemConfig()->mapType() == QZ_SystemConfig::kMapTypeGoogle; })
        .act(QStringLiteral("the guardian logs in again where asked"), [guardian] { logInAgainWhereAsked(*guardian); })
        .then(QStringLiteral("the simulator asked for the login line's map"), [guardian] { return providerAsked(guardian, kProviderAttempts); })
        .shoot(QStringLiteral("38-mine-after-relogin.png"))
        // The preferences may outlive the run: the map service is left as it was.
        .tap(QStringLiteral("\"选择地图\" again"), row(QZ_MineViewController::SelectMap))
        .waitFor(QStringLiteral("the map choice again"), topIs("QZ_SelectMapViewController"))
        .tap(QStringLiteral("\"高德地图\""), [tabs] { return tabs->child("mapOption10001"); })
        .waitFor(QStringLiteral("the way back with AMap"), backAtMine)
        .act(QStringLiteral("the guardian logs in again where asked"), [guardian] { logInAgainWhereAsked(*guardian); })
        .waitFor(QStringLiteral("the login with AMap"), [] { return QZ_GlobalData::shareQZData()->mLoginSuccess; })
        .tap(QStringLiteral("\"清除缓存\""), row(QZ_MineViewController::CleanCache))
        .waitForAlert(QStringLiteral("the clear-cache question"), kCleanCacheQuestion)
        .shoot(QStringLiteral("39-clear-cache.png"))
        // Cancelled: the tours after this one keep their chats.
        .answerAlert(QStringLiteral("\"取消\""), kCleanCacheQuestion, 0)
        .tap(QStringLiteral("\"退出登录\""), row(QZ_MineViewController::Logout))
        .waitForAlert(QStringLiteral("the logout question"), kLogoutQuestion)
        .shoot(QStringLiteral("39a-logout-question.png"))
        // Cancelled: the guardian stays logged in for the tours after this one and the next start.
        .answerAlert(QStringLiteral("\"取消\""), kLogoutQuestion, 0);
}
