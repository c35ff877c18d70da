/*
 * Answers the login, watch and password requests of the frame protocol. The constructor registers
 * one handler for each word with the server; a handler reads the frame's fields, changes the
 * server's world where needed and returns a single payload. A successful login ties the connection
 * id to a login name, and the other handlers find their account through that tie, so a connection
 * has to log in first. Binding a watch also needs a code that an earlier request, or the watch's
 * fixed family code, has put into one of the two code tables.
 */
#include "DevServerAccountWords.h"

#include "DevServer.h"
#include "DevServerWire.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

using DevServerWire::json;
using DevServerWire::reply;

namespace {
// REQ&1&<protocol>&<name>&<password>&<client>&<language>&<client id>&<device token>&<map provider>
constexpr int kMapProviderField = 9;

// Text that is not a JSON object gives an empty map, so a handler sees broken input as missing
// keys and refuses it through its ordinary checks on the values.
QVariantMap accountJsonObject(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object().toVariantMap();
}

QByteArray textReply(const QString &word, const QString &status, const QString &echo, const QString &message)
{
    return reply(word, status, echo, message.toUtf8());
}

QString sixDigits()
{
    // Padded with zeros to a width of six, so a draw of 1234 becomes "001234" and the code has the
    // same length for every draw.
    return QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1000000), 6, 10, QLatin1Char('0'));
}

// Wire keys of a wearer record that a bind or an update may set.
const QStringList kWearerKeys{"name", "gender", "height", "weight", "dob", "relationship", "relationshipPic",
                              "mobile", "userMobile", "relationshipName", "imageServer", "avatarFn", "markPicId"};
} // namespace

// The scripts registered below capture this, so the object must stay alive as long as the server
// may run them; making it a child of the server ties its life to the server's.
DevServerAccountWords::DevServerAccountWords(DevServer &server)
    : QObject(&server)
    , mServer(server)
{
    // Forgetting the session here keeps a closed connection out of the kick-out loop in login.
    connect(&server, &DevServer::connectionClosed, this, [this](int connectionId) { mSessions.remove(connectionId); });
    // A watch's fixed family code binds it as a code it had been asked for would.
    for (const QString &imei : server.world().imeis()) {
        // Read once, at construction: a family code given to the world afterwards is not entered
        // in the table.
        const QString familyCode = server.world().description(imei).value("familyCode").toString();
        if (!familyCode.isEmpty())
            mBindingCodes.insert(familyCode, imei);
    }
    const QList<QPair<QString, QByteArray (DevServerAccountWords::*)(const DevServerFrame &)>> words{
        {"REQ", &DevServerAccountWords::login},
        {"Q_WEARER", &DevServerAccountWords::wearerList},
        {"C_WEARER", &DevServerAccountWords::bind},
        {"U_WEARER", &DevServerAccountWords::updateWearer},
        {"D_WEARER", &DevServerAccountWords::unbind},
        {"G_BINDING_VALIDATION_CODE", &DevServerAccountWords::bindingCode},
        {"G_TRACKER_VALIDATION_CODE", &DevServerAccountWords::showWatchCode},
        {"Q_TRACKER_INFO", &DevServerAccountWords::trackerInfo},
        {"U_PASSWORD", &DevServerAccountWords::changePassword},
        {"C_TELLER_MEMBER", &DevServerAccountWords::registerToy},
    };
    // The handler is copied into the lambda because the table is gone when the constructor
    // returns, and a structured binding cannot be captured by its plain name in C++17.
    for (const auto &[word, handler] : words)
        server.on(word, [this, handler = handler](const DevServerFrame &frame) {
            return QByteArrayList{(this->*handler)(frame)};
        });
}

void DevServerAccountWords::setProduct(const QString &imei, const QVariantMap &product)
{
    mServer.world().setProduct(imei, product);
}

// A product set for the watch is returned alone, without being merged with the defaults, so keys
// left out of it are missing from the reply. The defaults serve only a watch that has none.
QVariantMap DevServerAccountWords::product(const QString &imei) const
{
    const QVariantMap known = mServer.world().product(imei);
    if (!known.isEmpty())
        return known;
    return {{"productId", "vq71"}, {"sVer", "VQ71_SV73_20261201"}, {"bVer", "B1"}, {"fVer", "F1"}, {"online", 1}};
}

