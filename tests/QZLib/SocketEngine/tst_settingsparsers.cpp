/*
 * Feeds raw '&'-separated command texts to the registered parsers and checks the resulting
 * notifications, alerts and per-watch settings. init() rebuilds the state before each test row:
 * one known watch, a fixed clock, a freshly filled parser table and a new fixture. parse() then
 * picks a parser by the first part of the text and hands it the whole text. Results are read from
 * three places: the fixture's posted and sent lists, the recording notifier, and the caches behind
 * QZ_GlobalData and QZ_SocketSetTracker. Table-driven tests cover the wire formats; the single
 * tests below them cover state that spans several messages.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketFeeAlertNet.h"
#include "QZ_SocketInSurancePolicy.h"
#include "QZ_SocketSetTracker.h"
#include "SettingsCommandFixture.h"

namespace {
// This imei stands in for {imei} in the payloads and is also the watch that init() saves, so a
// parser can find its name and its settings.
const QString kParsedWatch = QString::fromLatin1(SettingsCommandFixture::kImei);
// This is the text for selType 1 and the next one is for selType 0. For a known watch the tests
// expect its name in straight double quotes directly in front.
const QString kDataNotice = QStringLiteral("有流量查询信息,请到'更多-话费查询'中查看");
const QString kBalanceNotice = QStringLiteral("有余额查询信息,请到'更多-话费查询'中查看");
} // namespace

// Each reply and push word through its registered parser: what is posted as "QZ_SocketReadData"
// (cmd, id, where the status sits, the para keys), what is shown, and what lands in the caches.
class TstSettingsParsers : public QObject {
    Q_OBJECT

    QZ_SocketCommandTable table;
    // The reference is bound once, when the test object is built, so QZTestWorld::reset() has to
    // keep the same notifier object in place.
    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();
    // Made anew for each row, so the posted and sent lists that the tests index from 0 belong to
    // the current row.
    std::unique_ptr<SettingsCommandFixture> fixture;

    // The payload is taken by value because the placeholder is replaced in it. A text without '&',
    // such as "P_AA", is its own command word. The parser receives the complete text, word
    // included, so its field 0 is the word.
    void parse(QString payload)
    {
        payload.replace("{imei}", kParsedWatch);
        const QString word = payload.section('&', 0, 0);
        const auto parser = table.parser(word);
        // A word without a parser fails here instead of calling an empty function. The macro
        // returns from parse() alone, so the calling test still runs its next statements.
        QVERIFY2(parser, qPrintable(word));
        parser(payload);
    }

    // Returns the alert texts alone; other kinds of notice the notifier may hold do not count
    // towards the expected lists.
    QStringList alerts() const
    {
        return notifier.textsOfKind("alert");
    }

    // A cached setting is a map with its content under "value". If the key was not cached, the
    // result is an invalid QVariant, which cacheEffects() takes to mean that nothing was stored.
    QVariant setting(const QString &key) const
    {
        return QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(kParsedWatch, key).value("value");
    }

private slots:
    // QtTest calls this before each data row as well as before each plain test, so no row may
    // count on what an earlier one cached.
    void init()
    {
        QZTestWorld::reset();
        // The name is what the fee notices quote. An imei outside this list, such as the one
        // ending in 099, gets a notice without a name.
        QZ_GlobalData::shareQZData()->saveNewDeviceArray({QVariantMap{{"imei", kParsedWatch}, {"wearName", "小明"}}});
        // With the clock held still, the stored game date can be compared for equality with
        // QZ_Clock::now().
        SettingsCommandFixture::fixClock();
        // The table is a member and outlives the row, so it is emptied before the parsers are
        // registered again.
        table.clear();
        QZ_SocketCommandRegistry::registerAll(table);
        fixture = std::make_unique<SettingsCommandFixture>();
    }

    void cleanup()
    {
        // Ends the old fixture before the next init(). Without this, the assignment there would
        // build the new fixture while the old one still existed.
        fixture.reset();
    }

    // In the expected JSON, "[]" means that no notification was posted, while "[{}]" means one
    // notification with an empty userInfo. Each row lists the complete para, so an extra key fails
    // as surely as a missing one.
    void postsAndAlerts_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("posted"); // JSON array of the userInfos posted, in order
        QTest::addColumn<QStringList>("shown"); // alert messages

        // Immediate watch commands
        QTest::newRow("ACM success with four fields: empty imei") << "ACM&0&8009&{imei}"
            << R"([{"cmd":"ACM","id":8009,"para":{"status":"0","imei":""}}])" << QStringList{};
        // Counted from 0 the fields are ACM, 0, 8009, the imei and x. The imei is taken when
        // something follows it; the four-field row above posts an empty one.
        QTest::newRow("ACM success with five fields: field 3 is the imei") << "ACM&0&8009&{imei}&x"
            << R"([{"cmd":"ACM","id":8009,"para":{"status":"0","imei":"{imei}"}}])" << QStringList{};
        // On failure field 3 is the message, so para carries msg in place of imei.
        QTest::newRow("ACM failure for 8010 alerts") << "ACM&1&8010&设置失败"
            << R"([{"cmd":"ACM","id":8010,"para":{"status":"1","msg":"设置失败"}}])" << QStringList{"设置失败"};
        QTest::newRow("ACM offline for 8009 alerts") << "ACM&2&8009&该手表不在线"
            << R"([{"cmd":"ACM","id":8009,"para":{"status":"2","msg":"该手表不在线"}}])" << QStringList{"该手表不在线"};
        // The message is everything from field 3 on. Taking field 3 alone would cut it at the '&'
        // and lose the second half.
        QTest::newRow("ACM failure message holding &") << "ACM&1&8010&设置失败&请重试"
            << R"([{"cmd":"ACM","id":8010,"para":{"status":"1","msg":"设置失败&请重试"}}])" << QStringList{"设置失败&请重试"};
        // Status 2 alerts for 8009 above but not here: whether a failure is shown depends on the
        // id, while the posted para has the same form.
        QTest::newRow("ACM failure for 8007 is quiet") << "ACM&2&8007&该手表不在线"
            << R"([{"cmd":"ACM","id":8007,"para":{"status":"2","msg":"该手表不在线"}}])" << QStringList{};
        QTest::newRow("ACM failure for 8014 is quiet but published") << "ACM&1&8014&设置失败"
            << R"([{"cmd":"ACM","id":8014,"para":{"status":"1","msg":"设置失败"}}])" << QStringList{};
        QTest::newRow("ACM for 8015 is neither shown nor published") << "ACM&1&8015&设置失败" << "[]" << QStringList{};
        // With no third field to read, the id falls back to 8006, and the missing imei is posted
        // as empty text.
        QTest::newRow("ACM without id field is 8006") << "ACM&0" << R"([{"cmd":"ACM","id":8006,"para":{"status":"0","imei":""}}])"
                                                      << QStringList{};
        // An empty status ends the parsing, even though a valid id follows it.
        QTest::newRow("ACM with an empty status") << "ACM&&8009&x" << "[]" << QStringList{};

        // Tariff, ring, connect mode, SMS location, auto answer
        QTest::newRow("R_Q_TARIFFS success") << "R_Q_TARIFFS&0&e&ok" << R"([{"cmd":"R_Q_TARIFFS","id":8069,"para":{"status":"0"}}])"
                                             << QStringList{};
        // The status is passed on as sent, here 5, and a value other than 0 makes the fourth part
        // both the posted msg and the alert.
        QTest::newRow("R_Q_TARIFFS failure") << "R_Q_TARIFFS&5&e&余额不足" << R"([{"cmd":"R_Q_TARIFFS","id":8069,"para":{"status":"5","msg":"余额不足"}}])"
                                             << QStringList{"余额不足"};
        // Commands differ on an empty status: this one stays silent, while R_S_RING_MODE below
        // still posts, with an empty para.
        QTest::newRow("R_Q_TARIFFS empty status posts nothing") << "R_Q_TARIFFS&&e" << "[]" << QStringList{};
        // The trailing '&' makes an empty fifth part. It must not turn into an empty successMsg
        // key, so para holds the status alone.
        QTest::newRow("R_S_RING_MODE empty fifth part") << "R_S_RING_MODE&0&e&m&" << R"([{"cmd":"R_S_RING_MODE","id":8071,"para":{"status":"0"}}])"
                                                        << QStringList{};
        // On success the text comes from the fifth part and the fourth, m, is passed over. On
        // failure, as in the R_S_SMS_LOC row, the fourth part is the message.
        QTest::newRow("R_S_RING_MODE success message") << "R_S_RING_MODE&0&e&m&已设置"
            << R"([{"cmd":"R_S_RING_MODE","id":8071,"para":{"status":"0","successMsg":"已设置"}}])" << QStringList{};
        QTest::newRow("R_S_RING_MODE empty status posts empty para") << "R_S_RING_MODE&&e" << R"([{"cmd":"R_S_RING_MODE","id":8071,"para":{}}])"
                                                                     << QStringList{};
        QTest::newRow("R_S_CONNECT_MODE") << "R_S_CONNECT_MODE&0&e&m&ok" << R"([{"cmd":"R_S_CONNECT_MODE","id":8073,"para":{"status":"0","successMsg":"ok"}}])"
                                          << QStringList{};
        QTest::newRow("R_S_SMS_LOC failure") << "R_S_SMS_LOC&1&e&失败" << R"([{"cmd":"R_S_SMS_LOC","id":8075,"para":{"status":"1","msg":"失败"}}])"
                                             << QStringList{"失败"};
        QTest::newRow("R_S_AUTO_ANSWER failure") << "R_S_AUTO_ANSWER&1&e&失败" << R"([{"cmd":"R_S_AUTO_ANSWER","id":8078,"para":{"status":"1","msg":"失败"}}])"
                                                 << QStringList{"失败"};
        // The text splits into the word and an empty status, which is enough for a notification
        // with an empty para.
        QTest::newRow("R_S_AUTO_ANSWER empty status") << "R_S_AUTO_ANSWER&" << R"([{"cmd":"R_S_AUTO_ANSWER","id":8078,"para":{}}])" << QStringList{};
        // The para is empty although the push carries a mode: listeners learn that something
        // changed, and the value itself is found in the cache, as cacheEffects_data() shows.
        QTest::newRow("P_RI") << R"(P_RI&[{"imei":"{imei}","ringing":"2"}])" << R"([{"cmd":"P_RI","id":8071,"para":{}}])" << QStringList{};
        // A null mode is still announced, but the matching cache row expects nothing to be stored.
        QTest::newRow("P_CM") << R"(P_CM&[{"imei":"{imei}","connect_mode":null}])" << R"([{"cmd":"P_CM","id":8074,"para":{}}])" << QStringList{};
        // The push borrows the reply's cmd, so the id tells them apart: 8076 here, 8075 for
        // R_S_SMS_LOC itself.
        QTest::newRow("P_SMS_LOC as R_S_SMS_LOC 8076") << R"(P_SMS_LOC&[{"imei":"{imei}","sms_location":"1"}])"
            << R"([{"cmd":"R_S_SMS_LOC","id":8076,"para":{"status":"0"}}])" << QStringList{};
        QTest::newRow("P_AA") << R"(P_AA&[{"imei":"{imei}","auto_time":5}])" << R"([{"cmd":"P_AA","id":8079,"para":{"status":"0"}}])"
                              << QStringList{};
        QTest::newRow("P_AA without JSON posts nothing") << "P_AA" << "[]" << QStringList{};
        // The JSON object becomes para unchanged, and selType 1 selects the data-volume text.
        QTest::newRow("P_TARIFFS data volume names the watch") << R"(P_TARIFFS&{"imei":"{imei}","selType":1,"result":"剩余1G","currentTime":"20260305"})"
            << R"([{"cmd":"P_TARIFFS","id":8069,"para":{"imei":"{imei}","selType":1,"result":"剩余1G","currentTime":"20260305"}}])"
            << QStringList{"\"小明\"" + kDataNotice};
        // The imei is not in the saved device list, so the balance notice appears without a quoted
        // name. The absent currentTime is not filled in.
        QTest::newRow("P_TARIFFS balance of an unknown watch") << R"(P_TARIFFS&{"imei":"860000000000099","selType":0,"result":"10元"})"
            << R"([{"cmd":"P_TARIFFS","id":8069,"para":{"imei":"860000000000099","selType":0,"result":"10元"}}])" << QStringList{kBalanceNotice};
        // An empty imei suppresses the alert but not the notification.
        QTest::newRow("P_TARIFFS without imei is quiet") << R"(P_TARIFFS&{"imei":"","selType":0})"
            << R"([{"cmd":"P_TARIFFS","id":8069,"para":{"imei":"","selType":0}}])" << QStringList{};

        // Silent periods, forbid ranges, alarms: no id
        QTest::newRow("P_MUTE_RANGE as R_Q_MUTE_RANGE") << R"(P_MUTE_RANGE&[{"imei":"{imei}","mrs":[{"no":1,"enabled":1,"range":"08001600"}]}])"
            << R"([{"cmd":"R_Q_MUTE_RANGE","para":{"status":"0","imei":"{imei}","mrs":[{"muteBg":"0800","muteEd":"1600","index":"0","enabled":1}]}}])"
            << QStringList{};
        // A push with no body counts as a success without a record, so para has the status but
        // neither imei nor mrs.
        QTest::newRow("P_MUTE_RANGE without JSON") << "P_MUTE_RANGE" << R"([{"cmd":"R_Q_MUTE_RANGE","para":{"status":"0"}}])" << QStringList{};
        // The bare word still posts one notification, which has neither cmd nor para. A listener
        // must cope with an empty userInfo.
        QTest::newRow("R_Q_MUTE_RANGE alone posts an empty userInfo") << "R_Q_MUTE_RANGE" << "[{}]" << QStringList{};
        // An eight-digit range is split in two, as in "08001600" to "0800" and "1600" above. Four
        // digits are too short, so muteBg and muteEd are left out. The index is no minus 1, as
        // text: no 1 gives "0" and no 0 gives "-1".
        QTest::newRow("R_Q_MUTE_RANGE short range and no 0") << R"(R_Q_MUTE_RANGE&0&e&[{"imei":"{imei}","mrs":[{"no":0,"enabled":0,"range":"0800"}]}])"
            << R"([{"cmd":"R_Q_MUTE_RANGE","para":{"status":"0","imei":"{imei}","mrs":[{"index":"-1","enabled":0}]}}])" << QStringList{};
        // The failure text is alerted but does not enter para, unlike the commands that carry an
        // id and post it as msg.
        QTest::newRow("R_Q_MUTE_RANGE failure") << "R_Q_MUTE_RANGE&1&e&失败" << R"([{"cmd":"R_Q_MUTE_RANGE","para":{"status":"1"}}])"
                                                << QStringList{"失败"};
        QTest::newRow("R_S_MUTE_RANGE four parts") << "R_S_MUTE_RANGE&0&e&m" << R"([{"cmd":"R_S_MUTE_RANGE","para":{"status":"0"}}])" << QStringList{};
        QTest::newRow("R_S_MUTE_RANGE success message") << "R_S_MUTE_RANGE&0&e&m&好" << R"([{"cmd":"R_S_MUTE_RANGE","para":{"status":"0","successMsg":"好"}}])"
                                                        << QStringList{};
        // Here content is the first record of the array, as an object, with its ranges left as
        // sent. The silent periods above are renamed and split instead.
        QTest::newRow("R_Q_FORBID_RANGE") << R"(R_Q_FORBID_RANGE&0&e&[{"imei":"{imei}","mrs":[{"no":1,"enabled":1,"range":"08001200","week":"1111100"}]}])"
            << R"([{"cmd":"R_Q_FORBID_RANGE","para":{"status":"0","content":{"imei":"{imei}","mrs":[{"no":1,"enabled":1,"range":"08001200","week":"1111100"}]}}}])"
            << QStringList{};
        // The push has no status of its own, so "0" is supplied. It keeps its own cmd, whereas
        // P_MUTE_RANGE is posted under the reply's name.
        QTest::newRow("P_FORBID_RANGE") << R"(P_FORBID_RANGE&[{"imei":"{imei}","mrs":[]}])"
            << R"([{"cmd":"P_FORBID_RANGE","para":{"status":"0","content":{"imei":"{imei}","mrs":[]}}}])" << QStringList{};
        QTest::newRow("R_S_FORBID_RANGE") << "R_S_FORBID_RANGE&0&e&m&ok" << R"([{"cmd":"R_S_FORBID_RANGE","para":{"status":"0","successMsg":"ok"}}])"
                                          << QStringList{};
        // For alarms content is the whole array, not its first record, so a listener reads a list
        // here and an object for the forbid ranges.
        QTest::newRow("R_Q_ALARM_RING") << R"(R_Q_ALARM_RING&0&e&[{"imei":"{imei}","ars":[{"time":"0630"}]}])"
            << R"([{"cmd":"R_Q_ALARM_RING","para":{"status":"0","content":[{"imei":"{imei}","ars":[{"time":"0630"}]}]}}])" << QStringList{};
        QTest::newRow("R_Q_ALARM_RING failure") << "R_Q_ALARM_RING&1&e&失败" << R"([{"cmd":"R_Q_ALARM_RING","para":{"status":"1"}}])"
                                                << QStringList{"失败"};
        QTest::newRow("P_ALARM_RING") << R"(P_ALARM_RING&[{"imei":"{imei}","ars":[]}])"
            << R"([{"cmd":"P_ALARM_RING","para":{"status":"0","content":[{"imei":"{imei}","ars":[]}]}}])" << QStringList{};
        QTest::newRow("R_S_ALARM_RING") << "R_S_ALARM_RING&0&e&m" << R"([{"cmd":"R_S_ALARM_RING","para":{"status":"0"}}])" << QStringList{};
        // Contrast with R_S_RING_MODE: an empty status posts nothing at all here.
        QTest::newRow("R_S_ALARM_RING empty status") << "R_S_ALARM_RING&&e" << "[]" << QStringList{};

        // Tracker settings
        QTest::newRow("R_RESET_TRACKER failure") << "R_RESET_TRACKER&1&e&失败" << R"([{"cmd":"R_RESET_TRACKER","para":{"status":"1"}}])"
                                                 << QStringList{"失败"};
        // The third part is a token of imei, underscore and three digits. In 101 the first digit
        // is the game, the second the hand and the third the switch: game 1, hand 0, enable true.
        QTest::newRow("R_SET_GAME success reads the token") << "R_SET_GAME&0&{imei}_101&m"
            << R"([{"cmd":"R_SET_GAME","para":{"status":"0","imei":"{imei}","game":1,"hand":0,"enable":true}}])" << QStringList{};
        // Two digits are not enough for the three values, so none of them is posted; the imei
        // before the underscore still is.
        QTest::newRow("R_SET_GAME short token") << "R_SET_GAME&1&{imei}_10&失败"
            << R"([{"cmd":"R_SET_GAME","para":{"status":"1","imei":"{imei}"}}])" << QStringList{"失败"};
        // The third part has no underscore and names no watch, so even a success is dropped: there
        // is no watch to apply it to.
        QTest::newRow("R_SET_GAME success naming no watch") << "R_SET_GAME&0&20260305090708123&m" << "[]" << QStringList{};
        // The push changes the stored game state without a notification;
        // gameStateIsStoredOnlyWhenConfirmed() checks the stored side.
        QTest::newRow("SEND_GAME_STATUS posts nothing") << R"(SEND_GAME_STATUS&{"imei":"{imei}","game":2})" << "[]" << QStringList{};
        QTest::newRow("R_S_DATETIME") << "R_S_DATETIME&0&e&m" << R"([{"cmd":"R_S_DATETIME","id":8046,"para":{"status":"0"}}])" << QStringList{};
        // The message runs from the fourth part to the end, so its own '&' survives in both the
        // para and the alert.
        QTest::newRow("R_S_DATETIME failure message holding &") << "R_S_DATETIME&1&e&时间&日期错误"
            << R"([{"cmd":"R_S_DATETIME","id":8046,"para":{"status":"1","msg":"时间&日期错误"}}])" << QStringList{"时间&日期错误"};
        QTest::newRow("R_S_DATETIME failure") << "R_S_DATETIME&1&e&失败" << R"([{"cmd":"R_S_DATETIME","id":8046,"para":{"status":"1","msg":"失败"}}])"
                                              << QStringList{"失败"};
        // The mode after the underscore is not posted. It goes to the cache as hourTime24, which
        // cacheEffects_data() checks.
        QTest::newRow("R_SET_TIME_MODE") << "R_SET_TIME_MODE&0&{imei}_1&m" << R"([{"cmd":"R_SET_TIME_MODE","id":8099,"para":{"status":"0"}}])"
                                         << QStringList{};
        // The para of this push has no status, so a listener cannot test for "0" here.
        QTest::newRow("P_TM") << R"(P_TM&[{"imei":"{imei}","hourTime24":"1"}])"
                              << R"([{"cmd":"P_TM","id":8099,"para":{"content":[{"imei":"{imei}","hourTime24":"1"}]}}])" << QStringList{};
        QTest::newRow("R_MQ_AUTO_POWER") << R"(R_MQ_AUTO_POWER&0&e&[{"imei":"{imei}","enable":1}])"
            << R"([{"cmd":"R_MQ_AUTO_POWER","id":8113,"para":{"status":"0","content":[{"imei":"{imei}","enable":1}]}}])" << QStringList{};
        // On failure content is plain text, on success it is a list, so the status must be looked
        // at before content is used.
        QTest::newRow("R_MQ_AUTO_POWER failure: body is content and msg") << "R_MQ_AUTO_POWER&1&e&失败"
            << R"([{"cmd":"R_MQ_AUTO_POWER","id":8113,"para":{"status":"1","content":"失败","msg":"失败"}}])" << QStringList{"失败"};
        // The watch's own answer that it has no record: posted, so that its screen may save the defaults.
        QTest::newRow("R_MQ_AUTO_POWER of three parts") << "R_MQ_AUTO_POWER&0&e"
                                                        << R"([{"cmd":"R_MQ_AUTO_POWER","id":8113,"para":{"status":"0","content":[]}}])" << QStringList{};
        // An empty array in the push leaves content out, while the three-part reply above posts it
        // as an empty list.
        QTest::newRow("P_AUTO_POWER empty array") << "P_AUTO_POWER&[]" << R"([{"cmd":"P_AUTO_POWER","id":8113,"para":{"status":"0"}}])"
                                                  << QStringList{};
        QTest::newRow("P_AUTO_POWER without JSON") << "P_AUTO_POWER" << "[]" << QStringList{};
        // The fourth part is parsed as a single JSON object and the fifth is the message. The
        // fifth is read separately, so it does not disturb the JSON.
        QTest::newRow("R_S_AUTO_POWER success message") << R"(R_S_AUTO_POWER&0&e&{"imei":"{imei}"}&已保存)"
            << R"([{"cmd":"R_S_AUTO_POWER","id":8114,"para":{"status":"0","content":{"imei":"{imei}"},"successMsg":"已保存"}}])" << QStringList{};

        // Work mode
        QTest::newRow("R_Q_WORK_MODE") << R"(R_Q_WORK_MODE&0&e&[{"imei":"{imei}","mode":1,"interval":600}])"
            << R"([{"cmd":"R_Q_WORK_MODE","id":8062,"para":{"status":"0","sets":[{"imei":"{imei}","mode":1,"interval":600}]}}])" << QStringList{};
        // Push and reply share cmd and id, but the push has no status in its para. The HV push
        // below does get a status of "0".
        QTest::newRow("P_WORK_MODE as R_Q_WORK_MODE without status") << R"(P_WORK_MODE&[{"imei":"{imei}","mode":1}])"
            << R"([{"cmd":"R_Q_WORK_MODE","id":8062,"para":{"sets":[{"imei":"{imei}","mode":1}]}}])" << QStringList{};
        QTest::newRow("R_Q_WORK_MODE empty status") << "R_Q_WORK_MODE&&e" << R"([{"cmd":"R_Q_WORK_MODE","id":8062,"para":{}}])" << QStringList{};
        QTest::newRow("P_WORK_MODE_HV as R_Q_WORK_MODE_HV with status") << R"(P_WORK_MODE_HV&[{"imei":"{imei}"}])"
            << R"([{"cmd":"R_Q_WORK_MODE_HV","id":8102,"para":{"status":"0","sets":[{"imei":"{imei}"}]}}])" << QStringList{};
        QTest::newRow("R_Q_WORK_MODE_HV failure") << "R_Q_WORK_MODE_HV&1&e&失败"
            << R"([{"cmd":"R_Q_WORK_MODE_HV","id":8102,"para":{"status":"1","msg":"失败"}}])" << QStringList{"失败"};
        // The answer to a change carries one object under set; the answers to a query carry a list
        // under sets.
        QTest::newRow("R_S_WORK_MODE") << R"(R_S_WORK_MODE&0&e&{"mode":1}&已保存)"
            << R"([{"cmd":"R_S_WORK_MODE","id":8061,"para":{"status":"0","set":{"mode":1},"successMsg":"已保存"}}])" << QStringList{};
        // An empty JSON object is kept as an empty set. The third part, a run of digits here, has
        // no influence on the id, which is 8103.
        QTest::newRow("R_S_WORK_MODE_HV") << "R_S_WORK_MODE_HV&0&20260305090708123&{}" << R"([{"cmd":"R_S_WORK_MODE_HV","id":8103,"para":{"status":"0","set":{}}}])"
                                          << QStringList{};
        // With 8104 as the third part the reply is neither posted nor alerted, although it is a
        // failure with a message.
        QTest::newRow("R_S_WORK_MODE_HV to the full-day form is dropped") << "R_S_WORK_MODE_HV&1&8104&失败" << "[]" << QStringList{};

        // Activity and insurance
        QTest::newRow("R_S_ACT_CFG") << "R_S_ACT_CFG&0&e&m" << R"([{"cmd":"R_S_ACT_CFG","para":{"status":"0"}}])" << QStringList{};
        // stepsTarget is renamed to targetSteps, and wearerId is left out of the para.
        QTest::newRow("R_G_ACT_CFG carries the target") << R"(R_G_ACT_CFG&0&e&{"wearerId":5001,"stepsTarget":9000})"
            << R"([{"cmd":"R_G_ACT_CFG","para":{"status":"0","targetSteps":9000}}])" << QStringList{};
        QTest::newRow("R_G_ACT_CFG failure") << "R_G_ACT_CFG&1&e&失败" << R"([{"cmd":"R_G_ACT_CFG","para":{"status":"1"}}])" << QStringList{"失败"};
        // The day 20260304 has no target, so it takes the 9000 of 20260305, while 20260303 keeps
        // its own 8000. Missing steps become 0, each date gains six zeros, and height appears
        // where it was sent. The id 8051 is read from the third part.
        QTest::newRow("R_G_DAILY_ACTIVITY today's target fills older days")
            << R"(R_G_DAILY_ACTIVITY&0&8051&[{"activityDate":"20260303","steps":100,"stepsTarget":8000},{"activityDate":"20260304"},{"activityDate":"20260305","steps":5,"stepsTarget":9000,"height":120}])"
            << R"([{"cmd":"R_G_DAILY_ACTIVITY","id":8051,"para":{"status":"0","activitys":[
                   {"activeDate":"20260303000000","steps":100,"targetSteps":8000},
                   {"activeDate":"20260304000000","steps":0,"targetSteps":9000},
                   {"activeDate":"20260305000000","steps":5,"targetSteps":9000,"height":120}]}}])"
            << QStringList{};
        // "e" is not a numeric id, so 8050 is used. With no target to borrow, the day gets 0.
        QTest::newRow("R_G_DAILY_ACTIVITY without any target") << R"(R_G_DAILY_ACTIVITY&0&e&[{"activityDate":"20260304"}])"
            << R"([{"cmd":"R_G_DAILY_ACTIVITY","id":8050,"para":{"status":"0","activitys":[{"activeDate":"20260304000000","steps":0,"targetSteps":0}]}}])"
            << QStringList{};
        // With no body there is no activitys key, which differs from an empty list.
        QTest::newRow("R_G_DAILY_ACTIVITY of two parts is 8050") << "R_G_DAILY_ACTIVITY&0"
            << R"([{"cmd":"R_G_DAILY_ACTIVITY","id":8050,"para":{"status":"0"}}])" << QStringList{};
        // The three renamed keys differ from the sent ones in letter case alone, so a case slip
        // would go unnoticed without this row. The unlisted key other is dropped, and signature is
        // kept out of para because it travels as the notification's object.
        QTest::newRow("R_CHECK_INSURANCE_INFO renames three keys")
            << R"(R_CHECK_INSURANCE_INFO&0&e&{"canInsure":1,"insuranceCooperation":{"termsUrl":"t","other":"o"},"insurancePolicy":{"imei":"{imei}","phEmail":"a@b.c","insuredIdCardNo":"1","phIdCardNo":"2","signature":"0aff"}})"
            << R"([{"cmd":"R_CHECK_INSURANCE_INFO","id":8066,"para":{"status":"0","canInsure":1,"insuranceCooperation":{"termsUrl":"t"},
                   "insurancePolicy":{"imei":"{imei}","phEMail":"a@b.c","insuredIDCardNo":"1","phIDCardNo":"2"}}}])"
            << QStringList{};
        // Both maps are posted even when absent from the reply, so a reader finds empty maps;
        // canInsure is simply left out.
        QTest::newRow("R_CHECK_INSURANCE_INFO without policy") << R"(R_CHECK_INSURANCE_INFO&0&e&{})"
            << R"([{"cmd":"R_CHECK_INSURANCE_INFO","id":8066,"para":{"status":"0","insuranceCooperation":{},"insurancePolicy":{}}}])" << QStringList{};
        QTest::newRow("R_C_INSURANCE_POLICY failure") << "R_C_INSURANCE_POLICY&1&e&失败"
            << R"([{"cmd":"R_C_INSURANCE_POLICY","id":8064,"para":{"status":"1","msg":"失败"}}])" << QStringList{"失败"};

        // Health: id 0
        QTest::newRow("AM_QS_YN with the settings record") << R"(AM_QS_YN&0&{imei}&&ok&{"imei":"{imei}","sleepEnable":"1"})"
            << R"([{"cmd":"AM_QS_YN","id":0,"para":{"status":"0","msg":"ok","content":{"imei":"{imei}","sleepEnable":"1"}}}])" << QStringList{};
        // The message is the fifth part and the record the sixth. This command keeps msg on
        // success too, where AM_RT_YN below uses successMsg.
        QTest::newRow("AM_QS_YN of five parts has no content") << "AM_QS_YN&0&{imei}&&ok" << R"([{"cmd":"AM_QS_YN","id":0,"para":{"status":"0","msg":"ok"}}])"
                                                               << QStringList{};
        // The failure has an empty message: it is posted as it is, but no blank alert is shown.
        QTest::newRow("AM_QS_YN failure without message is quiet") << "AM_QS_YN&1&{imei}&&" << R"([{"cmd":"AM_QS_YN","id":0,"para":{"status":"1","msg":""}}])"
                                                                   << QStringList{};
        QTest::newRow("AM_SLS_YN names the watch") << "AM_SLS_YN&1&{imei}&&保存失败"
            << R"([{"cmd":"AM_SLS_YN","id":0,"para":{"status":"1","msg":"保存失败","imei":"{imei}"}}])" << QStringList{"保存失败"};
        QTest::newRow("AM_SPS_YN") << "AM_SPS_YN&0&{imei}&&ok" << R"([{"cmd":"AM_SPS_YN","id":0,"para":{"status":"0","msg":"ok","imei":"{imei}"}}])"
                                   << QStringList{};
        // The fourth part, when filled, replaces the status, so E01 is posted and the original 1
        // is not. The next row leaves it empty and keeps status 0.
        QTest::newRow("AM_RT_YN failure: the detail is the status") << "AM_RT_YN&1&{imei}&E01&测量失败"
            << R"([{"cmd":"AM_RT_YN","id":0,"para":{"status":"E01","msg":"测量失败","imei":"{imei}"}}])" << QStringList{"测量失败"};
        QTest::newRow("AM_RT_YN success message") << "AM_RT_YN&0&{imei}&&已发送"
            << R"([{"cmd":"AM_RT_YN","id":0,"para":{"status":"0","successMsg":"已发送","imei":"{imei}"}}])" << QStringList{};
        QTest::newRow("AMQ_RT_YN") << R"(AMQ_RT_YN&0&e&[{"rate":80}])" << R"([{"cmd":"AMQ_RT_YN","id":0,"para":{"status":"0","content":[{"rate":80}]}}])"
                                   << QStringList{};
        // With status 1 the fourth part is taken as message text; with status 0, as in the row
        // above, it is parsed as JSON.
        QTest::newRow("AMQ_SPS_YN sleep history") << R"(AMQ_SPS_YN&1&e&无数据)" << R"([{"cmd":"AMQ_SPS_YN","id":0,"para":{"status":"1","msg":"无数据"}}])"
                                                  << QStringList{"无数据"};
        // The alert is the msg inside the pushed record, and the second part, x, is passed over.
        // This is a success that still shows something.
        QTest::newRow("PM_SLS_YN shows its message") << R"(PM_SLS_YN&x&[{"msg":"该起来活动了"}])"
            << R"([{"cmd":"PM_SLS_YN","id":0,"para":{"status":"0","content":[{"msg":"该起来活动了"}]}}])" << QStringList{"该起来活动了"};
        // The body may be an object as well as an array; content keeps whichever form was sent.
        QTest::newRow("PM_RT_YN") << R"(PM_RT_YN&x&{"heartRate":80})" << R"([{"cmd":"PM_RT_YN","id":0,"para":{"status":"0","content":{"heartRate":80}}}])"
                                  << QStringList{};
        QTest::newRow("PM_RT_YN of two parts posts nothing") << "PM_RT_YN&x" << "[]" << QStringList{};
        // An empty array is still a body and is posted, whereas the two-part push above posts
        // nothing.
        QTest::newRow("PM_SPS_YN") << R"(PM_SPS_YN&x&[])" << R"([{"cmd":"PM_SPS_YN","id":0,"para":{"status":"0","content":[]}}])" << QStringList{};
    }

    // Both lists are compared whole and in order, so a surplus notification or alert fails the row
    // too.
    void postsAndAlerts()
    {
        QFETCH(QString, payload);
        QFETCH(QString, posted);
        QFETCH(QStringList, shown);
        parse(payload);
        // parse() fills the placeholder in the payload alone; the expected text is handed to
        // json() with {imei} still in it.
        QCOMPARE(fixture->postedUserInfos(), SettingsCommandFixture::json(posted).toList());
        QCOMPARE(alerts(), shown);
    }

    // A fee result for the selected watch raises no alert while the fee screen is on top, yet it
    // must still be cached and posted, or that screen would have nothing to show.
    void feeScreenOnTopShowsTheSelectedWatchItself()
    {
        bool feeScreenOnTop = true;
        // The variable is captured by reference, so setting it to false below changes the answer
        // without installing a second check.
        QZ_SocketFeeAlertNet::setFeeScreenOnTopCheck([&] { return feeScreenOnTop; });
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo({{"imei", kParsedWatch}});
        parse(R"(P_TARIFFS&{"imei":"{imei}","selType":0,"result":"10元","currentTime":"t1"})");
        QVERIFY(alerts().isEmpty());
        // The result is filed by watch and selType, 0 being the balance.
        QCOMPARE(QZ_GlobalData::shareQZData()->getDeviceLastChargeContentWithType(kParsedWatch, 0).toMap().value("result"), QVariant("10元"));
        QCOMPARE(fixture->posted.size(), 1);

        feeScreenOnTop = false;
        // The same watch is still selected, so the screen check alone brings the alert back.
        parse(R"(P_TARIFFS&{"imei":"{imei}","selType":0,"result":"9元"})");
        QCOMPARE(alerts(), QStringList{"\"小明\"" + kBalanceNotice});
        // An empty function replaces the check, because the lambda refers to a local variable that
        // ends with this method.
        QZ_SocketFeeAlertNet::setFeeScreenOnTopCheck({});
    }

    void feeNoticeIsLocalised()
    {
        // The language has to be set before the push is parsed, since the notice is worded at that
        // moment.
        QVERIFY(QZ_Localizable::useLanguage("en"));
        parse(R"(P_TARIFFS&{"imei":"{imei}","selType":1})");
        // The quoted name is data and stays as it is; the sentence after it is translated.
        // value(0) gives an empty text if there was no alert, so the comparison fails without
        // reading out of range.
        QCOMPARE(alerts().value(0), QString("\"小明\"A data-volume result has arrived; see 'More - Phone fee query'"));
    }

    // Each row names one cache key to inspect. An invalid expected value differs from 0: several
    // settings use 0 as a real value, so "not stored" needs its own mark.
    void cacheEffects_data()
    {
        QTest::addColumn<QStringList>("payloads");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected"); // invalid: nothing cached

        // Ring mode stays text, while the connect mode in the next row is converted from "1" to
        // the number 1. Code that reads the cache has to know which form it gets.
        QTest::newRow("P_RI keeps the ring mode as sent") << QStringList{R"(P_RI&[{"imei":"{imei}","ringing":"2"}])"} << "ring_mode" << QVariant("2");
        QTest::newRow("P_CM caches the mode as a number") << QStringList{R"(P_CM&[{"imei":"{imei}","connect_mode":"1"}])"} << "connect_mode"
                                                          << QVariant(1);
        // Null must not be read as 0, which would look like a mode sent by the watch.
        QTest::newRow("P_CM with null caches nothing") << QStringList{R"(P_CM&[{"imei":"{imei}","connect_mode":null}])"} << "connect_mode"
                                                       << QVariant();
        QTest::newRow("P_SMS_LOC") << QStringList{R"(P_SMS_LOC&[{"imei":"{imei}","sms_location":"1"}])"} << "smsSwh" << QVariant(1);
        QTest::newRow("P_AA with only auto_time: paTime") << QStringList{R"(P_AA&[{"imei":"{imei}","auto_time":"5"}])"} << "paTime" << QVariant(5);
        // The answer type was not sent, so it is left alone; writing a default would overwrite a
        // setting the push says nothing about.
        QTest::newRow("P_AA with only auto_time: no paType") << QStringList{R"(P_AA&[{"imei":"{imei}","auto_time":"5"}])"} << "paType" << QVariant();
        // The body must be an array of records. A bare object is ignored, even though it has the
        // right keys.
        QTest::newRow("P_AA that is not an array") << QStringList{R"(P_AA&{"imei":"{imei}","auto_type":1})"} << "paType" << QVariant();
        // The 1 after the underscore in the token becomes the cached value. In the next row the
        // same token with status 1 stores nothing.
        QTest::newRow("R_SET_TIME_MODE success") << QStringList{"R_SET_TIME_MODE&0&{imei}_1&m"} << "hourTime24" << QVariant(1);
        QTest::newRow("R_SET_TIME_MODE failure") << QStringList{"R_SET_TIME_MODE&1&{imei}_1&失败"} << "hourTime24" << QVariant();
        QTest::newRow("P_TM as text") << QStringList{R"(P_TM&[{"imei":"{imei}","hourTime24":"0"}])"} << "hourTime24" << QVariant(0);
        QTest::newRow("P_TM as number") << QStringList{R"(P_TM&[{"imei":"{imei}","hourTime24":1}])"} << "hourTime24" << QVariant(1);
        // Text that is no number is skipped. Storing 0 would be wrong here, because 0 is a valid
        // mode, as the "P_TM as text" row shows.
        QTest::newRow("P_TM that is neither") << QStringList{R"(P_TM&[{"imei":"{imei}","hourTime24":"on"}])"} << "hourTime24" << QVariant();
        // 120 s is 2 minutes, which is raised to the floor of 3. The cache holds minutes although
        // the message holds seconds.
        QTest::newRow("work mode 120 s is 3 minutes") << QStringList{R"(R_Q_WORK_MODE&0&e&[{"imei":"{imei}","mode":1,"interval":120}])"} << "locInterval"
                                                      << QVariant(3);
        QTest::newRow("work mode 600 s is 10 minutes") << QStringList{R"(P_WORK_MODE&[{"imei":"{imei}","mode":1,"interval":600}])"} << "locInterval"
                                                       << QVariant(10);
        // 185 s is 3 minutes and 5 seconds; the odd seconds are lost.
        QTest::newRow("work mode 185 s is 3 minutes") << QStringList{R"(P_WORK_MODE_HV&[{"imei":"{imei}","mode":1,"interval":185}])"} << "locInterval"
                                                      << QVariant(3);
        QTest::newRow("work mode locate mode") << QStringList{R"(R_Q_WORK_MODE_HV&0&e&[{"imei":"{imei}","mode":"2","interval":600}])"} << "locMode"
                                               << QVariant(2);
        // Start and end are joined into one eight-digit text, "2200" followed by "0630".
        QTest::newRow("work mode sleep period") << QStringList{R"(P_WORK_MODE&[{"imei":"{imei}","sleepStartTime":"2200","sleepEndTime":"0630","sleepEnabled":true}])"}
                                                << "sleepPeriod" << QVariant("22000630");
        // Half a period is not stored: with an empty end time the joined text would be "2200"
        // alone.
        QTest::newRow("work mode without end time: no sleep period")
            << QStringList{R"(P_WORK_MODE&[{"imei":"{imei}","sleepStartTime":"2200","sleepEndTime":""}])"} << "sleepPeriod" << QVariant();
        // The body is well formed, so it is the status that stops it from reaching the cache.
        QTest::newRow("failed work-mode reply changes nothing") << QStringList{R"(R_Q_WORK_MODE&1&e&[{"imei":"{imei}","mode":1}])"} << "locMode"
                                                                << QVariant();
    }

    // Payloads are parsed in order and the cache is read once at the end, so a row with several
    // messages checks their combined effect.
    void cacheEffects()
    {
        QFETCH(QStringList, payloads);
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        for (const QString &payload : payloads)
            parse(payload);
        const QVariant cached = setting(key);
        // Presence is checked before content: an unexpected entry, or a missing one, fails here,
        // and the values are compared when one is expected.
        QCOMPARE(cached.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(cached, expected);
    }

    // A JSON number no integer holds (or a text that is none) reads as not a number: 0, so the
    // interval falls to its 3-minute floor; casting it would be undefined.
    void hostileNumbersReadAsNotANumber_data()
    {
        // The text is pasted into the JSON as it is, so the NaN row brings its own quotes and the
        // others become bare JSON numbers.
        QTest::addColumn<QString>("number");
        QTest::newRow("1e300") << "1e300";
        QTest::newRow("-1e300") << "-1e300";
        QTest::newRow("NaN as text") << R"("NaN")";
        // One more than the largest signed 64-bit integer, 9223372036854775807.
        QTest::newRow("2^63") << "9223372036854775808";
    }

    void hostileNumbersReadAsNotANumber()
    {
        QFETCH(QString, number);
        // A single arg() fills both %1 places, so mode and interval receive the same number.
        parse(QStringLiteral(R"(R_Q_WORK_MODE&0&e&[{"imei":"{imei}","mode":%1,"interval":%1}])").arg(number));
        QCOMPARE(setting("locMode"), QVariant(qint64(0)));
        // The interval reads as 0 seconds, hence 0 minutes, and is raised to 3. The mode above has
        // no floor and stays 0.
        QCOMPARE(setting("locInterval"), QVariant(qint64(3)));

        // The work-mode reply was posted as well; without clearing, the size check below would see
        // two entries.
        fixture->posted.clear();
        parse(QStringLiteral(R"(R_G_ACT_CFG&0&e&{"stepsTarget":%1})").arg(number));
        QCOMPARE(fixture->postedUserInfos().size(), 1);
        const QVariantMap para = fixture->postedUserInfos().first().toMap().value("para").toMap();
        QCOMPARE(para.value("targetSteps"), QVariant(qint64(0)));
    }

    // The record keeps the switch under "enabled" next to the period's "value". It is read
    // directly because setting() returns just "value".
    void sleepPeriodKeepsItsSwitch()
    {
        parse(R"(P_WORK_MODE&[{"imei":"{imei}","sleepStartTime":"2200","sleepEndTime":"0630","sleepEnabled":false}])");
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(kParsedWatch, "sleepPeriod").value("enabled"), QVariant(false));
    }

    // Silent periods and forbid ranges share one cache entry per watch, so a push of either kind
    // replaces the list.
    void silentPeriodsAreCachedPerWatch()
    {
        parse(R"(P_MUTE_RANGE&[{"imei":"{imei}","mrs":[{"no":1,"enabled":1,"range":"08001600"}]}])");
        // The cache keeps the list as received, with no and range, not the muteBg, muteEd and
        // index form that is posted.
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceSlientTime(kParsedWatch),
                 SettingsCommandFixture::json(R"([{"no":1,"enabled":1,"range":"08001600"}])"));
        // A record with an empty imei is published but not cached; a failed reply changes nothing.
        parse(R"(R_Q_FORBID_RANGE&0&e&[{"imei":"","mrs":[]}])");
        // An empty list in a failed reply must not wipe the cache, which the size of 1 below
        // confirms.
        parse(R"(R_Q_FORBID_RANGE&1&e&[{"imei":"{imei}","mrs":[]}])");
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceSlientTime(kParsedWatch).toList().size(), 1);
        // The same empty list in a push is a real update and clears the stored periods.
        parse(R"(P_FORBID_RANGE&[{"imei":"{imei}","mrs":[]}])");
        QVERIFY(QZ_GlobalData::shareQZData()->getOneDeviceSlientTime(kParsedWatch).toList().isEmpty());
    }

    void gameStateIsStoredOnlyWhenConfirmed()
    {
        // The token 101 is stored as game 1 and enable true, with the fixed clock's time as its
        // date.
        parse("R_SET_GAME&0&{imei}_101&m");
        QVariantMap stored = QZ_SocketSetTracker::getLocalGameStatus(kParsedWatch);
        QCOMPARE(stored.value("game"), QVariant(1));
        QCOMPARE(stored.value("enable"), QVariant(true));
        QCOMPARE(stored.value("date").toDateTime(), QZ_Clock::now());

        // The token asks for game 2, but status 1 means the change was refused, so game 1 stays
        // stored.
        parse("R_SET_GAME&1&{imei}_200&失败");
        QCOMPARE(QZ_SocketSetTracker::getLocalGameStatus(kParsedWatch).value("game"), QVariant(1));

        // A push reports the state itself and needs no status, so it overwrites the stored game
        // and hand.
        parse(R"(SEND_GAME_STATUS&{"imei":"{imei}","game":2,"hand":1,"enable":false})");
        stored = QZ_SocketSetTracker::getLocalGameStatus(kParsedWatch);
        QCOMPARE(stored.value("game").toInt(), 2);
        QCOMPARE(stored.value("hand").toInt(), 1);
    }

    // The hex signature is decoded to bytes and sent as the notification's object: "0aff" becomes
    // the two bytes 0a and ff.
    void signatureTravelsAsTheNotificationsObject()
    {
        parse(R"(R_CHECK_INSURANCE_INFO&0&e&{"insurancePolicy":{"signature":"0aff"}})");
        QCOMPARE(fixture->posted.value(0).object.toByteArray(), QByteArray("\x0a\xff", 2));
        parse(R"(R_CHECK_INSURANCE_INFO&0&e&{"insurancePolicy":{"signature":"0x-not-hex"}})");
        // Undecodable text leaves the object invalid, so a receiver can tell that there is no
        // signature.
        QVERIFY(!fixture->posted.value(1).object.isValid());
    }

    // A reply body need not name its watch, so the request's stamp, echoed as the reply's third
    // part, is what links the answer to the watch asked about.
    void insuranceStatusIsFiledUnderTheWatchAsked()
    {
        // The selected watch has to differ from the one asked about; otherwise the two possible
        // sources of the imei could not be told apart.
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo({{"imei", "860000000000002"}});
        QVERIFY(QZ_SocketInSurancePolicy::sendCheckInsuranceInfo(kParsedWatch, "深圳", "广东"));
        const QString request = fixture->sent.value(0);
        const QString stamp = request.section('&', 1, 1);
        // The full text is compared, so the key names and their order count, not just the values.
        QCOMPARE(request, "CHECK_INSURANCE_INFO&" + stamp + R"(&{"city":"深圳","imei":")" + kParsedWatch + R"(","provice":"广东"})");

        // The body is an empty object, so the imei posted can come from nowhere but the remembered
        // stamp.
        parse("R_CHECK_INSURANCE_INFO&0&" + stamp + "&{}");
        QCOMPARE(fixture->posted.value(0).userInfo.value("para").toMap().value("imei").toString(), kParsedWatch);
        // The echo is used once; an unknown one is the selected watch's.
        parse("R_CHECK_INSURANCE_INFO&0&" + stamp + "&{}");
        QCOMPARE(fixture->posted.value(1).userInfo.value("para").toMap().value("imei").toString(), QString("860000000000002"));
    }

    void hexText_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("two bytes") << "0aff" << QByteArray("\x0a\xff", 2);
        // Digits are taken in pairs: "ab" gives one byte and the single "c" is left over.
        QTest::newRow("odd last digit ignored") << "abc" << QByteArray("\xab", 1);
        QTest::newRow("upper case") << "0AFF" << QByteArray("\x0a\xff", 2);
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("not hex is refused, not zeros") << "zz11" << QByteArray();
        // The first pair, 0a, is valid but is thrown away with the bad pair 0g, so a caller does
        // not get a shortened result. A refused text and an empty one both give an empty array.
        QTest::newRow("one bad pair refuses the whole") << "0a0g" << QByteArray();
    }

    void hexText()
    {
        QFETCH(QString, hex);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QZ_SocketInSurancePolicy::stringToHexData(hex), bytes);
    }
};

// QtTest finds the private slots through the class's meta-object. Because this Q_OBJECT class is
// defined in a .cpp file, the moc include below has to follow it.
QZ_TEST_REGISTER(TstSettingsParsers)
#include "tst_settingsparsers.moc"
