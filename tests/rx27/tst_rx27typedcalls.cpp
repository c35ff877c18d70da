/*
 * Checks the operations of the service from both ends: how ids travel from a device record into a
 * request, and how a reply body becomes a result or a named fault. The id and record tests work on
 * values alone. The sender test calls the shared facade or opens a screen, waits for the request
 * and then looks at what the service received and did. The reply tests need no sender: statusOf()
 * runs a typed call on a forced body and returns its final status. init() gives each test a
 * logged-in phone window and an empty list of received requests.
 */
#include "QZTest.h"
#include "QZ_Clock.h"
#include "QZ_RX27AntiAddictionOps.h"
#include "QZ_RX27DayRecordViewController.h"
#include "QZ_RX27Device.h"
#include "QZ_RX27DeviceOps.h"
#include "QZ_RX27HabitOps.h"
#include "QZ_RX27Id.h"
#include "QZ_RX27MessageOps.h"
#include "QZ_RX27OperateLogViewController.h"
#include "QZ_RX27PlanOps.h"
#include "QZ_RX27RelationOps.h"
#include "QZ_RX27Screens.h"
#include "QZ_RX27UsageOps.h"
#include "RX27PhoneWindow.h"
#include "RX27ServiceWorld.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace {
// The device the guardian administers; its record holds the guardian's relation id.
const QString kTypedCallsDevice = QStringLiteral("868000000000017");
// The text a user sees when a call fails, whatever fault the log names.
const QString kFailed = QStringLiteral("网络请求失败");

// Runs a call of the operation on a forced reply body, as a screen would send it.
template <typename Op>
QZ_HttpJob::Status statusOf(const QByteArray &body)
{
    // A default Info is enough, since the forced body settles the result. With Screen feedback a
    // failed call also shows its toast, which resultsAreReadInTheirShape() checks.
    QZ_RX27Call<Op> call(typename Op::Info{}, QZ_RX27Request::Feedback::Screen);
    call.forceResult(body);
    // A call that does not end is reported as Pending, a code that no row expects, so the test
    // fails on the comparison.
    if (!RX27ServiceWorld::run(call))
        return {QZ_HttpJob::StatusCode::Pending, QStringLiteral("the call did not end")};
    return call.status();
}

// Turns the operation number of a data row into the type the template needs. An operation needs a
// case here before it can have rows; the default gives Pending, which fails the row.
QZ_HttpJob::Status statusOf(int opt, const QByteArray &body)
{
    switch (QZ_RX27Operation(opt)) {
    case QZ_RX27Operation::Bind: return statusOf<QZ_RX27Bind>(body);
    case QZ_RX27Operation::ListBinds: return statusOf<QZ_RX27ListBinds>(body);
    case QZ_RX27Operation::QueryRelations: return statusOf<QZ_RX27QueryRelations>(body);
    case QZ_RX27Operation::QueryMessages: return statusOf<QZ_RX27QueryMessages>(body);
    case QZ_RX27Operation::QueryAntiAddiction: return statusOf<QZ_RX27QueryAntiAddiction>(body);
    case QZ_RX27Operation::QueryHabits: return statusOf<QZ_RX27QueryHabits>(body);
    case QZ_RX27Operation::AddCustomHabit: return statusOf<QZ_RX27AddCustomHabit>(body);
    case QZ_RX27Operation::QueryWeekUsage: return statusOf<QZ_RX27QueryWeekUsage>(body);
    case QZ_RX27Operation::QueryDayRecords: return statusOf<QZ_RX27QueryDayRecords>(body);
    case QZ_RX27Operation::QueryPlans: return statusOf<QZ_RX27QueryPlans>(body);
    default: return {QZ_HttpJob::StatusCode::Pending, QStringLiteral("operation %1 has no result").arg(opt)};
    }
}
} // namespace