// The account is looked up anew for each request, so a handler sees binds and password changes
// made since the login. The result is a copy: a handler that alters it must hand it to
// updateAccount. Nothing is returned when the connection has not logged in, was kicked out, or its
// account no longer exists.
std::optional<DevServerWorld::Account> DevServerAccountWords::session(const DevServerFrame &frame) const
{
    if (!mSessions.contains(frame.connectionId))
        return std::nullopt;
    return mServer.world().account(mSessions.value(frame.connectionId));
}

// Works from the connection id alone, so it can be asked without a frame at hand; a connection
// that has not logged in has no watches.
QStringList DevServerAccountWords::watchesOf(int connectionId) const
{
    if (!mSessions.contains(connectionId))
        return {};
    const auto account = mServer.world().account(mSessions.value(connectionId));
    return account ? account->imeis : QStringList();
}

QByteArray DevServerAccountWords::login(const DevServerFrame &frame)
{
    const QString name = frame.field(3);
    const QString password = frame.field(4);
    const auto account = mServer.world().authenticate(name, password);
    if (!account) {
        // Authentication has failed by now, so a name the world knows means a wrong password
        // (E102) and an unknown one a missing account (E105).
        if (mServer.world().account(name))
            return textReply("ARE", "E102", "8001", QStringLiteral("密码错误"));
        return textReply("ARE", "E105", "8001", QStringLiteral("账号不存在"));
    }
    // keys() returns a list of its own, so removing entries inside the loop does not disturb it.
    // If a name is logged in on connections 3 and 5 and now logs in on 7, both lose their session
    // and get "KOT". A repeated login on the same connection is left alone, and with mKickOut off
    // several connections share the account.
    for (int earlier : mSessions.keys(account->loginName)) {
        if (!mKickOut || earlier == frame.connectionId)
            continue;
        // The kicked connection stays open, but its later requests find no session until it logs
        // in again.
        mSessions.remove(earlier);
        mServer.pushTo(earlier, "KOT");
    }
    // Replaces an earlier entry, so a connection that logs in under another name changes account.
    mSessions.insert(frame.connectionId, account->loginName);
    // Kept by login name, not by connection, so the latest login of an account decides.
    mMapProviders.insert(account->loginName, frame.field(kMapProviderField));
    QVariantList devices;
    for (const QVariant &wearer : mServer.world().wearersOf(account->userId)) {
        const QString imei = wearer.toMap().value("imei").toString();
        QVariantMap device = product(imei);
        // Inserted after the product's own keys, so the watch's real number wins over an "imei" in
        // the product data.
        device.insert("imei", imei);
        devices.append(device);
    }
    // Both values go in through one arg() call, so a "%1" inside the token would not be replaced
    // again. The device list is appended as finished bytes, after the text has been converted.
    return QStringLiteral("ARE&0&8001&%1&%2&0&").arg(account->userId, account->token).toUtf8() + json(devices);
}

QByteArray DevServerAccountWords::wearerList(const DevServerFrame &frame)
{
    const auto account = session(frame);
    if (!account)
        return textReply("R_Q_WEARER", "E001", frame.field(1), QStringLiteral("未登录"));
    return reply("R_Q_WEARER", "0", frame.field(1), json(mServer.world().wearersOf(account->userId)));
}

// With a fixed code in the world each request gets the same one; otherwise it is drawn.
QString DevServerAccountWords::newCode(const QString &name) const
{
    const QString fixed = mServer.world().code(name);
    return fixed.isEmpty() ? sixDigits() : fixed;
}

// The account comes by value: the watch is added to this copy and written back through
// updateAccount.
QVariantMap DevServerAccountWords::bindWatch(DevServerWorld::Account account, const QString &imei,
                                             const QVariantMap &wire)
{
    QVariantMap wearer = mServer.world().wearer(imei);
    // A record is made only for a watch that has none. A second account binding the same watch
    // gets the existing one, with its id and creation time unchanged.
    if (wearer.isEmpty())
        wearer = {{"id", QString::number(mNextWearerId++)}, {"imei", imei}, {"avatarLut", ""}, {"isAdmin", true},
                  {"createdTime", QDateTime::currentDateTime().toString("yyyyMMddHHmmss")}};
    // Only the listed keys are taken over, so a request cannot replace "id", "imei" or "isAdmin",
    // and a key it leaves out keeps its value.
    for (const QString &key : kWearerKeys)
        if (wire.contains(key))
            wearer.insert(key, wire.value(key));
    mServer.world().setWearer(wearer);
    // Binding a watch the account already has updates the wearer record but does not list the
    // watch twice.
    if (!account.imeis.contains(imei)) {
        account.imeis.append(imei);
        mServer.world().updateAccount(account);
    }
    return wearer;
}

