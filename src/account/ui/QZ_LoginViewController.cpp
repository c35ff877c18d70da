/*
 * Logs an account in over the socket session, by typed name and password or through WeChat, QQ or
 * Weibo. Both ways end in startLogin, and loginAnswered hears the result. A social login derives a
 * name and password from the service's user id; if the server does not know that account, it is
 * registered over HTTP with the same pair and the login is tried again. The global login type
 * tells the ways apart, 1 for typed and 2 to 4 for social, so it has to be set before thirdLogin
 * runs.
 */
#include "QZ_LoginViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_CommonMethod.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_GlobalData.h"
#include "QZ_HttpEngine.h"
#include "QZ_JsonNumber.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_Preferences.h"
#include "QZ_Reachability.h"
#include "QZ_RegisterViewController.h"
#include "QZ_ResetPassFirstViewController.h"
#include "QZ_SessionNotices.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketLogin.h"
#include "QZ_SocketSession.h"
#include "QZ_ShareService.h"
#include "QZ_SystemConfig.h"
#include "QZ_WearerKey.h"
#include "RVZPromptView.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kSocialButtonGap = 20;

// Strips only spaces and tabs, and only at the ends: " a b" followed by a tab becomes "a b". Other
// white space such as line breaks stays, unlike with QString::trimmed. Text made only of blanks
// gives an empty string.
QString trimSpacesAndTabs(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text.at(start) == QLatin1Char(' ') || text.at(start) == QLatin1Char('\t')))
        ++start;
    while (end > start && (text.at(end - 1) == QLatin1Char(' ') || text.at(end - 1) == QLatin1Char('\t')))
        --end;
    return text.mid(start, end - start);
}

// A missing key and a value that is not a non-empty text both come back empty, so callers need
// only isEmpty.
QString nonEmptyKey(const QVariantMap &keys, const QString &name)
{
    const QVariant value = keys.value(name);
    return QZ_WearerKey::isNonEmptyText(value) ? value.toString() : QString();
}
} // namespace

QZ_LoginViewController::QZ_LoginViewController(QWidget *parent) : QZ_BaseEditViewController(parent)
{
    setObjectName(QStringLiteral("QZ_LoginViewController"));
}

// Gives up a registration still under way and takes down the busy sign, which belongs to the
// notifier and could otherwise outlast the screen.
QZ_LoginViewController::~QZ_LoginViewController()
{
    if (httpRequest)
        httpRequest->abandon();
    hideLoginHud();
}

void QZ_LoginViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    // One handler hears the answers to typed and social logins alike; loginAnswered tells them
    // apart by the global login type.
    hearReply(QZ_SocketLogin::kLoginReplyWord, [this](const QZ_ReplyEvent &reply) { loginAnswered(reply); });
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->setMLoginType(1);
    setTitle(QZ_Localizable::text("登录"));
    buildViews();
    mUsernameField->setText(data->mUserNameStr);
    mPasswordField->setText(data->mPasswordStr);
    // These copies hold the last accepted texts, which filterTyping compares each edit with.
    // Setting a field from code does not emit textEdited, so each such place has to update its
    // copy as well.
    mUserNameShown = mUsernameField->text();
    mPasswordShown = mPasswordField->text();
    if (QZ_SystemConfig::shareSystemConfig()->isOverseaType())
        mThirdLoginView->hide();
}

