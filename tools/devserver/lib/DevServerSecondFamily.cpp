/*
 * Simulates a service for guardians and their devices over TLS: one POST path takes a form of opt,
 * auth and info, and opt selects the operation. handleRequest decodes the form and sends a
 * scripted reply if one waits; otherwise answer checks the info's shape and the signature before
 * an operation runs. The operations share a world held in memory, which serveWorld replaces as a
 * whole. Calls such as approve and unbind change it directly and return the pushes to deliver,
 * while bind queues its push until takeOutbox.
 */
#include "DevServerSecondFamily.h"
#include "DevServerSecondFamilyReplies.h"

#include "AccountServiceSimulator.h"
#include "DevServerCertificates.h"
#include "DevServerPageStyle.h"
#include "QZ_Clock.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QStringList>

using namespace DevServerSecondFamilyReplies;

namespace {
const QString kApiPath = QStringLiteral("/story-teller/api");
const QString kStoryTellerImei = QStringLiteral("imei");
const QString kStoryTellerMember = QStringLiteral("memberId");

// Splits a form body into decoded name and value pairs. A list instead of a hash keeps order and
// duplicates, both of which answer checks through the field names.
QList<QPair<QString, QString>> parseForm(const QByteArray &body)
{
    QList<QPair<QString, QString>> fields;
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        // "+" becomes a space before the percent codes are decoded, so an encoded plus survives:
        // "a+b%2Bc" gives "a b+c".
        const auto decode = [](QByteArray text) {
            return QString::fromUtf8(QByteArray::fromPercentEncoding(text.replace('+', ' ')));
        };
        // A pair without "=" counts as a name with an empty value. Only the first "=" splits, so a
        // value may contain more of them.
        fields.append({decode(eq < 0 ? pair : pair.left(eq)), eq < 0 ? QString() : decode(pair.mid(eq + 1))});
    }
    return fields;
}

// Each operation's info keys with the JSON type each must have; Undefined marks an id, a number or
// a text as the service gave it (a device record's relation id among them).
const QHash<int, QList<QPair<QString, QJsonValue::Type>>> &infoShapes()
{
    // infoProblem holds a request to exactly these keys, none missing and none extra, so an
    // operation that gains a key must gain it here too. Double covers whole numbers as well, since
    // JSON has one number type. Operations without an entry are looked up in contactAndPlanShapes
    // and then left to relationInfoProblem.
    static const QHash<int, QList<QPair<QString, QJsonValue::Type>>> shapes{
        {1,
         {{"relationshipId", QJsonValue::String},
          {"relationshipType", QJsonValue::Double},
          {"imei", QJsonValue::String},
          {"relationshipName", QJsonValue::String},
          {"relationshipMobile", QJsonValue::String},
          {"bindingType", QJsonValue::Double},
          {"relationshipPicture", QJsonValue::String}}},
        {2, {{"memberId", QJsonValue::String}}},
        {11, {{"relationshipId", QJsonValue::String}, {"imei", QJsonValue::String}, {"sets", QJsonValue::Array}}},
        {12, {{"imeis", QJsonValue::String}, {"relationshipId", QJsonValue::String}}},
        {10,
         {{"imei", QJsonValue::String},
          {"relationshipId", QJsonValue::String},
          {"firstResult", QJsonValue::Double},
          {"maxResults", QJsonValue::Double}}},
        {16, {{"imei", QJsonValue::String}}},
        {22, {{"imei", QJsonValue::String}, {"opratorId", QJsonValue::Undefined}, {"queryDate", QJsonValue::String}}},
        {23, {{"imei", QJsonValue::String}, {"opratorId", QJsonValue::Undefined}, {"queryDate", QJsonValue::String}}},
        {17,
         {{"parentId", QJsonValue::Undefined},
          {"imei", QJsonValue::String},
          {"habitName", QJsonValue::String},
          {"creater", QJsonValue::Undefined}}},
        {18, {{"id", QJsonValue::Undefined}, {"memberId", QJsonValue::Undefined}, {"imei", QJsonValue::String}}},
        {19, {{"habitName", QJsonValue::String}, {"imei", QJsonValue::String}, {"habitId", QJsonValue::Undefined}}},
        {4,
         {{"relationshipId", QJsonValue::Undefined},
          {"relationshipType", QJsonValue::Double},
          {"imei", QJsonValue::String},
          {"chatType", QJsonValue::Double},
          {"appChatId", QJsonValue::String},
          {"tellerChatId", QJsonValue::String},
          {"chatPassword", QJsonValue::String}}},
        {7, {{"relationshipId", QJsonValue::Undefined}, {"imei", QJsonValue::String}, {"chatPassword", QJsonValue::String}}},
        {31,
         {{"nickName", QJsonValue::String},
          {"relationshipId", QJsonValue::Undefined},
          {"relationshipType", QJsonValue::Double},
          {"imei", QJsonValue::String},
          {"type", QJsonValue::Double},
          {"resultType", QJsonValue::Double}}},
    };
    return shapes;
}
} // namespace

// The demo world is loaded at once, so the server has data before a caller gives it a world of its
// own.
DevServerSecondFamily::DevServerSecondFamily(QObject *parent) : QAbstractHttpServer(parent)
{
    serveWorld(demoSection());
}

bool DevServerSecondFamily::start(const QHostAddress &address)
{
    const DevServerCertificates &certificates = DevServerCertificates::shared();
    // The certificate is set before listen, so that the port is opened for TLS and not for plain
    // HTTP.
    sslSetup(certificates.serverCertificate(), certificates.serverKey(), QSsl::TlsV1_2OrLater);
    // Port 0 lets the system pick a free one; listen returns the port it got, or 0 on failure.
    mPort = listen(address, 0);
    return mPort != 0;
}