QByteArray DevServerAccountWords::bind(const DevServerFrame &frame)
{
    const QString echo = frame.field(1);
    const auto account = session(frame);
    if (!account)
        return textReply("R_C_WEARER", "E001", echo, QStringLiteral("未登录"));
    const QVariantMap request = accountJsonObject(frame.field(2, true));
    QString imei;
    QVariantMap form;
    // Echo 8021 means binding with a code that another member of the watch passed on; the code
    // alone names the watch. It stays in the table, so several accounts can bind with it, and the
    // empty form leaves the wearer's details as they are.
    if (echo == QLatin1String("8021")) {
        imei = mBindingCodes.value(request.value("bindingValidationCode").toString());
        if (imei.isEmpty())
            return textReply("R_C_WEARER", "E202", echo, QStringLiteral("绑定码无效"));
    } else {
        imei = request.value("imei").toString();
        // The emptiness test matters when no code was shown for this watch: both sides would then
        // read as empty strings and match.
        if (imei.isEmpty() || mWatchCodes.value(imei).isEmpty()
            || mWatchCodes.value(imei) != request.value("validationCode").toString())
            return textReply("R_C_WEARER", "E201", echo, QStringLiteral("验证码错误"));
        // A watch code serves one bind, unlike a binding code. A wrong attempt returns above and
        // leaves it pending.
        mWatchCodes.remove(imei);
        form = request;
    }
    return reply("R_C_WEARER", "0", echo, json(bindWatch(*account, imei, form)));
}

QByteArray DevServerAccountWords::updateWearer(const DevServerFrame &frame)
{
    const QString echo = frame.field(1);
    const auto account = session(frame);
    if (!account)
        return textReply("R_U_WEARER", "E001", echo, QStringLiteral("未登录"));
    const QVariantMap request = accountJsonObject(frame.field(2, true));
    const QString imei = request.value("imei").toString();
    // A watch must be bound to this account before its record can be changed; an absent "imei" is
    // normally refused here too.
    if (!account->imeis.contains(imei))
        return textReply("R_U_WEARER", "E301", echo, QStringLiteral("手表不存在"));
    QVariantMap wearer = mServer.world().wearer(imei);
    for (const QString &key : kWearerKeys)
        if (request.contains(key))
            wearer.insert(key, request.value(key));
    wearer.insert("lastUpdatedTime", QDateTime::currentDateTime().toString("yyyyMMddHHmmss"));
    mServer.world().setWearer(wearer);
    return reply("R_U_WEARER", "0", echo, json(wearer));
}

QByteArray DevServerAccountWords::unbind(const DevServerFrame &frame)
{
    const QString echo = frame.field(1);
    auto account = session(frame);
    if (!account)
        return textReply("R_D_WEARER", "E001", echo, QStringLiteral("未登录"));
    const QString wearerId = frame.field(2);
    // The request names the wearer's id, not the watch, so each bound watch's record is compared
    // with it.
    for (const QString &imei : account->imeis) {
        if (mServer.world().wearer(imei).value("id").toString() != wearerId)
            continue;
        // Removing from the list being walked invalidates the loop, so the handler has to return
        // from here without another step. The wearer record is not touched, and a later bind finds
        // it again.
        account->imeis.removeAll(imei);
        mServer.world().updateAccount(*account);
        return textReply("R_D_WEARER", "0", echo, QStringLiteral("删除成功"));
    }
    return textReply("R_D_WEARER", "E301", echo, QStringLiteral("手表不存在"));
}

QByteArray DevServerAccountWords::bindingCode(const DevServerFrame &frame)
{
    const QString echo = frame.field(1);
    const auto account = session(frame);
    const QString imei = accountJsonObject(frame.field(2, true)).value("imei").toString();
    // A connection without a login gets E301 here, the same reply as for a watch the account does
    // not have.
    if (!account || !account->imeis.contains(imei))
        return textReply("R_G_BINDING_VALIDATION_CODE", "E301", echo, QStringLiteral("手表不存在"));
    const QString code = newCode(QStringLiteral("bindingCode"));
    // The code is the key, so when the world fixes it, it stands for the watch that was asked
    // about last.
    mBindingCodes.insert(code, imei);
    const QVariantMap answer{{"code", code},
                             {"createdTime", QDateTime::currentDateTime().toString("yyyyMMddHHmmss")},
                             {"survival", 30}};
    return reply("R_G_BINDING_VALIDATION_CODE", "0", echo, json(answer));
}