void QZ_LoginViewController::buildViews()
{
    setAutoFillBackground(true);
    // The button rules go by object name, so renaming mLoginBtn, mResetPasswordBtn or mRegisterBtn
    // below would drop its style.
    setStyleSheet(QStringLiteral("QZ_LoginViewController { background: white; }"
                                 "QLineEdit { border: none; font-size: 16px; padding: 8px 4px; }"
                                 "QPushButton#mLoginBtn { background: %1; color: white; border-radius: 4px;"
                                 " font-size: 17px; min-height: 44px; }"
                                 "QPushButton#mResetPasswordBtn, QPushButton#mRegisterBtn { border: none; color: %1;"
                                 " font-size: 14px; }"
                                 "QPushButton[social=\"true\"] { border: 1px solid %2; border-radius: 22px;"
                                 " min-width: 64px; min-height: 44px; }")
                      .arg(QZ_AppColors::kBrandBlue.name(), QZ_AppColors::kChoiceBorder.name()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 30, 20, 20);
    layout->setSpacing(0);

    const auto makeLine = [this](const QString &name) {
        auto *line = new QFrame(this);
        line->setObjectName(name);
        line->setFixedHeight(1);
        QZ_CommonViewMethod::formatLineView(line);
        return line;
    };
    mUsernameField = new QLineEdit(this);
    mUsernameField->setObjectName(QStringLiteral("mUsernameField"));
    mUsernameField->setPlaceholderText(QZ_Localizable::text("请输入2-20个字符"));
    mPasswordField = new QLineEdit(this);
    mPasswordField->setObjectName(QStringLiteral("mPasswordField"));
    mPasswordField->setEchoMode(QLineEdit::Password);
    mPasswordField->setPlaceholderText(QZ_Localizable::text("请输入6-16个字符"));
    layout->addWidget(mUsernameField);
    layout->addWidget(makeLine(QStringLiteral("mSepLine1")));
    layout->addWidget(mPasswordField);
    layout->addWidget(makeLine(QStringLiteral("mSepLine2")));

    auto *links = new QHBoxLayout;
    mResetPasswordBtn = new QPushButton(QZ_Localizable::text("忘记密码?"), this);
    mResetPasswordBtn->setObjectName(QStringLiteral("mResetPasswordBtn"));
    mRegisterBtn = new QPushButton(QZ_Localizable::text("注册"), this);
    mRegisterBtn->setObjectName(QStringLiteral("mRegisterBtn"));
    links->addWidget(mResetPasswordBtn);
    links->addStretch();
    links->addWidget(mRegisterBtn);
    layout->addSpacing(12);
    layout->addLayout(links);

    mLoginBtn = new QPushButton(QZ_Localizable::text("登录"), this);
    mLoginBtn->setObjectName(QStringLiteral("mLoginBtn"));
    layout->addSpacing(24);
    layout->addWidget(mLoginBtn);
    // Takes the spare height, which keeps the social login block at the bottom.
    layout->addStretch();

    mThirdLoginView = new QWidget(this);
    mThirdLoginView->setObjectName(QStringLiteral("mThirdLoginView"));
    auto *third = new QVBoxLayout(mThirdLoginView);
    auto *labelRow = new QHBoxLayout;
    // makeLine parents both lines to the screen. Adding their row to the layout of mThirdLoginView
    // moves them under that view, so hiding it hides them too.
    mSepLeftLabel = makeLine(QStringLiteral("mSepLeftLabel"));
    mSepRightLabel = makeLine(QStringLiteral("mSepRightLabel"));
    mOtherLoginLabel = new QLabel(QZ_Localizable::text("第三方登录"), mThirdLoginView);
    mOtherLoginLabel->setObjectName(QStringLiteral("mOtherLoginLabel"));
    // The side lines take what the label leaves of the width, one half each.
    labelRow->addWidget(mSepLeftLabel, 1);
    labelRow->addWidget(mOtherLoginLabel, 0);
    labelRow->addWidget(mSepRightLabel, 1);
    third->addLayout(labelRow);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(kSocialButtonGap);
    mWechatLoginBtn = new QPushButton(QZ_Localizable::text("微信"), mThirdLoginView);
    mWechatLoginBtn->setObjectName(QStringLiteral("mWechatLoginBtn"));
    mQQLoginBtn = new QPushButton(QStringLiteral("QQ"), mThirdLoginView);
    mQQLoginBtn->setObjectName(QStringLiteral("mQQLoginBtn"));
    mSinaLoginBtn = new QPushButton(QZ_Localizable::text("微博"), mThirdLoginView);
    mSinaLoginBtn->setObjectName(QStringLiteral("mSinaLoginBtn"));
    // With a stretch on either side the buttons stay centred when judgeThirdLogin hides some of
    // them.
    buttons->addStretch();
    for (QPushButton *button : {mWechatLoginBtn, mQQLoginBtn, mSinaLoginBtn}) {
        // The style sheet's social rule selects on this property, not on the object names.
        button->setProperty("social", true);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    third->addLayout(buttons);
    layout->addWidget(mThirdLoginView);

    connect(mLoginBtn, &QPushButton::clicked, this, &QZ_LoginViewController::loginAction);
    connect(mRegisterBtn, &QPushButton::clicked, this, &QZ_LoginViewController::registerAction);
    connect(mResetPasswordBtn, &QPushButton::clicked, this, &QZ_LoginViewController::resetPasswordAction);
    connect(mWechatLoginBtn, &QPushButton::clicked, this, &QZ_LoginViewController::wechatLoginAction);
    connect(mQQLoginBtn, &QPushButton::clicked, this, &QZ_LoginViewController::qqLoginAction);
    connect(mSinaLoginBtn, &QPushButton::clicked, this, &QZ_LoginViewController::sinaLoginAction);
    // textEdited fires only for the user's own edits, so the setText calls in filterTyping and
    // fillFieldsFromPreferences do not come back through the filter.
    connect(mUsernameField, &QLineEdit::textEdited, this,
            [this](const QString &text) { filterTyping(mUsernameField, text, kUserNameMaxLen); });
    connect(mPasswordField, &QLineEdit::textEdited, this,
            [this](const QString &text) { filterTyping(mPasswordField, text, kPasswordMaxLen); });
    adoptTextField(mUsernameField);
    adoptTextField(mPasswordField);
}

void QZ_LoginViewController::textFieldDidEndEditing(QLineEdit *field)
{
    // The password field is kept out of the base class's end-of-editing handling; any other field
    // goes through it.
    if (field != mPasswordField)
        QZ_BaseEditViewController::textFieldDidEndEditing(field);
}

void QZ_LoginViewController::viewWillAppear()
{
    QZ_BaseEditViewController::viewWillAppear();
    // Runs at each appearance, so text typed before leaving for another screen is replaced by the
    // saved login or cleared.
    fillFieldsFromPreferences();
    judgeThirdLogin();
    mIsShowing_ = true;
    // The page name has to match the one in viewWillDisappear, which closes the view opened here.
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("DL"));
}

void QZ_LoginViewController::viewWillDisappear()
{
    QZ_BaseEditViewController::viewWillDisappear();
    mIsShowing_ = false;
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("DL"));
}