// The second family's operations as typed calls: the ids they copy from a device record go out
// with the type the record holds (through the senders, against the simulated service, which takes
// either as the service does), and each result is read in the operation's shape: a key left out
// reads as the operation says, and anything else is a malformed reply that names its fault.
class TstRX27TypedCalls : public QObject {
    Q_OBJECT

    RX27ServiceWorld world;
    RX27PhoneWindow phone;

    // The shared facade object, not owned by the test; init() gives it the current root controller
    // each time.
    QZ_RX27GlobalData *family() { return QZ_RX27GlobalData::shareRX27Data(); }

    // Waits for the family's request in flight; false when there is none or it did not end.
    bool waitForFamily()
    {
        // The running request is found as a child of the facade, because the senders are called
        // without keeping a job. findChild() returns one match, so this suits tests that have a
        // single request in flight.
        auto *job = family()->findChild<QZ_RX27Request *>();
        if (!job)
            return false;
        QSignalSpy done(job, &QZ_HttpJob::finished);
        const bool ended = done.wait(10000);
        RX27PhoneWindow::settle();
        return ended;
    }

    QList<DevServerSecondFamily::Received> receivedOf(int opt) const
    {
        QList<DevServerSecondFamily::Received> found;
        for (const auto &in : world.service.received())
            if (in.opt == opt)
                found << in;
        return found;
    }

private slots:
    void initTestCase() { QVERIFY(world.start()); }
    void init()
    {
        world.setUp();
        RX27ServiceWorld::logInAfterTheFacadeStarts();
        QZ_RX27Screens::registerScreens();
        phone.open();
        family()->setAppRootController(phone.base);
        // Requests sent while logging in and opening the phone are dropped here, because the
        // sender test expects exactly one request of its operation.
        world.service.clearReceived();
    }
    void cleanup()
    {
        phone.close();
        world.tearDown();
        // The day record case fixes the clock at 21:00; the reset keeps that time from reaching
        // the next test.
        QZ_Clock::reset();
    }