QByteArray DevServerAccountWords::showWatchCode(const DevServerFrame &frame)
{
    const QString echo = frame.field(1);
    // Only a login is required, not a bound watch, because this request comes before the bind that
    // uses the code.
    if (!session(frame))
        return textReply("R_G_TRACKER_VALIDATION_CODE", "E001", echo, QStringLiteral("未登录"));
    const QString imei = accountJsonObject(frame.field(2, true)).value("imei").toString();
    if (imei.isEmpty())
        return textReply("R_G_TRACKER_VALIDATION_CODE", "E302", echo, QStringLiteral("手表编号无效"));
    // Keyed by watch, so a new request replaces the code shown before, whichever account asked.
    mWatchCodes.insert(imei, newCode(QStringLiteral("watchCode")));
    QVariantMap answer{{"imei", imei}};
    // A watch that was never bound may have no wearer record; the number is then empty and "sim1"
    // is left out.
    const QString sim = mServer.world().wearer(imei).value("mobile").toString();
    if (!sim.isEmpty())
        answer.insert("sim1", sim); // the number of the SIM card in the watch
    return reply("R_G_TRACKER_VALIDATION_CODE", "0", echo, json(answer));
}

QByteArray DevServerAccountWords::trackerInfo(const DevServerFrame &frame)
{
    const QString echo = frame.field(1);
    const auto account = session(frame);
    const QString imei = accountJsonObject(frame.field(2, true)).value("imei").toString();
    if (!account || !account->imeis.contains(imei))
        return textReply("R_Q_TRACKER_INFO", "E301", echo, QStringLiteral("手表不存在"));
    QVariantMap info = product(imei);
    info.insert("imei", imei);
    return reply("R_Q_TRACKER_INFO", "0", echo, json(info));
}

QByteArray DevServerAccountWords::changePassword(const DevServerFrame &frame)
{
    const QString echo = frame.field(1);
    auto account = session(frame);
    if (!account)
        return textReply("R_U_PASSWORD", "E001", echo, QStringLiteral("未登录"));
    const QVariantMap request = accountJsonObject(frame.field(2, true));
    // The old password is compared with the stored one before the new one is looked at, so a
    // request wrong in both gets E401.
    if (request.value("oldPassword").toString() != account->password)
        return textReply("R_U_PASSWORD", "E401", echo, QStringLiteral("原密码错误"));
    const QString newPassword = request.value("newPassword").toString();
    if (newPassword.isEmpty())
        return textReply("R_U_PASSWORD", "E402", echo, QStringLiteral("新密码不能为空"));
    account->password = newPassword;
    // Sessions hold the login name and not the password, so connections already logged in stay so
    // after the change.
    mServer.world().updateAccount(*account);
    return textReply("R_U_PASSWORD", "0", echo, QStringLiteral("修改成功"));
}

QByteArray DevServerAccountWords::registerToy(const DevServerFrame &frame)
{
    const QString echo = frame.field(1);
    const auto account = session(frame);
    if (!account)
        return textReply("R_C_TELLER_MEMBER", "E001", echo, QStringLiteral("未登录"));
    const QVariantMap toy = accountJsonObject(frame.field(2, true));
    // The outcome is set by mToyStatus and not by the toy's data: "1" refuses with a message, "0"
    // succeeds, and any other value is sent back as the status with no text after the echo. A
    // status of "7" and an echo of "12" give "R_C_TELLER_MEMBER&7&12".
    if (mToyStatus == QLatin1String("1"))
        return textReply("R_C_TELLER_MEMBER", mToyStatus, echo, QStringLiteral("该故事机已绑定其他账号"));
    if (mToyStatus != QLatin1String("0"))
        return QStringLiteral("R_C_TELLER_MEMBER&%1&%2").arg(mToyStatus, echo).toUtf8();
    // The account's user id serves as the member id, and "btmac" goes back as it came; nothing is
    // stored in the world.
    return reply("R_C_TELLER_MEMBER", "0", echo,
                 json(QVariantMap{{"memberId", account->userId}, {"btmac", toy.value("btmac")}}));
}