void QZ_LoginViewController::fillFieldsFromPreferences()
{
    // Any saved type but 1, such as the social types 2 to 4, leaves both fields empty.
    if (QZ_Preferences::standard().intValue(QStringLiteral("qz_loginType")) != 1) {
        mUsernameField->clear();
        mPasswordField->clear();
    } else {
        mUsernameField->setText(QZ_Preferences::standard().stringValue(QStringLiteral("qz_loginName")));
        // The saved password lives in the secret store, which may answer later.
        QPointer<QZ_LoginViewController> self(this);
        // The answer may come after the screen has gone, hence the guarded pointer. It also sets
        // mPasswordShown, because the copies taken at the end of this method would be out of date
        // after a late answer.
        QZ_GlobalData::shareQZData()->readSavedPassword([self](const QString &password) {
            if (self) {
                self->mPasswordField->setText(password);
                self->mPasswordShown = password;
            }
        });
    }
    mUserNameShown = mUsernameField->text();
    mPasswordShown = mPasswordField->text();
}

// Settles which social buttons show, anew at each appearance, since an app may have been installed
// meanwhile. Without um_appkey, or in the oversea edition, the whole block goes. WeChat and QQ
// each need both of their keys and the installed app; the Weibo button is not judged here and
// shows whenever the block does.
void QZ_LoginViewController::judgeThirdLogin()
{
    const QVariantMap keys = QZ_SystemConfig::shareSystemConfig()->getOtherSDKAppKey();
    if (nonEmptyKey(keys, QStringLiteral("um_appkey")).isEmpty() || QZ_SystemConfig::shareSystemConfig()->isOverseaType()) {
        mThirdLoginView->hide();
        return;
    }
    mThirdLoginView->show();
    const QZ_ShareService *share = QZ_ShareService::shared();
    const bool wechat = !nonEmptyKey(keys, QStringLiteral("um_wxAppId")).isEmpty()
                        && !nonEmptyKey(keys, QStringLiteral("um_wxAppSecrect")).isEmpty() && share->isWXAppInstalled();
    const bool qq = !nonEmptyKey(keys, QStringLiteral("um_qqAppId")).isEmpty()
                    && !nonEmptyKey(keys, QStringLiteral("um_qqAppKey")).isEmpty() && share->isQQInstalled();
    mWechatLoginBtn->setEnabled(wechat);
    mWechatLoginBtn->setVisible(wechat);
    mQQLoginBtn->setEnabled(qq);
    mQQLoginBtn->setVisible(qq);
}