    // An id taken into a record held as variants (the device list's) goes back as it came.
    void anIdGoesBackAsItCame_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonValue>("sent");
        QTest::newRow("a number") << QJsonValue(5001) << true << "5001" << QJsonValue(5001);
        QTest::newRow("its digits") << QJsonValue("5001") << true << "5001" << QJsonValue("5001");
        // This is 2^53 + 1. A double would round it to 9007199254740992, so the id has to stay a
        // 64-bit integer from the record to the request.
        QTest::newRow("a number past a double's precision")
            << QJsonValue(qint64(9007199254740993)) << true << "9007199254740993" << QJsonValue(qint64(9007199254740993));
        QTest::newRow("a text that is no number") << QJsonValue("u5001") << true << "u5001" << QJsonValue("u5001");
        QTest::newRow("an empty text: none, sent empty") << QJsonValue("") << false << "" << QJsonValue("");
        // A value that is neither a number nor a text counts as no id. It is not sent back as it
        // came but as an empty text.
        QTest::newRow("a boolean: none, sent empty") << QJsonValue(true) << false << "" << QJsonValue("");
        // An undefined value is not stored in a QJsonObject, so the record has no such key and the
        // lookup below gives an invalid variant.
        QTest::newRow("missing: none, sent empty") << QJsonValue(QJsonValue::Undefined) << false << "" << QJsonValue("");
    }
    void anIdGoesBackAsItCame()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, present);
        QFETCH(QString, text);
        QFETCH(QJsonValue, sent);
        // Takes the id through a variant map and later compares it with the id read straight from
        // JSON, so both ways in have to agree.
        const QVariantMap record = QJsonObject{{"relationshipId", value}}.toVariantMap();
        const QZ_RX27Id id = QZ_RX27Id::fromVariant(record.value("relationshipId"));
        QCOMPARE(id.isPresent(), present);
        QCOMPARE(id.text(), text);
        QCOMPARE(id.toJson(), sent);
        QCOMPARE(id, QZ_RX27Id::fromJson(value));
        // A number and its digits are one id.
        if (value.isDouble())
            QCOMPARE(id, QZ_RX27Id::fromJson(QJsonValue(text)));
    }

    // A device record is read for what its values can mean: a number or its digits alike, and
    // a value that means nothing as what its key is without it.
    void aDeviceRecordIsReadForWhatItsValuesMean_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("imei");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<int>("enable"); // -1: none
        // Without a record the type falls back to 1, while approval stays without a value. That
        // keeps "not given" apart from an approval of 0, which the row with digits covers.
        QTest::newRow("nothing: an application user, no administrator")
            << QVariantMap() << "" << 1 << false << -1;
        QTest::newRow("an IMEI as a number") << QVariantMap{{"imei", qint64(868000000000017)}} << "868000000000017" << 1 << false << -1;
        QTest::newRow("a type as digits, approval as a number")
            << QVariantMap{{"relationshipType", "2"}, {"relationshipEnable", 0}} << "" << 2 << false << 0;
        QTest::newRow("a type that is no number") << QVariantMap{{"relationshipType", "x"}} << "" << 1 << false << -1;
        QTest::newRow("administrator as a boolean") << QVariantMap{{"isAdmin", true}} << "" << 1 << true << -1;
        QTest::newRow("administrator as 1, approval as digits")
            << QVariantMap{{"isAdmin", 1}, {"relationshipEnable", "1"}} << "" << 1 << true << 1;
        // The text is not empty, yet it has to read as the number 0 and so as no administrator.
        QTest::newRow("administrator as the text 0") << QVariantMap{{"isAdmin", "0"}} << "" << 1 << false << -1;
    }
    void aDeviceRecordIsReadForWhatItsValuesMean()
    {
        QFETCH(QVariantMap, record);
        QFETCH(QString, imei);
        QFETCH(int, type);
        QFETCH(bool, admin);
        QFETCH(int, enable);
        const QZ_RX27Device device = QZ_RX27Device::fromRecord(record);
        QCOMPARE(device.imei, imei);
        QCOMPARE(device.relationshipType, type);
        QCOMPARE(device.isAdmin, admin);
        // -1 in the data table stands for an empty optional, since a plain int column cannot hold
        // one.
        QCOMPARE(device.relationshipEnable, enable < 0 ? std::nullopt : std::optional<qint64>(enable));
    }

    // The relation id of a device record goes out as the record holds it, a number or its digits,
    // and the service takes it as the guardian's relation either way.
    void idsGoOutAsTheDeviceRecordHoldsThem_data()
    {
        QTest::addColumn<int>("opt");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("asNumber");
        // Five operations with both kinds of id make ten rows. Operations 22 and 23 carry the same
        // relation id under the key "opratorId", which has to keep this spelling to match the
        // request.
        const QList<QPair<int, QString>> senders{
            {4, "relationshipId"}, {7, "relationshipId"}, {31, "relationshipId"}, {22, "opratorId"}, {23, "opratorId"}};
        for (const auto &[opt, key] : senders) {
            for (const bool number : {true, false}) {
                QTest::newRow(qPrintable(QStringLiteral("op %1: \"%2\" as %3").arg(opt).arg(key, number ? "a number" : "digits")))
                    << opt << key << number;
            }
        }
    }
    void idsGoOutAsTheDeviceRecordHoldsThem()
    {
        QFETCH(int, opt);
        QFETCH(QString, key);
        QFETCH(bool, asNumber);
        QVariantMap device = RX27PhoneWindow::deviceRecord(world, kTypedCallsDevice);
        const QString digits = device.value("relationshipId").toString();
        // An empty id would turn into 0 as a number and the row would test nothing useful.
        QVERIFY(!digits.isEmpty());
        device.insert("relationshipId", asNumber ? QVariant(digits.toLongLong()) : QVariant(digits));
        const QJsonValue expected = asNumber ? QJsonValue(digits.toLongLong()) : QJsonValue(digits);
        // Starts each operation through the code that sends it. Where the service keeps a visible
        // effect, such as the password or the call result, that is checked too, as it shows that
        // the id was accepted.
        switch (opt) {
        case 4:
            family()->prepareForChatWithChatType(device, 1);
            QVERIFY(waitForFamily());
            // Agreed: the pending device is let go and the call is placed.
            QVERIFY(!family()->hasRequestChatDevice());
            break;
        case 7:
            family()->httpCallSetChatMonitorPasswordWithPassword(device, QStringLiteral("lele2026"));
            QVERIFY(waitForFamily());
            QCOMPARE(world.service.chatPasswordOf(kTypedCallsDevice), QStringLiteral("lele2026"));
            break;
        case 31:
            // The result is reported with a chat id and no device, so the device is added to the
            // facade first. The entry recorded by the service then has to name its IMEI.
            family()->addOneNewRX27(device);
            family()->httpRequestUploadVideoResultWithChatId(1, device.value("chatId").toString());
            QVERIFY(waitForFamily());
            QCOMPARE(world.service.callResults(), QStringList{kTypedCallsDevice + " 1 1"});
            break;
        case 22: {
            auto *week = phone.push<QZ_RX27OperateLogViewController>("QZ_RX27OperateLogViewController", device);
            QVERIFY(week);
            // The week's query has to be over when push() returns, so there is no job to wait for
            // here, unlike in the day record case.
            QVERIFY(!week->mHttpHandler());
            break;
        }
        case 23: {
            // Evening: the day's uses are over, so the day has records to show.
            QZ_Clock::setFixedNow(QDateTime(QZ_Clock::now().date(), QTime(21, 0)));
            auto *day = new QZ_RX27DayRecordViewController;
            // Set before the push, so the screen already has its device when it appears and asks
            // for the records.
            day->setMDeviceInfo(device);
            phone.base->pushViewController(day);
            RX27PhoneWindow::settle();
            QVERIFY(RX27PhoneWindow::waitForSlot(day));
            QVERIFY(!day->mRecordArr().isEmpty());
            break;
        }
        }
        const QList<DevServerSecondFamily::Received> sent = receivedOf(opt);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().problem, QString());
        // QJsonValue keeps numbers and texts apart, so 5001 and "5001" differ here and the type is
        // checked along with the value.
        QCOMPARE(sent.first().info.value(key), expected);
        QVERIFY(QZTestWorld::notifier().textsOfKind("toast").isEmpty());
    }

    // A result key left out reads as the operation says (no device, no list, an empty set, no
    // id); one of another shape ends the call as malformed, its fault named, and the screen that
    // sent it tells the failure.
    void resultsAreReadInTheirShape_data()
    {
        QTest::addColumn<int>("opt");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("problem"); // empty: read
        // A row without a problem expects the body to be read; one with a problem expects exactly
        // that fault.
        const auto row = [](const char *name, int opt, const char *body, const char *problem = "") {
            QTest::newRow(name) << opt << QByteArray(body) << QString::fromUtf8(problem);
        };
        row("bind: no relation", 1, R"({"error":0})");
        row("bind: a relation that is a list", 1, R"({"error":0,"relation":[]})", R"("relation" is a list, not a record)");
        row("devices: no list", 2, R"({"error":0,"msg":"ok"})");
        row("devices: a list that is a record", 2, R"({"error":0,"list":{"imei":"868000000000017"}})",
            R"("list" is a record, not a list)");
        // Positions count from 0, so the second entry is list[1]. One entry of the wrong shape
        // fails the whole reply, although the first is fine.
        row("devices: a device that is a number", 2, R"({"error":0,"list":[{"imei":"868000000000017"},7]})",
            R"("list[1]" is a number, not a record)");
        row("relations: no list", 3, R"({"error":0})");
        // The shape asks that entries are records. Odd values inside them, or an empty record, do
        // not fail the reply.
        row("relations: entries of odd values", 3, R"({"error":0,"list":[{"relationshipId":true,"relationshipType":"x"},{}]})");
        row("relations: a list that is a text", 3, R"({"error":0,"list":"none"})", R"("list" is a text, not a list)");
        // The error code may also come as the text "0" and still means success.
        row("messages: no list", 10, R"({"error":"0"})");
        row("messages: a message that is null", 10, R"({"error":0,"list":[null]})", R"("list[0]" is null, not a record)");
        row("anti-addiction: no data", 12, R"({"error":0})");
        row("anti-addiction: no set", 12, R"({"error":0,"data":{}})");
        row("anti-addiction: data that is a list", 12, R"({"error":0,"data":[]})", R"("data" is a list, not a record)");
        row("anti-addiction: a set that is a text", 12, R"({"error":0,"data":{"antiAddictionSet":"off"}})",
            R"("data.antiAddictionSet" is a text, not a record)");
        row("habits: a category without habits", 16, R"({"error":0,"data":[{"id":9,"title":3,"type":"1"}]})");
        // The fault gives the full path. The first category lacks its list, which is allowed; the
        // second holds a text there, hence data[1].detailList.
        row("habits: habits that are a text", 16, R"({"error":0,"data":[{"id":9},{"id":10,"detailList":"none"}]})",
            R"("data[1].detailList" is a text, not a list)");
        row("habits: a habit that is a boolean", 16, R"({"error":0,"data":[{"id":9,"detailList":[{"id":1},false]}]})",
            R"("data[0].detailList[1]" is a boolean, not a record)");
        row("new habit: no id", 17, R"({"error":0})");
        // A null id reads like a missing one, whereas a null entry in the list of messages is a
        // fault.
        row("new habit: a null id", 17, R"({"error":0,"id":null})");
        row("new habit: an id that is a record", 17, R"({"error":0,"id":{"value":9001}})",
            R"("id" is a record, not a number or a text)");
        row("week: no data", 22, R"({"error":0})");
        row("week: data that is a record", 22, R"({"error":0,"data":{"createDate":"2026-12-15","total":30}})",
            R"("data" is a record, not a list)");
        row("day: no data", 23, R"({"error":0})");
        row("day: a use that is a text", 23, R"({"error":0,"data":[{"startTime":1},"听故事"]})", R"("data[1]" is a text, not a record)");
        row("plans: no data", 32, R"({"error":0})");
        row("plans: a plan that is a text", 32, R"({"error":0,"data":[{"id":1},"not a plan"]})",
            R"("data[1]" is a text, not a record)");
    }
    void resultsAreReadInTheirShape()
    {
        QFETCH(int, opt);
        QFETCH(QByteArray, body);
        QFETCH(QString, problem);
        if (!problem.isEmpty()) {
            // Announced before the call runs, or the warning would not be matched. The problem is
            // escaped because its brackets and dots have a meaning in a pattern, and the closing $
            // rejects a longer text.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("failed: reply of operation %1: ").arg(opt)
                                                                  + QRegularExpression::escape(problem) + "$"));
        }
        const QZ_HttpJob::Status status = statusOf(opt, body);
        if (problem.isEmpty()) {
            QCOMPARE(status.code, QZ_HttpJob::StatusCode::Success);
            // A reply that was read leaves the user undisturbed, even when its keys were missing.
            QVERIFY(QZTestWorld::notifier().shown().isEmpty());
            return;
        }
        QCOMPARE(status.code, QZ_HttpJob::StatusCode::MalformedReply);
        QCOMPARE(status.message, QStringLiteral("reply of operation %1: %2").arg(QString::number(opt), problem));
        // The detail goes to the status and the log; the user gets the general failure text, once.
        QCOMPARE(QZTestWorld::notifier().textsOfKind("toast"), QStringList{kFailed});
    }
};

QZ_TEST_REGISTER(TstRX27TypedCalls)
#include "tst_rx27typedcalls.moc"