// Without the resource or its section the result is an empty object, which serveWorld turns into
// an empty world.
QJsonObject DevServerSecondFamily::demoSection()
{
    QFile file(QStringLiteral(":/devserver/demo-world.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("secondFamily")).toObject();
}

// Replaces the world with the given section, clearing each store before it is filled so that
// nothing of the previous world shows through. Lacking keys read as empty. Scripted replies,
// recorded requests and the counters for new set and habit ids are not reset here.
void DevServerSecondFamily::serveWorld(const QJsonObject &section)
{
    mDevices.clear();
    mRelations.clear();
    mOutbox.clear();
    mChatPasswords.clear();
    mCallResults.clear();
    for (const QJsonValue &device : section.value(QStringLiteral("devices")).toArray()) {
        QJsonObject record = device.toObject();
        // The monitor password is the administrator's to know: it is not part of the device.
        const QString password = record.take(QStringLiteral("chatPassword")).toString();
        // Only a real password is stored, so a device without an entry is one whose password was
        // not set yet; requestChat answers that case with an error of its own.
        if (!password.isEmpty())
            mChatPasswords.insert(record.value(kStoryTellerImei).toString(), password);
        mDevices.insert(record.value(kStoryTellerImei).toString(), record);
    }
    for (const QJsonValue &relation : section.value(QStringLiteral("relations")).toArray())
        addWorldRelation(relation.toObject());
    mSpareImei = section.value(QStringLiteral("spareImei")).toString();
    mAntiAddiction.clear();
    const QJsonObject sets = section.value(QStringLiteral("antiAddiction")).toObject();
    for (auto it = sets.begin(); it != sets.end(); ++it)
        mAntiAddiction.insert(it.key(), it.value().toObject());
    // The habits shared by the devices that have not changed theirs; habitCategoriesOf falls back
    // to them.
    mHabits = section.value(QStringLiteral("habits")).toArray();
    mMessages.clear();
    const QJsonObject messages = section.value(QStringLiteral("messages")).toObject();
    for (auto it = messages.begin(); it != messages.end(); ++it)
        mMessages.insert(it.key(), DevServerDeviceMessages(it.value().toObject()));
    mUsage = section.value(QStringLiteral("usage")).toObject();
    mDayRecords = section.value(QStringLiteral("dayRecords")).toArray();
    // Dropping the devices' own copies brings them back to the shared habits.
    mDeviceHabits.clear();
    mSentHabits.clear();
    mPlans = section.value(QStringLiteral("plans")).toArray();
    mDevicePlans.clear();
    mAddedHabitAnswersId = true;
    // The spare device gives a bind something to succeed on without the section describing it. A
    // device the section already lists under this imei is kept as it is. No relation is added
    // here, so unless the section has an admin for it, its first guardian becomes one.
    if (!mSpareImei.isEmpty() && !mDevices.contains(mSpareImei))
        mDevices.insert(mSpareImei, QJsonObject{{kStoryTellerImei, mSpareImei}, {"nickName", "新设备"}, {"chatId", "rx" + mSpareImei}});
}

// Turns on the signature check for later requests; answer skips it while the device id is empty.
void DevServerSecondFamily::checkCrc(const QString &deviceId, const QString &verifyKey)
{
    mDeviceId = deviceId;
    mVerifyKey = verifyKey;
}

// Queues a body for one operation number. Replies for the same number go out in the order they
// were scripted, one per request, while other operations are answered as usual.
void DevServerSecondFamily::scriptRawReply(int opt, const QByteArray &body)
{
    mScripts[opt].enqueue({body, 200});
}

// Any status but 200 goes out as plain text, which lets a test try a failure of the transport
// apart from an error in the JSON.
void DevServerSecondFamily::scriptHttpStatus(int opt, int status)
{
    mScripts[opt].enqueue({"service failure", status});
}

bool DevServerSecondFamily::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Returning false hands the request to missingHandler, which answers 404.
    if (request.url().path() != kApiPath || request.method() != QHttpServerRequest::Method::Post)
        return false;
    Received in;
    const auto fields = parseForm(request.body());
    for (const auto &[name, value] : fields)
        in.fieldNames << name;
    // The first field of a name wins. A lacking one gives an empty text, which the JSON parsing
    // below turns into an empty object.
    const auto field = [&fields](const QString &name) {
        for (const auto &[key, value] : fields) {
            if (key == name)
                return value;
        }
        return QString();
    };
    // toInt gives 0 for a text that is no number; -1 keeps such a request apart from one that
    // really sent 0.
    bool numeric = false;
    in.opt = field(QStringLiteral("opt")).toInt(&numeric);
    if (!numeric)
        in.opt = -1;
    in.auth = QJsonDocument::fromJson(field(QStringLiteral("auth")).toUtf8()).object();
    // The raw text is kept beside the parsed object, because the signature covers the text as sent
    // and a rewritten JSON could differ in key order or spacing.
    in.infoText = field(QStringLiteral("info")).toUtf8();
    in.info = QJsonDocument::fromJson(in.infoText).object();

    // contains is asked first so that operator[] does not create an empty queue for an operation
    // nobody scripted.
    if (mScripts.contains(in.opt) && !mScripts[in.opt].isEmpty()) {
        const Scripted next = mScripts[in.opt].dequeue();
        // A scripted request is recorded without being checked, so its problem stays unset and the
        // world unchanged.
        mReceived.append(in);
        auto responder = makeResponder(request, socket);
        if (next.status == 200)
            responder.write(next.body, "application/json");
        else
            responder.write(next.body, "text/plain", QHttpServerResponder::StatusCode(next.status));
        return true;
    }
    // answer comes before the append because it writes problem and crcChecked into the request; a
    // copy recorded earlier would lack both.
    const QByteArray body = answer(in);
    mReceived.append(in);
    makeResponder(request, socket).write(body, "application/json");
    return true;
}

void DevServerSecondFamily::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

// Checks the request from the outside in, form, auth, info and then signature, and stops at the
// first problem, which is both recorded in the request and sent back as a failure. The world is
// touched only after these checks pass.
QByteArray DevServerSecondFamily::answer(Received &in)
{
    // The comparison covers order and count as well: opt, info, auth is refused, and so is a
    // repeated field.
    if (in.fieldNames != QStringList{"opt", "auth", "info"})
        in.problem = QStringLiteral("form fields are %1, not opt, auth, info").arg(in.fieldNames.join(", "));
    else if (in.auth.isEmpty())
        in.problem = QStringLiteral("auth is not a JSON object");
    else if (QJsonDocument::fromJson(in.infoText).isNull() || !QJsonDocument::fromJson(in.infoText).isObject())
        in.problem = QStringLiteral("info is not a JSON object");
    else
        in.problem = infoProblem(in.opt, in.info);
    // The signature is checked last, as it draws on the parsed info. crcChecked tells that the
    // check ran, whatever its result.
    if (in.problem.isEmpty() && !mDeviceId.isEmpty()) {
        in.crcChecked = true;
        in.problem = crcProblem(in);
    }
    if (!in.problem.isEmpty())
        return failure(kErrorBadRequest, in.problem);
    // An empty body means the operation does not belong to contactsAndPlans, and the switch below
    // decides. A failure from there is not empty, so it ends the request too.
    if (const QByteArray body = contactsAndPlans(in.opt, in.info); !body.isEmpty())
        return body;
    switch (in.opt) {
    case 1:
        return bind(in.info);
    case 2:
        return json({{"error", 0}, {"msg", ""}, {"list", devicesOf(in.info.value(kStoryTellerMember).toString())}});
    case 10:
        return messagesPage(in.info);
    case 11:
        return saveAntiAddiction(in.info);
    case 12: {
        // The text is looked up as one key. A device without a set still gets error 0, with an
        // empty data object instead of a missing one.
        const QString imei = in.info.value(QStringLiteral("imeis")).toString();
        QJsonObject data;
        if (mAntiAddiction.contains(imei))
            data.insert(QStringLiteral("antiAddictionSet"), mAntiAddiction.value(imei));
        return json({{"error", 0}, {"msg", ""}, {"data", data}});
    }
    case 16:
        return json({{"error", 0}, {"msg", ""}, {"data", habitCategoriesOf(in.info.value(kStoryTellerImei).toString())}});
    case 17:
        return addHabit(in.info);
    case 18:
        return deleteHabit(in.info);
    case 19:
        return sendHabit(in.info);
    case 4:
        return requestChat(in.info);
    case 7:
        return setChatPassword(in.info);
    case 31:
        // Call results change nothing in the world; they are noted as "<imei> <type> <resultType>"
        // for later inspection.
        mCallResults << QStringLiteral("%1 %2 %3")
                            .arg(in.info.value(kStoryTellerImei).toString())
                            .arg(in.info.value(QStringLiteral("type")).toInt())
                            .arg(in.info.value(QStringLiteral("resultType")).toInt());
        return json({{"error", 0}, {"msg", ""}});
    case 3:
    case 6:
    case 8:
    case 9:
    case 15:
    case 27:
        return answerRelations(in.opt, in.info);
    case 22:
        return weekUsage(in.info);
    case 23:
        return dayRecords(in.info);
    default:
        return failure(kErrorBadRequest, QStringLiteral("operation %1 is not served").arg(in.opt));
    }
}

// Returns the first deviation from the operation's shape, or an empty text when the info fits. A
// lacking key or a wrong type is reported before an unknown key.
QString DevServerSecondFamily::infoProblem(int opt, const QJsonObject &info)
{
    if (!infoShapes().contains(opt) && !contactAndPlanShapes().contains(opt))
        return relationInfoProblem(opt, info);
    // value returns a copy; binding it to a const reference keeps that copy alive until the method
    // ends.
    const auto &shape = infoShapes().contains(opt) ? infoShapes().value(opt) : contactAndPlanShapes().value(opt);
    QStringList expected;
    for (const auto &[key, type] : shape) {
        expected << key;
        if (!info.contains(key))
            return QStringLiteral("info lacks \"%1\"").arg(key);
        if (!hasType(info.value(key), type))
            return QStringLiteral("info \"%1\" has the wrong JSON type").arg(key);
    }
    // The loop above found the expected keys present, so what is left to find is a key too many.
    for (const QString &key : info.keys()) {
        if (!expected.contains(key))
            return QStringLiteral("info has the unknown key \"%1\"").arg(key);
    }
    return {};
}

// Verifies the signature by computing it for each candidate uid and comparing. One match is
// enough; which uid matched is not reported.
QString DevServerSecondFamily::crcProblem(const Received &in) const
{
    const QString crc = in.auth.value(QStringLiteral("crc")).toString();
    const QString stamp = in.auth.value(QStringLiteral("time_stamp")).toString();
    // The signed-in uid is not sent: any guardian of the world, or "-1" before login.
    QStringList uids{QStringLiteral("-1"), in.info.value(kStoryTellerMember).toString(),
                     idText(in.info.value(QStringLiteral("relationshipId")))};
    for (const QJsonObject &relation : mRelations)
        uids << relation.value(kStoryTellerMember).toString();
    for (const QString &uid : uids) {
        // Infos without a memberId or relationshipId leave empty candidates, which are skipped.
        if (!uid.isEmpty() && AccountServiceSimulator::signedCrc(stamp, mDeviceId, uid, mVerifyKey, in.infoText) == crc)
            return {};
    }
    return QStringLiteral("crc does not verify");
}

// Scripts an error in the service's own JSON form, sent with HTTP status 200; scriptHttpStatus is
// the one for a failing HTTP status.
void DevServerSecondFamily::failNext(int opt)
{
    scriptRawReply(opt, failure(1, QStringLiteral("服务器繁忙,请稍后再试")));
}

// Accepts one complete set of usage limits for a device and replaces the one stored before. Form
// and values are checked ahead of the device, so a bad set for an unknown device is reported as a
// bad request.
QByteArray DevServerSecondFamily::saveAntiAddiction(const QJsonObject &info)
{
    static const QStringList keys{"id",       "enable",           "usingStart", "usingEnd",  "onceTime",
                                  "restTime", "addictedPassword", "type",       "updateUser"};
    static const QList<int> useStops{10, 15, 20, 25, 30, 45};
    static const QList<int> restStops{15, 30, 45, 60, 120, 180};
    const QJsonArray sets = info.value(QStringLiteral("sets")).toArray();
    if (sets.size() != 1 || !sets.first().isObject())
        return failure(kErrorBadRequest, QStringLiteral("\"sets\" holds not exactly one set"));
    QJsonObject set = sets.first().toObject();
    // Both lists are sorted, so the comparison ignores order but still finds lacking and extra
    // keys.
    QStringList have = set.keys();
    have.sort();
    QStringList want = keys;
    want.sort();
    if (have != want)
        return failure(kErrorBadRequest, QStringLiteral("the set's keys are %1").arg(have.join(QLatin1Char(','))));
    // Gives -1 for a lacking key, a text or a fraction such as 10.5. No permitted value is -1, so
    // those cases fail the checks below without a test of their own.
    const auto whole = [&set](const char *key) {
        const QJsonValue value = set.value(QLatin1String(key));
        return value.isDouble() && value.toDouble() == int(value.toDouble()) ? int(value.toDouble()) : -1;
    };
    // Four digits of a 24-hour time: "0730" and "2359" pass, "2400" and "7:30" do not.
    static const QRegularExpression hhmm(QStringLiteral("^([01][0-9]|2[0-3])[0-5][0-9]$"));
    const QString start = set.value(QStringLiteral("usingStart")).toString();
    const QString end = set.value(QStringLiteral("usingEnd")).toString();
    const QString password = set.value(QStringLiteral("addictedPassword")).toString();
    // Times in this form compare correctly as numbers: "0830" is 830 and lies before 2100. The
    // start must be earlier than the end, so a span over midnight such as "2200" to "0600" is
    // refused. The password has one to four characters.
    if ((whole("enable") != 0 && whole("enable") != 1) || whole("type") != 1 || !useStops.contains(whole("onceTime"))
        || !restStops.contains(whole("restTime")) || !hhmm.match(start).hasMatch() || !hhmm.match(end).hasMatch()
        || start.toInt() >= end.toInt() || password.isEmpty() || password.size() > 4
        || !set.value(QStringLiteral("updateUser")).isString())
        return failure(kErrorBadRequest, QStringLiteral("the set's values are not valid"));
    const QString imei = info.value(kStoryTellerImei).toString();
    if (!mDevices.contains(imei))
        return failure(2, QStringLiteral("设备不存在"));
    // An empty or null id marks a new set, which gets the next number; a set sent with its id
    // keeps it. Going through QVariant reads ids given as numbers and as texts alike.
    if (set.value(QStringLiteral("id")).toVariant().toString().isEmpty())
        set.insert(QStringLiteral("id"), mNextSetId++);
    // updateUser is required in the request but not stored, so operation 12 does not return it.
    set.remove(QStringLiteral("updateUser"));
    mAntiAddiction.insert(imei, set);
    return json({{"error", 0}, {"msg", ""}});
}

// A device reads the shared habits until its first change, when addHabit or deleteHabit stores a
// copy for it. Editing the returned array leaves mHabits alone, so one device's change does not
// reach the others.
QJsonArray DevServerSecondFamily::habitCategoriesOf(const QString &imei) const
{
    return mDeviceHabits.value(imei, mHabits);
}

// Decides whether a guardian may open a chat with a device. The checks run from the relation over
// its approval and the device's chat id to the password, and the first that fails sets the error
// code.
QByteArray DevServerSecondFamily::requestChat(const QJsonObject &info)
{
    const QString imei = info.value(kStoryTellerImei).toString();
    const QString relationshipId = idText(info.value(QStringLiteral("relationshipId")));
    const QJsonObject *relation = nullptr;
    // The pointer leads into mRelations and stays valid because nothing here changes that list;
    // std::as_const keeps the loop from detaching it.
    for (const QJsonObject &candidate : std::as_const(mRelations)) {
        if (candidate.value(kStoryTellerImei).toString() == imei && candidate.value(QStringLiteral("relationshipId")).toString() == relationshipId)
            relation = &candidate;
    }
    if (!mDevices.contains(imei) || !relation)
        return failure(2, QStringLiteral("设备不存在"));
    // 0 is a bind still waiting and 2 one that was refused; both get the same answer.
    if (relation->value(QStringLiteral("relationshipEnable")).toInt() != 1)
        return failure(6, QStringLiteral("请联系管理员审核您的绑定请求"));
    if (info.value(QStringLiteral("tellerChatId")).toString() != mDevices.value(imei).value(QStringLiteral("chatId")).toString())
        return failure(kErrorBadRequest, QStringLiteral("\"tellerChatId\" is not the device's"));
    const int type = info.value(QStringLiteral("chatType")).toInt();
    // Type 2 needs the device's password. Type 1 must come with an empty one: a type 1 request
    // that carries a password is refused, as is any other type.
    if (type == 2) {
        const QString password = mChatPasswords.value(imei);
        if (password.isEmpty())
            return failure(3, QStringLiteral("管理员尚未设置监控密码"));
        if (info.value(QStringLiteral("chatPassword")).toString() != password)
            return failure(4, QStringLiteral("监控密码错误"));
    } else if (type != 1 || !info.value(QStringLiteral("chatPassword")).toString().isEmpty()) {
        return failure(kErrorBadRequest, QStringLiteral("chat type %1 with this password is not valid").arg(type));
    }
    return json({{"error", 0}, {"msg", ""}});
}

// Lets the device's admin set the password that type 2 chats must give. The right is checked
// before the length, so another guardian learns nothing about the length rule.
QByteArray DevServerSecondFamily::setChatPassword(const QJsonObject &info)
{
    const QString imei = info.value(kStoryTellerImei).toString();
    const QString password = info.value(QStringLiteral("chatPassword")).toString();
    if (!mDevices.contains(imei))
        return failure(2, QStringLiteral("设备不存在"));
    if (!isAdminRelation(imei, idText(info.value(QStringLiteral("relationshipId")))))
        return failure(5, QStringLiteral("只有管理员可以设置监控密码"));
    if (password.size() < 6 || password.size() > 16)
        return failure(kErrorBadRequest, QStringLiteral("the password is not 6 to 16 characters"));
    mChatPasswords.insert(imei, password);
    return json({{"error", 0}, {"msg", ""}});
}

// Matches the relation's own relationshipId and not the member's id, unlike relationIndex and
// adminOf. An unknown relation counts as no admin.
bool DevServerSecondFamily::isAdminRelation(const QString &imei, const QString &relationshipId) const
{
    for (const QJsonObject &relation : mRelations) {
        if (relation.value(kStoryTellerImei).toString() == imei && relation.value(QStringLiteral("relationshipId")).toString() == relationshipId)
            return relation.value(QStringLiteral("isAdmin")).toBool();
    }
    return false;
}

// Adds a habit to one category of the device's own habits. The checks come first, so a refused
// request neither uses up an id nor gives the device its own copy of the habits.
QByteArray DevServerSecondFamily::addHabit(const QJsonObject &info)
{
    const QString imei = info.value(kStoryTellerImei).toString();
    // Trimmed before it is measured, so a name of spaces counts as empty, and the trimmed form is
    // the one stored.
    const QString name = info.value(QStringLiteral("habitName")).toString().trimmed();
    if (!mDevices.contains(imei))
        return failure(2, QStringLiteral("设备不存在"));
    if (name.isEmpty() || name.size() > 20)
        return failure(kErrorBadRequest, QStringLiteral("the habit's name is empty or too long"));
    if (!isAdminRelation(imei, info.value(QStringLiteral("creater")).toVariant().toString()))
        return failure(5, QStringLiteral("只有管理员可以添加习惯"));
    QJsonArray categories = habitCategoriesOf(imei);
    const QString parentId = info.value(QStringLiteral("parentId")).toVariant().toString();
    for (qsizetype i = 0; i < categories.size(); ++i) {
        QJsonObject category = categories.at(i).toObject();
        if (category.value(QStringLiteral("id")).toVariant().toString() != parentId)
            continue;
        // Categories with type 0 or below are fixed. A category without a type reads as 0 and is
        // fixed too.
        if (category.value(QStringLiteral("type")).toInt() <= 0)
            return failure(6, QStringLiteral("该分类不可修改"));
        const int id = mNextHabitId++;
        QJsonArray habits = category.value(QStringLiteral("detailList")).toArray();
        habits.append(QJsonObject{{"id", id}, {"habitName", name}});
        // The JSON values are copies, so the change is written back level by level: the list into
        // its category, the category into the array, the array into mDeviceHabits. Leaving out one
        // step would lose the new habit.
        category.insert(QStringLiteral("detailList"), habits);
        categories.replace(i, category);
        mDeviceHabits.insert(imei, categories);
        QJsonObject reply{{"error", 0}, {"msg", ""}};
        // With this flag off the reply leaves the new habit's id out, and the habits have to be
        // read again to learn it.
        if (mAddedHabitAnswersId)
            reply.insert(QStringLiteral("id"), id);
        return json(reply);
    }
    return failure(4, QStringLiteral("分类不存在"));
}

// Deletes a habit by its id alone. The request names no category, so they are searched in turn,
// and the search ends at the first habit with that id.
QByteArray DevServerSecondFamily::deleteHabit(const QJsonObject &info)
{
    const QString imei = info.value(kStoryTellerImei).toString();
    // The value under memberId is compared with the relation's relationshipId, as creater is in
    // addHabit.
    if (!isAdminRelation(imei, info.value(kStoryTellerMember).toVariant().toString()))
        return failure(5, QStringLiteral("只有管理员可以删除习惯"));
    QJsonArray categories = habitCategoriesOf(imei);
    const QString id = info.value(QStringLiteral("id")).toVariant().toString();
    for (qsizetype i = 0; i < categories.size(); ++i) {
        QJsonObject category = categories.at(i).toObject();
        QJsonArray habits = category.value(QStringLiteral("detailList")).toArray();
        for (qsizetype h = 0; h < habits.size(); ++h) {
            if (habits.at(h).toObject().value(QStringLiteral("id")).toVariant().toString() != id)
                continue;
            // Tested once the habit is found, so a habit in a fixed category is answered with 6
            // and an unknown one with 4.
            if (category.value(QStringLiteral("type")).toInt() <= 0)
                return failure(6, QStringLiteral("该分类不可修改"));
            // Removing inside the loop upsets no index, since the method returns right after
            // storing the change.
            habits.removeAt(h);
            category.insert(QStringLiteral("detailList"), habits);
            categories.replace(i, category);
            mDeviceHabits.insert(imei, categories);
            return json({{"error", 0}, {"msg", ""}});
        }
    }
    return failure(4, QStringLiteral("习惯不存在"));
}

QByteArray DevServerSecondFamily::sendHabit(const QJsonObject &info)
{
    const QString imei = info.value(kStoryTellerImei).toString();
    if (!mDevices.contains(imei))
        return failure(2, QStringLiteral("设备不存在"));
    // The sending is noted, not carried out, and the habit is not looked up. The three texts go
    // into one arg call, so a "%1" within a habit's name is not replaced.
    mSentHabits << QStringLiteral("%1 %2 %3").arg(imei, info.value(QStringLiteral("habitId")).toVariant().toString(),
                                                  info.value(QStringLiteral("habitName")).toString());
    return json({{"error", 0}, {"msg", ""}});
}

QByteArray DevServerSecondFamily::messagesPage(const QJsonObject &info) const
{
    const QString imei = info.value(kStoryTellerImei).toString();
    if (!mDevices.contains(imei))
        return failure(2, QStringLiteral("设备不存在"));
    // A lacking or fractional bound reads as -1 and is refused below.
    const int first = info.value(QStringLiteral("firstResult")).toInt(-1);
    const int end = info.value(QStringLiteral("maxResults")).toInt(-1);
    if (first < 0 || end < first)
        return failure(kErrorBadRequest, QStringLiteral("the page's bounds are not valid"));
    const QJsonArray messages = mMessages.value(imei).newestFirst(QZ_Clock::now());
    QJsonArray page;
    // The page counts from 1 and maxResults is its last place, not a count: 1 and 10 give indexes
    // 0 to 9, 11 and 20 give 10 to 19. A first of 0 is read like 1, and an end past the list is
    // cut to its size.
    for (int i = qMax(0, first > 0 ? first - 1 : 0); i < qMin(end, int(messages.size())); ++i)
        page.append(messages.at(i));
    return json({{"error", 0}, {"msg", ""}, {"list", page}});
}

// Answers the usage totals by day. The world stores them relative to the queried date, so it needs
// no real dates and stays current.
QByteArray DevServerSecondFamily::weekUsage(const QJsonObject &info) const
{
    const QString imei = info.value(kStoryTellerImei).toString();
    const QDate day = QDate::fromString(info.value(QStringLiteral("queryDate")).toString(), QStringLiteral("yyyy-MM-dd"));
    if (!mDevices.contains(imei))
        return failure(2, QStringLiteral("设备不存在"));
    if (!day.isValid())
        return failure(kErrorBadRequest, QStringLiteral("\"queryDate\" is no date"));
    const QDateTime now = QZ_Clock::now();
    QJsonArray totals;
    for (const QJsonValue &usage : mUsage.value(imei).toArray()) {
        const QJsonObject entry = usage.toObject();
        // Counted back from the queried day and not from today: a query for the 10th with daysAgo
        // 2 gives the 8th.
        const QDate date = day.addDays(-entry.value(QStringLiteral("daysAgo")).toInt());
        // Nobody used the toy in the days to come; today counts the minutes of its uses so far.
        if (date > now.date())
            continue;
        QJsonValue total = entry.value(QStringLiteral("total"));
        // Today's stored total is replaced by the sum of the uses that have ended, so it agrees
        // with what dayRecords lists for the same day.
        if (date == now.date()) {
            qint64 seconds = 0;
            for (const auto &[start, end] : usesOn(date, now))
                seconds += end.toSecsSinceEpoch() - start.toSecsSinceEpoch();
            // The seconds are summed before the division, which drops the rest: two uses of 90
            // seconds give 3 minutes, a single one gives 1.
            total = int(seconds / 60);
        }
        totals.append(QJsonObject{{"createDate", date.toString(QStringLiteral("yyyy-MM-dd"))}, {"total", total}});
    }
    return json({{"error", 0}, {"msg", ""}, {"data", totals}});
}

// Puts the world's times of day onto the given date and keeps the uses that have ended by now. One
// still running is left out entirely, not counted in part.
QList<QPair<QDateTime, QDateTime>> DevServerSecondFamily::usesOn(const QDate &day, const QDateTime &now) const
{
    QList<QPair<QDateTime, QDateTime>> uses;
    for (const QJsonValue &use : mDayRecords) {
        const QJsonObject entry = use.toObject();
        const QDateTime start(day, QTime::fromString(entry.value(QStringLiteral("start")).toString(), QStringLiteral("HH:mm:ss")));
        const QDateTime end(day, QTime::fromString(entry.value(QStringLiteral("end")).toString(), QStringLiteral("HH:mm:ss")));
        if (end <= now)
            uses.append({start, end});
    }
    return uses;
}

// Lists the uses of one day, from the same records for every device and date. A past day shows
// them in full, today those that have ended, and a day to come none.
QByteArray DevServerSecondFamily::dayRecords(const QJsonObject &info) const
{
    const QString imei = info.value(kStoryTellerImei).toString();
    const QDate day = QDate::fromString(info.value(QStringLiteral("queryDate")).toString(), QStringLiteral("yyyy-MM-dd"));
    if (!mDevices.contains(imei))
        return failure(2, QStringLiteral("设备不存在"));
    if (!day.isValid())
        return failure(kErrorBadRequest, QStringLiteral("\"queryDate\" is no date"));
    QJsonArray records;
    for (const QJsonValue &use : mDayRecords) {
        const QJsonObject entry = use.toObject();
        const QDateTime end(day, QTime::fromString(entry.value(QStringLiteral("end")).toString(), QStringLiteral("HH:mm:ss")));
        // A use still to come today is no record yet.
        if (end > QZ_Clock::now())
            continue;
        // The stored times are read as local time on the queried day and turned into seconds since
        // the epoch.
        const qint64 startSeconds =
            QDateTime(day, QTime::fromString(entry.value(QStringLiteral("start")).toString(), QStringLiteral("HH:mm:ss")))
                .toSecsSinceEpoch();
        // Start times as numbers, end times as digits, as the service mixes them.
        records.append(QJsonObject{{"startTime", startSeconds},
                                   {"endTime", QString::number(end.toSecsSinceEpoch())},
                                   {"functionName", entry.value(QStringLiteral("functionName"))},
                                   {"title", entry.value(QStringLiteral("title"))}});
    }
    return json({{"error", 0}, {"msg", ""}, {"data", records}});
}

// Binds a member to a device. Without an admin on the device the member becomes one and is enabled
// at once; otherwise the relation waits with relationshipEnable 0 until approve decides.
QByteArray DevServerSecondFamily::bind(const QJsonObject &info)
{
    const QString imei = info.value(kStoryTellerImei).toString();
    // In this request relationshipId carries the member's id. The relation gets a relationshipId
    // of its own below, and later requests such as the chat ones refer to that.
    const QString member = info.value(QStringLiteral("relationshipId")).toString();
    if (!mDevices.contains(imei))
        return failure(2, QStringLiteral("设备不存在"));
    // Waiting and refused relations count as bound here, so a refused member has to be unbound
    // before trying again.
    if (relationIndex(imei, member) >= 0)
        return failure(3, QStringLiteral("您已绑定该设备"));
    // Asked before the new relation is appended; afterwards a first guardian would be found as its
    // own admin and get a push about itself.
    const QString admin = adminOf(imei);
    QJsonObject relation{{kStoryTellerImei, imei},
                         {kStoryTellerMember, member},
                         {"relationshipId", QString::number(mNextRelationId++)},
                         {"relationshipType", 1},
                         {"relationshipName", info.value("relationshipName")},
                         {"relationshipMobile", info.value("relationshipMobile")},
                         {"relationshipPicture", info.value("relationshipPicture")},
                         {"relationshipEnable", admin.isEmpty() ? 1 : 0},
                         {"isAdmin", admin.isEmpty()}};
    mRelations.append(relation);
    // The reply goes to the member who binds, but the news is for the admin, so it waits in the
    // outbox.
    if (!admin.isEmpty())
        mOutbox.append(pushFor(admin, QStringLiteral("RX27Auth:") + imei, QStringLiteral("有新的绑定请求待您审核")));
    return json({{"error", 0}, {"msg", ""}, {"relation", recordOf(relation)}});
}

// Lists the member's devices, including those whose bind is waiting or refused; relationshipEnable
// in the record tells them apart.
QJsonArray DevServerSecondFamily::devicesOf(const QString &memberId) const
{
    QJsonArray list;
    for (const QJsonObject &relation : mRelations) {
        if (relation.value(kStoryTellerMember).toString() == memberId)
            list.append(recordOf(relation));
    }
    return list;
}

// Merges the device record with the member's relation into the one object a guardian is shown.
// Where both have a key, the relation's value wins, as it is inserted later.
QJsonObject DevServerSecondFamily::recordOf(const QJsonObject &relation) const
{
    QJsonObject record = mDevices.value(relation.value(kStoryTellerImei).toString());
    for (auto it = relation.begin(); it != relation.end(); ++it) {
        // The member's id is not given under its own key; it shows as relationshipChatId instead,
        // so member 10001 gets "u10001".
        if (it.key() != kStoryTellerMember)
            record.insert(it.key(), it.value());
    }
    record.insert(QStringLiteral("relationshipChatId"), QStringLiteral("u") + relation.value(kStoryTellerMember).toString());
    // The monitor password goes into the admin's record alone, and only once one is set.
    if (relation.value(QStringLiteral("isAdmin")).toBool() && mChatPasswords.contains(relation.value(kStoryTellerImei).toString()))
        record.insert(QStringLiteral("chatPassword"), mChatPasswords.value(relation.value(kStoryTellerImei).toString()));
    record.insert(QStringLiteral("imgServer"), mImageServer);
    return record;
}

// The index is good until mRelations changes, so callers use it right away. -1 means that the
// member has no relation to the device.
int DevServerSecondFamily::relationIndex(const QString &imei, const QString &memberId) const
{
    for (int i = 0; i < mRelations.size(); ++i) {
        if (mRelations.at(i).value(kStoryTellerImei).toString() == imei && mRelations.at(i).value(kStoryTellerMember).toString() == memberId)
            return i;
    }
    return -1;
}

// An empty result means that the device has no admin, which bind takes as the sign to appoint one.
QString DevServerSecondFamily::adminOf(const QString &imei) const
{
    for (const QJsonObject &relation : mRelations) {
        if (relation.value(kStoryTellerImei).toString() == imei && relation.value(QStringLiteral("isAdmin")).toBool())
            return relation.value(kStoryTellerMember).toString();
    }
    return {};
}

// Builds the payload shared by the pushes: the text to show under "aps" and, in key2, the kind of
// event with the imei behind a colon, as in "RX27Video:<imei>".
DevServerSecondFamily::Push DevServerSecondFamily::pushFor(const QString &memberId, const QString &key2,
                                                           const QString &alert)
{
    return {memberId, QJsonObject{{"aps", QJsonObject{{"alert", alert}}}, {"key1", "go_custom"}, {"key2", key2}}};
}

// Settles a bind: 1 accepts it and 2 refuses it. Other values and unknown relations change nothing
// and give no push. A refused relation stays in the list.
QList<DevServerSecondFamily::Push> DevServerSecondFamily::approve(const QString &imei, const QString &memberId, int enable)
{
    const int index = relationIndex(imei, memberId);
    if (index < 0 || (enable != 1 && enable != 2))
        return {};
    mRelations[index].insert(QStringLiteral("relationshipEnable"), enable);
    return {pushFor(memberId, QStringLiteral("RX27Approval:") + imei,
                    enable == 1 ? QStringLiteral("管理员已通过您的绑定请求") : QStringLiteral("您的绑定请求管理员未通过"))};
}

// Removes the relation and tells the member. When the admin is removed no successor is named, so
// the next member to bind takes the role.
QList<DevServerSecondFamily::Push> DevServerSecondFamily::unbind(const QString &imei, const QString &memberId)
{
    const int index = relationIndex(imei, memberId);
    if (index < 0)
        return {};
    mRelations.removeAt(index);
    return {pushFor(memberId, QStringLiteral("RX27Delete:") + imei, QStringLiteral("您已被解除与设备的绑定"))};
}

QList<DevServerSecondFamily::Push> DevServerSecondFamily::transferAdmin(const QString &imei, const QString &toMemberId)
{
    // The new admin is looked up before anything changes; otherwise an unknown member would strip
    // the device of its present admin.
    const int to = relationIndex(imei, toMemberId);
    if (to < 0)
        return {};
    QList<Push> pushes;
    for (QJsonObject &relation : mRelations) {
        if (relation.value(kStoryTellerImei).toString() != imei)
            continue;
        // The flag is written to each relation of the device, so the old admin loses it in the
        // same pass that the new one gets it. Every guardian of the device is told, not just these
        // two.
        const bool admin = relation.value(kStoryTellerMember).toString() == toMemberId;
        relation.insert(QStringLiteral("isAdmin"), admin);
        pushes.append(pushFor(relation.value(kStoryTellerMember).toString(), QStringLiteral("RX27Approval:") + imei,
                              QStringLiteral("设备管理员已变更")));
    }
    return pushes;
}

// Rings the guardians whose relation is enabled; waiting and refused ones get no push. The world
// stays as it is, and the outcome arrives later through operation 31.
QList<DevServerSecondFamily::Push> DevServerSecondFamily::videoCall(const QString &imei)
{
    QList<Push> pushes;
    for (const QJsonObject &relation : std::as_const(mRelations)) {
        if (relation.value(kStoryTellerImei).toString() == imei && relation.value(QStringLiteral("relationshipEnable")).toInt() == 1)
            pushes.append(pushFor(relation.value(kStoryTellerMember).toString(), QStringLiteral("RX27Video:") + imei,
                                  QStringLiteral("设备正在呼叫您")));
    }
    return pushes;
}

QList<DevServerSecondFamily::Push> DevServerSecondFamily::takeOutbox()
{
    // Hands over the queued pushes and leaves the outbox empty, so a push is not delivered twice.
    return std::exchange(mOutbox, {});
}

QByteArray DevServerSecondFamily::instructionsPage()
{
    // The text is fixed HTML and does not depend on the world; the title is used for the page and
    // again in the band above the card.
    const QString steps = QStringLiteral(
        "<p><b>绑定</b>:在首页添加设备,扫描设备上的二维码或手动输入15位IMEI号码,填写监护关系与您的电话后提交。"
        "设备已有管理员时,需等待管理员审核。</p>"
        "<p><b>互动聊天与视频控制</b>:与孩子视频通话,或远程查看设备画面。</p>"
        "<p><b>联系人</b>:查看和管理设备的监护人与联系人,管理员可审核绑定请求、转让管理员。</p>"
        "<p><b>防沉迷设置、好习惯、计划任务</b>:安排孩子的使用时段、习惯提醒与计划。</p>"
        "<p><b>消息记录与使用记录</b>:查看设备的消息和每天的使用情况。</p>");
    return DevServerPageStyle::page(QStringLiteral("使用说明"),
                                    DevServerPageStyle::band(QStringLiteral("使用说明"), QStringLiteral("VYX"))
                                        + DevServerPageStyle::card(steps));
}