// Accepts or undoes one edit that the field already shows. The edit is worked out by comparing the
// new text with the last accepted one, then put to the shared input rule as a replacement. A
// refused edit puts the old text back; an accepted one becomes the new text to compare with.
void QZ_LoginViewController::filterTyping(QLineEdit *field, const QString &newText, int maxLen)
{
    QString &shown = field == mUsernameField ? mUserNameShown : mPasswordShown;
    const QString old = shown;
    // Emptying the field is accepted without asking the input rule.
    bool allowed = newText.isEmpty();
    if (!allowed) {
        // The edit as one replacement of a range of the old text.
        qsizetype prefix = 0;
        // From "abcd" to "abXd" the common prefix is 2 and the common suffix 1, so the rule is
        // asked about "X" replacing 4 - 2 - 1 = 1 character at position 2.
        while (prefix < old.size() && prefix < newText.size() && old.at(prefix) == newText.at(prefix))
            ++prefix;
        qsizetype suffix = 0;
        // The suffix may not reach into the prefix. From "aa" to "aaa" the prefix is 2 and the
        // suffix stays 0, an insertion of "a" at 2; without the bounds the same letters would
        // count twice and the replaced length would be negative.
        while (suffix < old.size() - prefix && suffix < newText.size() - prefix
               && old.at(old.size() - 1 - suffix) == newText.at(newText.size() - 1 - suffix))
            ++suffix;
        QZ_CommonMethod::FieldState state;
        state.secure = field == mPasswordField;
        allowed = QZ_CommonMethod::canInputNewStringInRangeWithOldStrWithMaxLenWithFiled(
            newText.mid(prefix, newText.size() - prefix - suffix), prefix, old.size() - prefix - suffix, old, maxLen,
            state);
    }
    if (!allowed) {
        // Read before setText, which moves the cursor to the end. The position is then capped, as
        // the old text may be shorter than the refused one.
        const int cursor = field->cursorPosition();
        field->setText(old);
        field->setCursorPosition(qMin(cursor, int(old.size())));
        return;
    }
    // Stored before the call below, which may shorten the name and then stores the name's copy
    // again.
    shown = newText;
    textFieldEditChanged(field);
}

void QZ_LoginViewController::textFieldEditChanged(QLineEdit *field)
{
    if (field != mUsernameField)
        return;
    QZ_CommonViewMethod::limitInputWithField(kUserNameMaxLen, mUsernameField);
    mUserNameShown = mUsernameField->text();
    const QString saved = QZ_Preferences::standard().stringValue(QStringLiteral("qz_loginName"));
    // A name that differs from the saved one drops the password, which was filled in for the saved
    // account. Without a saved name nothing is cleared, so the two fields can be filled in either
    // order.
    if (!saved.isEmpty() && saved != mUsernameField->text()) {
        mPasswordField->clear();
        mPasswordShown.clear();
    }
}

// Checks the input and stops at the first failure with its own alert, so the empty cases come
// before the length checks. The name is trimmed, but the password is taken as typed because a
// blank may be part of it.
void QZ_LoginViewController::loginAction()
{
    // An earlier social attempt may have left 2 to 4 here, and loginAnswered would then meet an
    // unknown typed name with a social registration.
    QZ_GlobalData::shareQZData()->setMLoginType(1);
    mLoginIdStr_ = trimSpacesAndTabs(mUsernameField->text());
    mPasswordStr = mPasswordField->text();
    if (mLoginIdStr_.isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入用户名"));
        return;
    }
    // The length is that of the trimmed name, so " a " counts as 1 and is refused. QString counts
    // UTF-16 units, so a common Chinese character counts as one, like a letter.
    if (mLoginIdStr_.size() < 2 || mLoginIdStr_.size() > kUserNameMaxLen) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("用户名为2-20个字符,字母区分大小写,请重新输入"));
        return;
    }
    if (mPasswordStr.isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入密码"));
        return;
    }
    if (mPasswordStr.size() < 6 || mPasswordStr.size() > kPasswordMaxLen) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("密码为6-16个字符,字母区分大小写,请重新输入"));
        return;
    }
    socketCall_login();
}

void QZ_LoginViewController::registerAction()
{
    pushScreen(new QZ_RegisterViewController);
}

void QZ_LoginViewController::resetPasswordAction()
{
    pushScreen(new QZ_ResetPassFirstViewController);
}

void QZ_LoginViewController::socketCall_login()
{
    // A false return means the login could not be started and is shown as a missing network.
    // Otherwise there is nothing more to do here, as the result arrives in loginAnswered.
    if (!QZ_SocketSession::shared().startLogin(mLoginIdStr_, mPasswordStr, kLoginHudMsecs))
        RVZPromptView::showInfo(QZ_Localizable::text("网络连接不可用,请检查设置"), Qt::black, this, true, 0);
}

void QZ_LoginViewController::showLoginHud(qint64 timeoutMsecs)
{
    // mLoginHud holds the id of a single sign, so the old one has to go before its id is
    // overwritten.
    hideLoginHud();
    mLoginHud = QZ_Notifier::instance().showBusy(QString(), timeoutMsecs);
}

void QZ_LoginViewController::hideLoginHud()
{
    // 0 stands for no sign, so this can be called on any path, also twice in a row.
    if (!mLoginHud)
        return;
    QZ_Notifier::instance().hideBusy(mLoginHud);
    mLoginHud = 0;
}

void QZ_LoginViewController::wechatLoginAction()
{
    startSocialLogin(QZ_ShareService::WeChat, 2);
}

void QZ_LoginViewController::qqLoginAction()
{
    startSocialLogin(QZ_ShareService::QQ, 3);
}

void QZ_LoginViewController::sinaLoginAction()
{
    startSocialLogin(QZ_ShareService::Sina, 4);
}

// Asks the platform's service for the user's id and then logs in with it. The login type picks the
// name's prefix and goes along with a registration. It is set only after a successful
// authorisation, so a cancelled attempt leaves the global type as it was.
void QZ_LoginViewController::startSocialLogin(int platform, int loginType)
{
    if (!QZ_Reachability::shared()->isReachable()) {
        RVZPromptView::showInfo(QZ_Localizable::text("网络连接不可用,请检查设置"), Qt::black, this, true, 0);
        return;
    }
    QPointer<QZ_LoginViewController> self(this);
    QZ_ShareService::shared()->authorize(QZ_ShareService::Platform(platform), this,
                                         [self, platform, loginType](int code, const QString &userId) {
        if (!self)
            return;
        const bool sina = platform == QZ_ShareService::Sina;
        // WeChat and QQ have to deliver a user id. Sina gets past without one, but thirdLogin then
        // sends nothing, because the derived password stays empty.
        if (code == QZ_ShareService::kResponseSuccess && (sina || !userId.isEmpty())) {
            self->mOauthValue_ = userId;
            QZ_GlobalData::shareQZData()->setMLoginType(loginType);
            self->thirdLogin();
        }
        // Done after success and failure alike, once the id has been taken from the answer.
        if (sina)
            QZ_ShareService::shared()->revokeSinaAuthorization();
    });
}

// A second way into the Sina login, which reads the id from the user info and writes the numeric
// uid as decimal text. The authorisation is revoked whatever the answer, even when the screen has
// gone by then.
void QZ_LoginViewController::didCloseUIViewController()
{
    QPointer<QZ_LoginViewController> self(this);
    QZ_ShareService::shared()->requestSinaUserInfo([self](int code, const QVariantMap &info) {
        if (self && code == QZ_ShareService::kResponseSuccess) {
            self->mOauthValue_ = QString::number(QZ_WearerKey::int64Of(info.value(QStringLiteral("uid"))));
            QZ_GlobalData::shareQZData()->setMLoginType(4);
            self->thirdLogin();
        }
        QZ_ShareService::shared()->revokeSinaAuthorization();
    });
}

QString QZ_LoginViewController::reversedStr(const QString &text)
{
    QString reversed;
    reversed.reserve(text.size());
    for (qsizetype i = text.size(); i > 0; --i)
        reversed.append(text.at(i - 1));
    return reversed;
}

// Prefixes the id by service, so equal ids from two services cannot name the same account: "123"
// gives "WX_123" for type 2 and "QQ_123" for type 3. Login and registration both use this, and
// with a changed prefix the accounts registered so far would no longer be found.
QString QZ_LoginViewController::derivedUserName(const QString &oauthValue, int loginType)
{
    switch (loginType) {
    case 2:
        return QStringLiteral("WX_") + oauthValue;
    case 3:
        return QStringLiteral("QQ_") + oauthValue;
    case 4:
        return QStringLiteral("WB_") + oauthValue;
    default:
        return oauthValue;
    }
}

// Hashes the reversed id, so "123" gives the MD5 of "321" in lower-case hex. The result has to
// stay the same for an id, since it is not kept here but worked out again for each login and
// registration.
QString QZ_LoginViewController::derivedPassword(const QString &oauthValue)
{
    return QZ_HttpEngine::QZ_MD5(reversedStr(oauthValue)).toLower();
}

void QZ_LoginViewController::thirdLogin()
{
    hideLoginHud();
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QString name = derivedUserName(mOauthValue_, data->mLoginType);
    // An empty id has to be caught before hashing, because the MD5 of an empty text is not empty
    // itself. The name would not reveal it either: type 4 would still give "WB_".
    const QString password = mOauthValue_.isEmpty() ? QString() : derivedPassword(mOauthValue_);
    if (!name.isEmpty() && !password.isEmpty())
        QZ_SocketSession::shared().startLogin(name, password, kLoginHudMsecs);
}

void QZ_LoginViewController::loginAnswered(const QZ_ReplyEvent &reply)
{
    hideLoginHud();
    QZ_GlobalData::shareQZData()->hideLoginHud(); // the session's, shown while the login line was out
    if (reply.succeeded()) {
        // Dismisses the whole navigation flow, not just this screen.
        if (QZ_NavigationController *flow = navigationController())
            flow->dismissViewController();
    } else if (reply.status() == QLatin1String(QZ_SocketLogin::kNoSuchAccountStatus) && QZ_GlobalData::shareQZData()->mLoginType > 1) {
        // Only a social account can be registered without asking the user, as its name and
        // password are derived. Other failures, and an unknown typed name, end here with the busy
        // signs taken down.
        httpCall_registerForThird();
    }
}

void QZ_LoginViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    // Outside the oversea edition a drop by timeout leaves the busy sign up; any other drop takes
    // it down.
    if (dropped.reason.contains(QLatin1String("timed out")) && !QZ_SystemConfig::shareSystemConfig()->isOverseaType())
        return;
    hideLoginHud();
}

void QZ_LoginViewController::httpCall_registerForThird()
{
    if (!QZ_Reachability::shared()->isReachable()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("网络连接不可用,请检查设置"));
        return;
    }
    showLoginHud(QZ_RegistrationPost::kTimeoutMsecs);
    // An earlier registration is given up first, so httpRequest refers to the newest post.
    if (httpRequest) {
        httpRequest->abandon();
        httpRequest->deleteLater();
    }
    const int loginType = QZ_GlobalData::shareQZData()->mLoginType;
    // Name and password come from the same functions as in thirdLogin, so the login that follows
    // matches the new account. The mail address is made from the id: "123" gives "123@" and the
    // maker's domain.
    auto *post = new QZ_RegistrationPost(derivedUserName(mOauthValue_, loginType), derivedPassword(mOauthValue_),
                                         mOauthValue_ + QLatin1Char('@') + QZ_RegistrationPost::makerMailDomain(),
                                         QString::number(loginType), this);
    httpRequest = post;
    // Connected before start, so an early finish is not missed. The post is deleted later, not at
    // once, because it is the sender of this signal and is still read on the next line.
    connect(post, &QZ_HttpJob::finished, this, [this, post] {
        post->deleteLater();
        thirdRegister_requestFinished(*post);
    });
    post->start();
}

void QZ_LoginViewController::thirdRegister_requestFinished(const QZ_RegistrationPost &post)
{
    hideLoginHud();
    const QString failed = QZ_Localizable::text("网络请求失败");
    // This case is singled out before the general check below: a malformed reply gets an alert,
    // and other failed requests get a passing prompt over the window.
    if (post.status().code == QZ_HttpJob::StatusCode::MalformedReply) {
        QZ_Notifier::showPlainAlert(failed);
        return;
    }
    if (!post.status().good()) {
        RVZPromptView::showInfo(failed, Qt::black, window(), true, 0);
        return;
    }
    const QJsonObject reply = post.reply();
    // A ret of 0 means the account now exists, so the login is sent again with the same derived
    // pair; the global login type must still be the social one.
    if (QZ_JsonNumber::integerOf(reply.value(QStringLiteral("ret")).toVariant()) == 0) {
        thirdLogin();
        return;
    }
    const QString msg = reply.value(QZ_SocketKeys::kMsg).toString();
    // Any other ret shows the server's own message, or the general failure text if it sent none.
    QZ_Notifier::showPlainAlert(msg.isEmpty() ? failed : msg);
}
