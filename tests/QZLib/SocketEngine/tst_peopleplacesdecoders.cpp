/*
 * Runs the registered decoders one frame at a time and compares what each returns with an expected
 * text. A data function supplies the rows, its partner looks the decoder up in the shared command
 * table, and readingOf() flattens the outcome to one string, so records and refusals are compared
 * the same way. Text frames go through check(); the head image frame carries raw picture bytes, so
 * it has its own columns and its own lookup. The table must be filled by initTestCase() before a
 * row runs, and afterwards the tests only look things up in it.
 */
#include "QZTest.h"
#include "TestPictures.h"
#include "QZ_LatestReport.h"
#include "QZ_SocketAlertArea.h"
#include "QZ_SocketBlueBuddy.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketFamilyNum.h"
#include "QZ_SocketHistoryLoc.h"
#include "QZ_SocketLocMark.h"
#include "QZ_SocketModifyWiFi.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketTrackerInfo.h"
#include "QZ_SocketValidationCode.h"
#include "QZ_SocketWearer.h"
#include "QZ_SocketWearerAvatar.h"
#include "QZ_SocketWearerMembers.h"
#include "QZ_SocketWishes.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>

// The decoders of the people, numbers, places and latest-data words, fed with frames as the device
// server sends them: each row is one payload and the record it reads, as compact JSON (so a text
// "0" and a number 0 differ), or "!" and why a payload without a reading is dropped. Decoders touch
// nothing else, so the rows share no world.
class TstPeoplePlacesDecoders : public QObject {
    Q_OBJECT
    QZ_SocketCommandTable table;

    // Declares the two text columns that check() fetches by name and type. Qt Test needs the
    // columns before the first newRow(), so the data functions that feed check() call this first.
    // A renamed column has to change in check() too, because QFETCH matches on the string.
    static void addColumns()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("expected");
    }

    // The typed reports of a latest-data record, written out under the wire keys they come from.
    static QVariantList readableReports(const QVariant &reports)
    {
        // value<>() gives an empty list when the variant holds some other type, so a decoder that
        // returned a different kind of reading would show up here as "reports":[] and not as a
        // conversion error.
        QVariantList readable;
        for (const QZ_LatestReport &report : reports.value<QList<QZ_LatestReport>>()) {
            QVariantList settings;
            // The explicit QVariant keeps a group as one nested element. Appending the
            // QVariantList directly would pick the overload that joins lists and lose the
            // grouping: one group with one setting must read [[{...}]], not [{...}].
            for (const QVariantList &group : report.settings)
                settings.append(QVariant(group));
            // The report's status is written as "st" and its other members under their own names.
            // Adding a field here changes the expected text of the latest-data rows that hold a
            // report.
            QVariantMap entry{{"imei", report.imei}, {"stored", report.stored}, {"st", report.status}, {"hit", report.hit},
                              {"settings", settings}, {"push", report.push}, {"hasWifi", report.hasWifi}};
            // Power may be absent, and then the key is left out, so that an unknown level cannot
            // be mistaken for a level of 0.
            if (report.power)
                entry.insert("power", *report.power);
            readable.append(entry);
        }
        return readable;
    }

    // Turns a decoder's outcome into the one string the rows compare. A failure becomes "!" plus
    // its reason, which cannot collide with a record, because a record's JSON starts with "{".
    static QString readingOf(const QZ_SocketDecoded &decoded)
    {
        if (!decoded.ok())
            return QLatin1Char('!') + decoded.error;
        // Works on a copy, since the decoded value is const and the typed reports have to be
        // merged in before printing.
        QVariantMap record = decoded.record;
        // The test is whether a reading exists, not whether it has entries: a reading with an
        // empty list still prints "reports":[], while a decoder that sets none leaves the key out.
        // The rows "latest data not JSON" and "latest data refused" differ in just this.
        if (decoded.reading.isValid())
            record.insert("reports", readableReports(decoded.reading));
        // A QVariantMap is sorted by key, so the output order is fixed whatever order the decoder
        // inserted in. Expected texts must therefore list their keys alphabetically at each level,
        // for example "cmd", "id", "para", and have no spaces.
        return QString::fromUtf8(QJsonDocument::fromVariant(record).toJson(QJsonDocument::Compact));
    }

    // Shared body of the text tests: it finds the decoder from the payload's own first word, so a
    // row needs no separate command column.
    void check()
    {
        QFETCH(QString, payload);
        QFETCH(QString, expected);
        // Section 0 is the text before the first "&". A payload with no "&", such as "R_Q_WEARER",
        // gives the whole payload, so the word-only rows find their decoder too.
        const auto decode = table.decoder(payload.section(QLatin1Char('&'), 0, 0));
        // An unregistered word gives no decoder. Stopping here reports that as a failed check
        // instead of calling an empty function on the next line.
        QVERIFY(decode);
        QCOMPARE(readingOf(decode(payload)), expected);
    }

    // Makes a valid square PNG in memory, so that the head image rows need no picture file. The
    // side is what headImage() later reads back as the width.
    static QByteArray pngOfSide(int side)
    {
        QImage image(side, side, QImage::Format_RGB32);
        // QImage's constructor leaves the pixels uninitialised, so the fill is what makes the
        // encoded bytes the same on each run.
        image.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The format is named because a QBuffer has no file name from which Qt could take it.
        image.save(&buffer, "PNG");
        return bytes;
    }

private slots:
    // Qt Test calls this once, before the first test function. Each class adds its own words to
    // the shared table; a class left out here makes its rows fail at the decoder check, not at the
    // comparison.
    void initTestCase()
    {
        QZ_SocketWearer::registerCommands(table);
        QZ_SocketValidationCode::registerCommands(table);
        QZ_SocketTrackerInfo::registerCommands(table);
        QZ_SocketWearerAvatar::registerCommands(table);
        QZ_SocketWearerMembers::registerCommands(table);
        QZ_SocketWishes::registerCommands(table);
        QZ_SocketFamilyNum::registerCommands(table);
        QZ_SocketLocMark::registerCommands(table);
        QZ_SocketAlertArea::registerCommands(table);
        QZ_SocketTLD::registerCommands(table);
        QZ_SocketBlueBuddy::registerCommands(table);
        QZ_SocketHistoryLoc::registerCommands(table);
        QZ_SocketModifyWiFi::registerCommands(table);
    }

    // Qt Test ties this to people() through the _data suffix, so the two names must change
    // together. Most replies here read word&status&echo&body, while pushes start their body right
    // after the word.
    void people_data()
    {
        addColumns();
        // Shows the list in two forms. "wireList" keeps the entries as sent, and "wearers" is the
        // renamed form: the number id 5001 becomes the text wearID "5001", the date 20180601 gets
        // six zeros to become 20180601000000, and a null avatarLut becomes an empty wearPicID.
        QTest::newRow("wearer list") << QStringLiteral("R_Q_WEARER&0&20261214001500123&[{\"id\":5001,\"imei\":\"860000000000011\",\"name\":\"小明\",\"gender\":1,\"height\":120,\"weight\":25,\"dob\":\"20180601\",\"avatarLut\":null,\"relationship\":1,\"relationshipPic\":2,\"mobile\":\"13900000011\",\"userMobile\":\"13800000000\",\"isAdmin\":true}]")
                                  << QStringLiteral("{\"cmd\":\"R_Q_WEARER\",\"id\":8019,\"listed\":true,\"para\":{\"status\":\"0\"},\"wearers\":[{\"birthDay\":\"20180601000000\",\"gender\":1,\"height\":120,\"imei\":\"860000000000011\",\"isAdmin\":true,\"mobile\":\"13900000011\",\"relationShip\":1,\"relationShipPic\":2,\"userMobile\":\"13800000000\",\"wearID\":\"5001\",\"wearName\":\"小明\",\"wearPicID\":\"\",\"weight\":25}],\"wireList\":[{\"avatarLut\":null,\"dob\":\"20180601\",\"gender\":1,\"height\":120,\"id\":5001,\"imei\":\"860000000000011\",\"isAdmin\":true,\"mobile\":\"13900000011\",\"name\":\"小明\",\"relationship\":1,\"relationshipPic\":2,\"userMobile\":\"13800000000\",\"weight\":25}]}");
        // A refusal of this word leaves just the alert, without the command, the id or the status
        // that other refusals in this table keep.
        QTest::newRow("wearer list refused") << QStringLiteral("R_Q_WEARER&E001&20261214001500123&no wearers")
                                  << QStringLiteral("{\"alert\":\"no wearers\"}");
        // A good status with a body that does not parse still gives a reading. "listed" is false
        // there, which tells it apart from a list that arrived and was empty.
        QTest::newRow("wearer list not JSON") << QStringLiteral("R_Q_WEARER&0&20261214001500123&[{\"id\":")
                                  << QStringLiteral("{\"cmd\":\"R_Q_WEARER\",\"id\":8019,\"listed\":false,\"para\":{\"status\":\"0\"},\"wearers\":[],\"wireList\":[]}");
        // Here a missing status gives an empty record, not an error as for the other status words
        // in this table.
        QTest::newRow("wearer list no status") << QStringLiteral("R_Q_WEARER")
                                  << QStringLiteral("{}");
        // The unknown field "extra" does not reach the record: this decoder picks its fields
        // instead of passing the whole body on.
        QTest::newRow("binding code") << QStringLiteral("R_G_BINDING_VALIDATION_CODE&0&20261214001500123&{\"code\":\"482913\",\"createdTime\":\"20261214001500\",\"survival\":10,\"extra\":1}")
                                  << QStringLiteral("{\"cmd\":\"R_G_BINDING_VALIDATION_CODE\",\"para\":{\"code\":\"482913\",\"createdTime\":\"20261214001500\",\"status\":\"0\",\"survival\":10}}");
        // The "&" creates a second field but leaves it empty, and an empty status counts as none.
        QTest::newRow("binding code no status") << QStringLiteral("R_G_BINDING_VALIDATION_CODE&")
                                  << QStringLiteral("!no status");
        // The offline case becomes a flag of its own beside the status, and the trailing text
        // "offline" is not kept as a message or an alert.
        QTest::newRow("watch code offline") << QStringLiteral("R_G_TRACKER_VALIDATION_CODE&W001&20261214001500123&offline")
                                  << QStringLiteral("{\"cmd\":\"R_G_TRACKER_VALIDATION_CODE\",\"offline\":true,\"para\":{\"status\":\"W001\"}}");
        QTest::newRow("watch code sent") << QStringLiteral("R_G_TRACKER_VALIDATION_CODE&0&20261214001500123&{\"sent\":true}")
                                  << QStringLiteral("{\"cmd\":\"R_G_TRACKER_VALIDATION_CODE\",\"para\":{\"sent\":true,\"status\":\"0\"}}");
        QTest::newRow("watch code no status") << QStringLiteral("R_G_TRACKER_VALIDATION_CODE")
                                  << QStringLiteral("!no status");
        // The third field comes back as the id, kept as text ("8020", not 8020). Fields the reply
        // leaves out get defaults: fourteen zeros for the birthday and 0 for gender, height and
        // weight. A changed default shows up in this row and in "update".
        QTest::newRow("bind") << QStringLiteral("R_C_WEARER&0&8020&{\"id\":5004,\"imei\":\"860000000000052\",\"name\":\"小丽\",\"wearID\":\"5004\"}")
                                  << QStringLiteral("{\"cmd\":\"R_C_WEARER\",\"id\":\"8020\",\"para\":{\"status\":\"0\",\"wearer\":{\"birthDay\":\"00000000000000\",\"gender\":0,\"height\":0,\"imei\":\"860000000000052\",\"wearID\":\"5004\",\"wearName\":\"小丽\",\"weight\":0}},\"replyWearID\":\"5004\"}");
        // The reason goes into para as "msg" and no alert is raised, unlike the refused update
        // further down.
        QTest::newRow("bind refused") << QStringLiteral("R_C_WEARER&E007&8021&code expired")
                                  << QStringLiteral("{\"cmd\":\"R_C_WEARER\",\"id\":\"8021\",\"para\":{\"msg\":\"code expired\",\"status\":\"E007\"}}");
        // The status field is empty although an echo follows it, so having enough fields does not
        // make up for an empty status.
        QTest::newRow("bind no status") << QStringLiteral("R_C_WEARER&&8020")
                                  << QStringLiteral("!no status");
        // The wearer stands at the top level of the record here, while a bind puts it inside para.
        // Code that reads both replies has to look in different places.
        QTest::newRow("update") << QStringLiteral("R_U_WEARER&0&20261214001500123&{\"id\":5001,\"imei\":\"860000000000011\",\"name\":\"小明明\"}")
                                  << QStringLiteral("{\"cmd\":\"R_U_WEARER\",\"para\":{\"status\":\"0\"},\"wearer\":{\"birthDay\":\"00000000000000\",\"gender\":0,\"height\":0,\"imei\":\"860000000000011\",\"wearID\":\"5001\",\"wearName\":\"小明明\",\"weight\":0}}");
        // For an update the reason becomes the alert, and para keeps the status alone.
        QTest::newRow("update refused") << QStringLiteral("R_U_WEARER&1&20261214001500123&not allowed")
                                  << QStringLiteral("{\"alert\":\"not allowed\",\"cmd\":\"R_U_WEARER\",\"para\":{\"status\":\"1\"}}");
        QTest::newRow("update no status") << QStringLiteral("R_U_WEARER")
                                  << QStringLiteral("!no status");
        // This reply has no body, so the echo is handed on as the link back to the request.
        QTest::newRow("unbind") << QStringLiteral("R_D_WEARER&0&20261214001500123")
                                  << QStringLiteral("{\"cmd\":\"R_D_WEARER\",\"echo\":\"20261214001500123\",\"para\":{\"status\":\"0\"}}");
        QTest::newRow("unbind no status") << QStringLiteral("R_D_WEARER&")
                                  << QStringLiteral("!no status");
        // The watch's number arrives as a JSON number and must leave as text. Its fifteen digits
        // are below 2^53, about 9.007e15, so a double holds them exactly. The nested fnStatus
        // object is moved out of "device" into its own key.
        QTest::newRow("product info") << QStringLiteral("R_Q_TRACKER_INFO&0&20261214001500123&{\"imei\":860000000000011,\"productId\":\"vq71\",\"fVer\":\"1.2\",\"online\":1,\"fnStatus\":{\"imei\":\"860000000000011\",\"fns\":[{\"no\":1,\"mobile\":\"13800000000\"}]}}")
                                  << QStringLiteral("{\"device\":{\"fVer\":\"1.2\",\"imei\":\"860000000000011\",\"online\":1,\"productId\":\"vq71\"},\"fnStatus\":{\"fns\":[{\"mobile\":\"13800000000\",\"no\":1}],\"imei\":\"860000000000011\"}}");
        // Without an imei there is no device to file the data under, so the reading is empty, but
        // it is not an error.
        QTest::newRow("product info without imei") << QStringLiteral("R_Q_TRACKER_INFO&0&20261214001500123&{\"productId\":\"vq71\"}")
                                  << QStringLiteral("{}");
        QTest::newRow("product info no status") << QStringLiteral("R_Q_TRACKER_INFO")
                                  << QStringLiteral("!no status");
        // The field is passed on as raw text and not parsed, which is why the expected value is a
        // JSON string with escaped quotes and not an object.
        QTest::newRow("SIM change") << QStringLiteral("TRACKER_CHANGED_SIM&{\"imei\":\"860000000000011\",\"sim\":\"13900000099\"}")
                                  << QStringLiteral("{\"sim\":\"{\\\"imei\\\":\\\"860000000000011\\\",\\\"sim\\\":\\\"13900000099\\\"}\"}");
        QTest::newRow("SIM change without field") << QStringLiteral("TRACKER_CHANGED_SIM")
                                  << QStringLiteral("!no SIM");
        // The word "null" inside the description is ordinary text and must come through unchanged.
        QTest::newRow("membership") << QStringLiteral("P_WADC&{\"action\":2,\"imei\":\"860000000000029\",\"desc\":\"你已成为null的管理员\"}")
                                  << QStringLiteral("{\"cmd\":\"P_WADC\",\"para\":{\"action\":2,\"desc\":\"你已成为null的管理员\",\"imei\":\"860000000000029\"}}");
        // A field that is present but unreadable gives an empty para, whereas a missing field, as
        // in the next row, is an error.
        QTest::newRow("membership not JSON") << QStringLiteral("P_WADC&{\"action\":")
                                  << QStringLiteral("{\"cmd\":\"P_WADC\",\"para\":{}}");
        QTest::newRow("membership without field") << QStringLiteral("P_WADC")
                                  << QStringLiteral("!no membership record");
        // The body appears twice: merged with the status in para, and by itself under "portrait",
        // where no status is mixed in.
        QTest::newRow("avatar upload") << QStringLiteral("R_C_WEARER_AVATAR&0&5001_20261214001500123&{\"wearerId\":\"5001\",\"lut\":\"20261214001500\"}")
                                  << QStringLiteral("{\"cmd\":\"R_C_WEARER_AVATAR\",\"para\":{\"lut\":\"20261214001500\",\"status\":\"0\",\"wearerId\":\"5001\"},\"portrait\":{\"lut\":\"20261214001500\",\"wearerId\":\"5001\"}}");
        QTest::newRow("avatar upload no status") << QStringLiteral("R_C_WEARER_AVATAR&")
                                  << QStringLiteral("!no status");
        // The whole body object is stored under "relationship", and it has a key of the same name,
        // so the list sits two levels deep.
        QTest::newRow("relations") << QStringLiteral("R_G_TRACKER_INFO&0&20261214001500123&{\"relationship\":[\"爸爸\",\"妈妈\"]}")
                                  << QStringLiteral("{\"cmd\":\"R_G_TRACKER_INFO\",\"id\":8084,\"para\":{\"relationship\":{\"relationship\":[\"爸爸\",\"妈妈\"]},\"status\":\"0\"}}");
        // The status is good but there is no fourth field, and for this word that is an error, not
        // an empty list.
        QTest::newRow("relations short") << QStringLiteral("R_G_TRACKER_INFO&0&20261214001500123")
                                  << QStringLiteral("!no relation");
        QTest::newRow("members") << QStringLiteral("R_WEARER_GET_ALL_BINDINGS&0&20261214001500123&[{\"wearerId\":\"5001\",\"memberId\":\"7001\",\"relationshipName\":\"爸爸\",\"isAdmin\":true}]")
                                  << QStringLiteral("{\"cmd\":\"R_WEARER_GET_ALL_BINDINGS\",\"id\":8095,\"para\":{\"content\":[{\"isAdmin\":true,\"memberId\":\"7001\",\"relationshipName\":\"爸爸\",\"wearerId\":\"5001\"}],\"status\":\"0\"}}");
        // An object where a list is expected is left out: "content" is absent, not empty, and the
        // status still gets through.
        QTest::newRow("members not a list") << QStringLiteral("R_WEARER_GET_ALL_BINDINGS&0&20261214001500123&{\"wearerId\":\"5001\"}")
                                  << QStringLiteral("{\"cmd\":\"R_WEARER_GET_ALL_BINDINGS\",\"id\":8095,\"para\":{\"status\":\"0\"}}");
        QTest::newRow("members no status") << QStringLiteral("R_WEARER_GET_ALL_BINDINGS")
                                  << QStringLiteral("!no status");
        // For this word the third field is a watch's number and not a time stamp, and it is
        // returned as "formerAdminOf". The message is shown as an alert even though the status is
        // "0", so an alert alone does not mean failure.
        QTest::newRow("admin handed over") << QStringLiteral("R_WEARER_CHANGE_ADMIN&0&860000000000029&administrator handed over")
                                  << QStringLiteral("{\"alert\":\"administrator handed over\",\"cmd\":\"R_WEARER_CHANGE_ADMIN\",\"formerAdminOf\":\"860000000000029\",\"id\":8096,\"para\":{\"msg\":\"administrator handed over\",\"status\":\"0\"}}");
        QTest::newRow("admin no status") << QStringLiteral("R_WEARER_CHANGE_ADMIN")
                                  << QStringLiteral("!no status");
        // Has the same alert on success as the handover, but its third field is not carried into
        // the record.
        QTest::newRow("member removed") << QStringLiteral("R_WEARER_ADMIN_DELETE&0&20261214001500123&member removed")
                                  << QStringLiteral("{\"alert\":\"member removed\",\"cmd\":\"R_WEARER_ADMIN_DELETE\",\"id\":8097,\"para\":{\"msg\":\"member removed\",\"status\":\"0\"}}");
        QTest::newRow("member refused") << QStringLiteral("R_WEARER_ADMIN_DELETE&1&20261214001500123&no such member")
                                  << QStringLiteral("{\"alert\":\"no such member\",\"cmd\":\"R_WEARER_ADMIN_DELETE\",\"id\":8097,\"para\":{\"msg\":\"no such member\",\"status\":\"1\"}}");
        QTest::newRow("member no status") << QStringLiteral("R_WEARER_ADMIN_DELETE")
                                  << QStringLiteral("!no status");
        // The record's imei is taken from inside the list, since the frame names no watch anywhere
        // else.
        QTest::newRow("wishes") << QStringLiteral("R_Q_WISHES&0&20261214001500123&{\"list\":[{\"imei\":\"860000000000011\",\"wish\":\"滑板\"}],\"imageServerUrl\":\"https://127.0.0.1/\"}")
                                  << QStringLiteral("{\"imei\":\"860000000000011\",\"wishes\":{\"imageServerUrl\":\"https://127.0.0.1/\",\"list\":[{\"imei\":\"860000000000011\",\"wish\":\"滑板\"}]}}");
        // The entries name no watch, so the wishes cannot be assigned and the record stays empty,
        // although the body parses and the status is good.
        QTest::newRow("wishes of no watch") << QStringLiteral("R_Q_WISHES&0&20261214010713400&{\"imageServerUrl\":\"https://127.0.0.1/\",\"list\":[{\"content\":\"想要一个新书包\",\"id\":1,\"status\":0},{\"content\":\"周末去公园\",\"id\":2,\"status\":1}]}")
                                  << QStringLiteral("{}");
        QTest::newRow("wishes short") << QStringLiteral("R_Q_WISHES&0&20261214001500123")
                                  << QStringLiteral("!no wishes");
        // A push carries no status on the wire, so the record is given "0" and an id, which the
        // reply to a query does not get.
        QTest::newRow("wish pushed") << QStringLiteral("P_WISHES&{\"list\":[{\"imei\":\"860000000000011\",\"wish\":\"滑板\"}],\"imageServerUrl\":\"https://127.0.0.1/\"}")
                                  << QStringLiteral("{\"cmd\":\"P_WISHES\",\"id\":8112,\"imei\":\"860000000000011\",\"status\":\"0\",\"wishes\":{\"imageServerUrl\":\"https://127.0.0.1/\",\"list\":[{\"imei\":\"860000000000011\",\"wish\":\"滑板\"}]}}");
        // A body that does not parse is an empty record, and a missing body in the next row is an
        // error.
        QTest::newRow("wish pushed not JSON") << QStringLiteral("P_WISHES&[[")
                                  << QStringLiteral("{}");
        QTest::newRow("wish push without field") << QStringLiteral("P_WISHES")
                                  << QStringLiteral("!no wishes");
        // The fields are the watch, the time and a text. The text may be empty but still has to be
        // present as a key, and the time is not kept.
        QTest::newRow("shut down") << QStringLiteral("P_TSTP&860000000000011&20261214001500&")
                                  << QStringLiteral("{\"imei\":\"860000000000011\",\"text\":\"\"}");
        // With the later fields missing the reading is empty. An empty watch field, as in the next
        // row, is what makes the frame an error.
        QTest::newRow("shut down short") << QStringLiteral("P_TSTP&860000000000011")
                                  << QStringLiteral("{}");
        QTest::newRow("shut down no watch") << QStringLiteral("P_TSTP&")
                                  << QStringLiteral("!no watch");
    }

    void people() { check(); }

    // Number lists come in several shapes: slots padded to a fixed count, extended lists passed
    // through as they are, and contact lists that keep the status outside para. The rows fix which
    // word uses which shape.
    void numbers_data()
    {
        addColumns();
        // The answer is filled up to eight slots, in order. Slots 1 and 3 arrive, one as a number
        // and one as the text "3", and both match; they lose their "no" and gain a text "index".
        // The six missing slots get both keys and an empty mobile.
        QTest::newRow("family numbers") << QStringLiteral("R_Q_FN&0&20261214001500123&[{\"imei\":\"860000000000011\",\"fns\":[{\"no\":1,\"mobile\":\"13800000000\"},{\"no\":\"3\",\"mobile\":\"13900000003\"}]}]")
                                  << QStringLiteral("{\"cmd\":\"R_Q_FN\",\"para\":{\"fns\":[{\"index\":\"1\",\"mobile\":\"13800000000\"},{\"index\":\"2\",\"mobile\":\"\",\"no\":\"2\"},{\"index\":\"3\",\"mobile\":\"13900000003\"},{\"index\":\"4\",\"mobile\":\"\",\"no\":\"4\"},{\"index\":\"5\",\"mobile\":\"\",\"no\":\"5\"},{\"index\":\"6\",\"mobile\":\"\",\"no\":\"6\"},{\"index\":\"7\",\"mobile\":\"\",\"no\":\"7\"},{\"index\":\"8\",\"mobile\":\"\",\"no\":\"8\"}],\"imei\":\"860000000000011\",\"status\":\"0\"}}");
        // 99999999999 is beyond a 32-bit integer, whose limit is 2147483647. The slot must not
        // wrap round onto one of the eight; it is kept as a ninth entry after them, with its
        // number intact.
        QTest::newRow("family numbers slot out of range") << QStringLiteral("R_Q_FN&0&20261214001500123&[{\"imei\":\"860000000000011\",\"fns\":[{\"no\":99999999999,\"mobile\":\"1\"}]}]")
                                  << QStringLiteral("{\"cmd\":\"R_Q_FN\",\"para\":{\"fns\":[{\"index\":\"1\",\"mobile\":\"\",\"no\":\"1\"},{\"index\":\"2\",\"mobile\":\"\",\"no\":\"2\"},{\"index\":\"3\",\"mobile\":\"\",\"no\":\"3\"},{\"index\":\"4\",\"mobile\":\"\",\"no\":\"4\"},{\"index\":\"5\",\"mobile\":\"\",\"no\":\"5\"},{\"index\":\"6\",\"mobile\":\"\",\"no\":\"6\"},{\"index\":\"7\",\"mobile\":\"\",\"no\":\"7\"},{\"index\":\"8\",\"mobile\":\"\",\"no\":\"8\"},{\"index\":\"99999999999\",\"mobile\":\"1\"}],\"imei\":\"860000000000011\",\"status\":\"0\"}}");
        // A refusal is not padded with empty slots, so it cannot be taken for a watch that has no
        // numbers. The reason appears both as the alert and in para.
        QTest::newRow("family numbers refused") << QStringLiteral("R_Q_FN&E003&20261214001500123&手表不存在")
                                  << QStringLiteral("{\"alert\":\"手表不存在\",\"cmd\":\"R_Q_FN\",\"para\":{\"msg\":\"手表不存在\",\"status\":\"E003\"}}");
        QTest::newRow("family numbers no status") << QStringLiteral("R_Q_FN")
                                  << QStringLiteral("!no status");
        // Uses the same padding as the query. The push has no status, so "0" is supplied.
        QTest::newRow("family numbers pushed") << QStringLiteral("P_FN&[{\"imei\":\"860000000000011\",\"fns\":[{\"no\":2,\"mobile\":\"13900000002\"}]}]")
                                  << QStringLiteral("{\"cmd\":\"P_FN\",\"para\":{\"fns\":[{\"index\":\"1\",\"mobile\":\"\",\"no\":\"1\"},{\"index\":\"2\",\"mobile\":\"13900000002\"},{\"index\":\"3\",\"mobile\":\"\",\"no\":\"3\"},{\"index\":\"4\",\"mobile\":\"\",\"no\":\"4\"},{\"index\":\"5\",\"mobile\":\"\",\"no\":\"5\"},{\"index\":\"6\",\"mobile\":\"\",\"no\":\"6\"},{\"index\":\"7\",\"mobile\":\"\",\"no\":\"7\"},{\"index\":\"8\",\"mobile\":\"\",\"no\":\"8\"}],\"imei\":\"860000000000011\",\"status\":\"0\"}}");
        // Unreadable input still gives the eight empty slots, but no imei to say whose they are.
        QTest::newRow("family numbers pushed not JSON") << QStringLiteral("P_FN&[{")
                                  << QStringLiteral("{\"cmd\":\"P_FN\",\"para\":{\"fns\":[{\"index\":\"1\",\"mobile\":\"\",\"no\":\"1\"},{\"index\":\"2\",\"mobile\":\"\",\"no\":\"2\"},{\"index\":\"3\",\"mobile\":\"\",\"no\":\"3\"},{\"index\":\"4\",\"mobile\":\"\",\"no\":\"4\"},{\"index\":\"5\",\"mobile\":\"\",\"no\":\"5\"},{\"index\":\"6\",\"mobile\":\"\",\"no\":\"6\"},{\"index\":\"7\",\"mobile\":\"\",\"no\":\"7\"},{\"index\":\"8\",\"mobile\":\"\",\"no\":\"8\"}],\"status\":\"0\"}}");
        QTest::newRow("family numbers push without field") << QStringLiteral("P_FN")
                                  << QStringLiteral("!no status");
        // The success text is the fifth field; the "ok" in the fourth is not kept.
        QTest::newRow("numbers saved") << QStringLiteral("R_S_FN&0&20261214001500123&ok&saved")
                                  << QStringLiteral("{\"cmd\":\"R_S_FN\",\"para\":{\"status\":\"0\",\"successMsg\":\"saved\"}}");
        // The echo is split at its underscores: 8040 marks an insert, 2 is the slot and the rest
        // is the watch. The slot comes out as a number here, not as text as in the queried list.
        QTest::newRow("numbers inserted") << QStringLiteral("R_S_FN&0&8040_2_860000000000052&ok&saved")
                                  << QStringLiteral("{\"cmd\":\"R_S_FN\",\"insertSlot\":{\"imei\":\"860000000000052\",\"index\":2},\"para\":{\"status\":\"0\",\"successMsg\":\"saved\"}}");
        // The same three parts but with 8041 in front are not read as an insert, so "insertSlot"
        // is absent. There is no fifth field either, and so no "successMsg".
        QTest::newRow("numbers insert echo of another form") << QStringLiteral("R_S_FN&0&8041_2_860000000000052&ok")
                                  << QStringLiteral("{\"cmd\":\"R_S_FN\",\"para\":{\"status\":\"0\"}}");
        QTest::newRow("numbers saved no status") << QStringLiteral("R_S_FN&")
                                  << QStringLiteral("!no status");
        // The extended list is passed on whole under para's "fns". It is not padded to eight, and
        // the inner lists keep their own "fns" key.
        QTest::newRow("extended numbers") << QStringLiteral("R_Q_FN_EX&0&20261214001500123&[{\"imei\":\"860000000000011\",\"fns\":[{\"name\":\"奶奶\",\"mobile\":\"13900000021\"}]}]")
                                  << QStringLiteral("{\"cmd\":\"R_Q_FN_EX\",\"id\":8043,\"para\":{\"fns\":[{\"fns\":[{\"mobile\":\"13900000021\",\"name\":\"奶奶\"}],\"imei\":\"860000000000011\"}],\"status\":\"0\"}}");
        QTest::newRow("extended numbers refused") << QStringLiteral("R_Q_FN_EX&1&20261214001500123&busy")
                                  << QStringLiteral("{\"alert\":\"busy\",\"cmd\":\"R_Q_FN_EX\",\"id\":8043,\"para\":{\"msg\":\"busy\",\"status\":\"1\"}}");
        // The word alone is accepted here and gives a record without para, where the plain numbers
        // query reports an error.
        QTest::newRow("extended numbers word only") << QStringLiteral("R_Q_FN_EX")
                                  << QStringLiteral("{\"cmd\":\"R_Q_FN_EX\",\"id\":8043}");
        // The pushed form is recorded under the query's word, R_Q_FN_EX, so a receiver handles
        // both alike and cannot tell from "cmd" which one arrived.
        QTest::newRow("extended numbers pushed") << QStringLiteral("P_FN_EX&[{\"imei\":\"860000000000011\",\"fns\":[]}]")
                                  << QStringLiteral("{\"cmd\":\"R_Q_FN_EX\",\"id\":8043,\"para\":{\"fns\":[{\"fns\":[],\"imei\":\"860000000000011\"}],\"status\":\"0\"}}");
        // Unreadable input leaves "fns" out entirely, so a receiver can tell it from the empty
        // list in the row above.
        QTest::newRow("extended numbers pushed not JSON") << QStringLiteral("P_FN_EX&[{\"imei\"")
                                  << QStringLiteral("{\"cmd\":\"R_Q_FN_EX\",\"id\":8043,\"para\":{\"status\":\"0\"}}");
        QTest::newRow("extended numbers not JSON") << QStringLiteral("R_Q_FN_EX&0&20261214001500123&{\"imei\":")
                                  << QStringLiteral("{\"cmd\":\"R_Q_FN_EX\",\"id\":8043,\"para\":{\"status\":\"0\"}}");
        QTest::newRow("extended numbers saved") << QStringLiteral("R_S_FN_EX&0&20261214001500123&ok&saved")
                                  << QStringLiteral("{\"cmd\":\"R_S_FN_EX\",\"id\":8042,\"para\":{\"status\":\"0\",\"successMsg\":\"saved\"}}");
        QTest::newRow("extended numbers too many") << QStringLiteral("R_S_FN_EX&1&20261214001500123&too many numbers")
                                  << QStringLiteral("{\"alert\":\"too many numbers\",\"cmd\":\"R_S_FN_EX\",\"id\":8042,\"para\":{\"msg\":\"too many numbers\",\"status\":\"1\"}}");
        // Here para is present but empty, while the extended query without fields has no para at
        // all.
        QTest::newRow("extended numbers saved word only") << QStringLiteral("R_S_FN_EX")
                                  << QStringLiteral("{\"cmd\":\"R_S_FN_EX\",\"id\":8042,\"para\":{}}");
        // The switch exists in two forms: para keeps the wire's number 1, and "whiteList" has the
        // boolean true. The body's fields, the status and the fifth field's text all share para.
        QTest::newRow("white list") << QStringLiteral("R_E_WL&0&860000000000011&{\"imei\":\"860000000000011\",\"on\":1}&switched")
                                  << QStringLiteral("{\"cmd\":\"R_E_WL\",\"id\":8094,\"para\":{\"imei\":\"860000000000011\",\"on\":1,\"status\":\"0\",\"successMsg\":\"switched\"},\"whiteList\":{\"imei\":\"860000000000011\",\"on\":true}}");
        // An answer that is not an object gives no "whiteList", so no switch position is made up
        // from it.
        QTest::newRow("white list without answer") << QStringLiteral("R_E_WL&0&860000000000011&[]")
                                  << QStringLiteral("{\"cmd\":\"R_E_WL\",\"id\":8094,\"para\":{\"status\":\"0\"}}");
        QTest::newRow("white list word only") << QStringLiteral("R_E_WL")
                                  << QStringLiteral("{\"cmd\":\"R_E_WL\",\"id\":8094,\"para\":{}}");
        // The number 0 must become false, not be treated as missing. No status is supplied for
        // this push, in contrast to the family numbers push.
        QTest::newRow("white list pushed") << QStringLiteral("P_E_WL&{\"imei\":\"860000000000011\",\"on\":0}")
                                  << QStringLiteral("{\"cmd\":\"P_E_WL\",\"id\":8094,\"para\":{\"imei\":\"860000000000011\",\"on\":0},\"whiteList\":{\"imei\":\"860000000000011\",\"on\":false}}");
        QTest::newRow("white list pushed not JSON") << QStringLiteral("P_E_WL&on")
                                  << QStringLiteral("{\"cmd\":\"P_E_WL\",\"id\":8094,\"para\":{}}");
        // For the contact words the status stands beside para and not inside it, and the list is
        // stored under "content".
        QTest::newRow("contacts") << QStringLiteral("R_MG_CTTS&0&20261214001500123&[{\"imei\":\"860000000000011\",\"ctts\":[{\"name\":\"爸爸\",\"mobile\":\"13800000000\"}],\"friends\":[]}]")
                                  << QStringLiteral("{\"cmd\":\"R_MG_CTTS\",\"id\":8108,\"para\":{\"content\":[{\"ctts\":[{\"mobile\":\"13800000000\",\"name\":\"爸爸\"}],\"friends\":[],\"imei\":\"860000000000011\"}]},\"status\":\"0\"}");
        QTest::newRow("contacts refused") << QStringLiteral("R_MG_CTTS&1&20261214001500123&no contacts")
                                  << QStringLiteral("{\"alert\":\"no contacts\",\"cmd\":\"R_MG_CTTS\",\"id\":8108,\"para\":{\"msg\":\"no contacts\"},\"status\":\"1\"}");
        QTest::newRow("contacts no status") << QStringLiteral("R_MG_CTTS")
                                  << QStringLiteral("!no status");
        // The echo 8108 does not become the id: the record says 8110, which belongs to the word.
        // An empty list is kept as an empty "content".
        QTest::newRow("all contacts") << QStringLiteral("R_MG_ALL_CTTS&0&8108&[]")
                                  << QStringLiteral("{\"cmd\":\"R_MG_ALL_CTTS\",\"id\":8110,\"para\":{\"content\":[]},\"status\":\"0\"}");
        QTest::newRow("all contacts no status") << QStringLiteral("R_MG_ALL_CTTS")
                                  << QStringLiteral("!no status");
        // A plain success has nothing to report, so para is left out; the refusal in the next row
        // adds one to hold the message.
        QTest::newRow("contacts saved") << QStringLiteral("R_MS_CTTS&0&20261214001500123&ok")
                                  << QStringLiteral("{\"cmd\":\"R_MS_CTTS\",\"id\":8109,\"status\":\"0\"}");
        QTest::newRow("contacts not saved") << QStringLiteral("R_MS_CTTS&1&20261214001500123&too long")
                                  << QStringLiteral("{\"alert\":\"too long\",\"cmd\":\"R_MS_CTTS\",\"id\":8109,\"para\":{\"msg\":\"too long\"},\"status\":\"1\"}");
        QTest::newRow("contacts saved no status") << QStringLiteral("R_MS_CTTS")
                                  << QStringLiteral("!no status");
        // The push has its own word but the same id, 8108, as the queried contacts.
        QTest::newRow("contacts pushed") << QStringLiteral("P_CTTS&[{\"imei\":\"860000000000011\",\"ctts\":[]}]")
                                  << QStringLiteral("{\"cmd\":\"P_CTTS\",\"id\":8108,\"para\":{\"content\":[{\"ctts\":[],\"imei\":\"860000000000011\"}]},\"status\":\"0\"}");
        QTest::newRow("contacts pushed word only") << QStringLiteral("P_CTTS")
                                  << QStringLiteral("{\"cmd\":\"P_CTTS\",\"id\":8108}");
        // Here unreadable input gives an empty "content" with status "0", so it looks the same as
        // a watch with no contacts. The word-only row above has neither of the two.
        QTest::newRow("contacts pushed not JSON") << QStringLiteral("P_CTTS&{\"imei\"")
                                  << QStringLiteral("{\"cmd\":\"P_CTTS\",\"id\":8108,\"para\":{\"content\":[]},\"status\":\"0\"}");
    }

    void numbers() { check(); }

    // Many of these replies carry the request's id as an underscore suffix on the echo. The rows
    // fix which words use that suffix, which fall back on a fixed id and which ignore it.
    void places_data()
    {
        addColumns();
        // The suffix 8030 of the echo becomes the id. Each mark keeps its wire keys and gains
        // locationMarkID, markType and a text wearID, whether wearerId came as a number or as
        // text. "savedPlaces" takes mark 901, of type 0, and leaves out mark 902, of type 1.
        QTest::newRow("saved places") << QStringLiteral("R_Q_LOC_MARK&0&20261214001500123_8030&[{\"id\":901,\"wearerId\":5001,\"locationType\":0,\"name\":\"公园\"},{\"id\":902,\"wearerId\":\"5001\",\"locationType\":1,\"name\":\"家\"}]")
                                  << QStringLiteral("{\"cmd\":\"R_Q_LOC_MARK\",\"echo\":\"20261214001500123_8030\",\"id\":8030,\"para\":{\"locationMarks\":[{\"id\":901,\"locationMarkID\":901,\"locationType\":0,\"markType\":0,\"name\":\"公园\",\"wearID\":\"5001\",\"wearerId\":5001},{\"id\":902,\"locationMarkID\":902,\"locationType\":1,\"markType\":1,\"name\":\"家\",\"wearID\":\"5001\",\"wearerId\":\"5001\"}],\"status\":\"0\"},\"savedPlaces\":[{\"id\":901,\"locationMarkID\":901,\"locationType\":0,\"markType\":0,\"name\":\"公园\",\"wearID\":\"5001\",\"wearerId\":5001}]}");
        // Without a suffix on the echo the id falls back to 8035.
        QTest::newRow("places echo without id") << QStringLiteral("R_Q_LOC_MARK&0&20261214001500123&[]")
                                  << QStringLiteral("{\"cmd\":\"R_Q_LOC_MARK\",\"echo\":\"20261214001500123\",\"id\":8035,\"para\":{\"locationMarks\":[],\"status\":\"0\"},\"savedPlaces\":[]}");
        // A refusal has no "savedPlaces" key at all, so stored places cannot be replaced by an
        // empty list.
        QTest::newRow("places refused") << QStringLiteral("R_Q_LOC_MARK&1&20261214001500123_8030&busy")
                                  << QStringLiteral("{\"alert\":\"busy\",\"cmd\":\"R_Q_LOC_MARK\",\"echo\":\"20261214001500123_8030\",\"id\":8030,\"para\":{\"msg\":\"busy\",\"status\":\"1\"}}");
        QTest::newRow("places no status") << QStringLiteral("R_Q_LOC_MARK&")
                                  << QStringLiteral("!no status");
        // The new mark's id 903 is not handed on, and the "id" in the record is the request's,
        // from the echo.
        QTest::newRow("place created") << QStringLiteral("R_C_LOC_MARK&0&20261214001500123_8031&{\"id\":903}")
                                  << QStringLiteral("{\"cmd\":\"R_C_LOC_MARK\",\"id\":8031,\"para\":{\"status\":\"0\"}}");
        // An empty status passes here because the frame still has its further fields; para is
        // merely left empty. The bare word in the next row is what counts as no status.
        QTest::newRow("place created empty status") << QStringLiteral("R_C_LOC_MARK&&20261214001500123_8031")
                                  << QStringLiteral("{\"cmd\":\"R_C_LOC_MARK\",\"id\":8031,\"para\":{}}");
        QTest::newRow("place created no status") << QStringLiteral("R_C_LOC_MARK")
                                  << QStringLiteral("!no status");
        QTest::newRow("place updated") << QStringLiteral("R_U_LOC_MARK&0&20261214001500123_8032")
                                  << QStringLiteral("{\"cmd\":\"R_U_LOC_MARK\",\"id\":8032,\"para\":{\"status\":\"0\"}}");
        // The suffix has twenty digits and exceeds even an unsigned 64-bit integer, about 1.8e19.
        // It must not wrap to some other id, so the fallback 8028 is used.
        QTest::newRow("place updated refused") << QStringLiteral("R_U_LOC_MARK&1&20261214001500123_99999999999999999999&no such place")
                                  << QStringLiteral("{\"alert\":\"no such place\",\"cmd\":\"R_U_LOC_MARK\",\"id\":8028,\"para\":{\"msg\":\"no such place\",\"status\":\"1\"}}");
        QTest::newRow("place updated no status") << QStringLiteral("R_U_LOC_MARK")
                                  << QStringLiteral("!no status");
        // Two ids appear: the outer 8029 is the request's fallback, as this echo has no suffix,
        // and the one in para is the deleted mark's, merged in from the body.
        QTest::newRow("place deleted") << QStringLiteral("R_D_LOC_MARK&0&20261214001500123&{\"id\":903}")
                                  << QStringLiteral("{\"cmd\":\"R_D_LOC_MARK\",\"id\":8029,\"para\":{\"id\":903,\"status\":\"0\"}}");
        QTest::newRow("place deleted no status") << QStringLiteral("R_D_LOC_MARK")
                                  << QStringLiteral("!no status");
        // The home place words ignore the suffix: neither an id nor an echo reaches the record.
        // The body goes under "data" unchanged.
        QTest::newRow("home places created") << QStringLiteral("R_C_LOCATION_INFO&0&20261214001500123_8086&[{\"id\":1}]")
                                  << QStringLiteral("{\"cmd\":\"R_C_LOCATION_INFO\",\"para\":{\"data\":[{\"id\":1}],\"status\":\"0\"}}");
        // The reason is given as the alert, and para does not repeat it as "msg" as the saved
        // place words do.
        QTest::newRow("home places created refused") << QStringLiteral("R_C_LOCATION_INFO&1&20261214001500123_8086&busy")
                                  << QStringLiteral("{\"alert\":\"busy\",\"cmd\":\"R_C_LOCATION_INFO\",\"para\":{\"status\":\"1\"}}");
        QTest::newRow("home places created no status") << QStringLiteral("R_C_LOCATION_INFO")
                                  << QStringLiteral("!no status");
        QTest::newRow("home places updated") << QStringLiteral("R_U_LOCATION_INFO&0&20261214001500123_8089")
                                  << QStringLiteral("{\"cmd\":\"R_U_LOCATION_INFO\",\"para\":{\"status\":\"0\"}}");
        QTest::newRow("home places updated no status") << QStringLiteral("R_U_LOCATION_INFO&")
                                  << QStringLiteral("!no status");
        QTest::newRow("home places deleted") << QStringLiteral("R_D_LOCATION_INFO&0&20261214001500123_8091")
                                  << QStringLiteral("{\"cmd\":\"R_D_LOCATION_INFO\",\"para\":{\"status\":\"0\"}}");
        QTest::newRow("home places deleted no status") << QStringLiteral("R_D_LOCATION_INFO")
                                  << QStringLiteral("!no status");
        // A good status outweighs an unreadable body: "data" is left out and the reply still
        // counts as a success.
        QTest::newRow("school times created") << QStringLiteral("R_C_LOCATION_TIMES&0&20261214001500123_8088&not JSON")
                                  << QStringLiteral("{\"cmd\":\"R_C_LOCATION_TIMES\",\"para\":{\"status\":\"0\"}}");
        QTest::newRow("school times created no status") << QStringLiteral("R_C_LOCATION_TIMES")
                                  << QStringLiteral("!no status");
        QTest::newRow("school times updated") << QStringLiteral("R_U_LOCATION_TIMES&0&20261214001500123_8089")
                                  << QStringLiteral("{\"cmd\":\"R_U_LOCATION_TIMES\",\"para\":{\"status\":\"0\"}}");
        QTest::newRow("school times updated no status") << QStringLiteral("R_U_LOCATION_TIMES")
                                  << QStringLiteral("!no status");
        QTest::newRow("school times deleted") << QStringLiteral("R_D_LOCATION_TIMES&0&20261214001500123_8092")
                                  << QStringLiteral("{\"cmd\":\"R_D_LOCATION_TIMES\",\"para\":{\"status\":\"0\"}}");
        QTest::newRow("school times deleted no status") << QStringLiteral("R_D_LOCATION_TIMES")
                                  << QStringLiteral("!no status");
        // An object is as welcome as a list under "data", and its empty lists are kept.
        QTest::newRow("home school data") << QStringLiteral("R_Q_LOCATION_DATA&0&20261214010713409_8090&{\"locationInfos\":[],\"locationTimes\":[]}")
                                  << QStringLiteral("{\"cmd\":\"R_Q_LOCATION_DATA\",\"para\":{\"data\":{\"locationInfos\":[],\"locationTimes\":[]},\"status\":\"0\"}}");
        QTest::newRow("home school data no status") << QStringLiteral("R_Q_LOCATION_DATA")
                                  << QStringLiteral("!no status");
        QTest::newRow("push message kept") << QStringLiteral("R_C_PUSH_MESSAGE_HIS&0&20261214001500123_8093")
                                  << QStringLiteral("{\"cmd\":\"R_C_PUSH_MESSAGE_HIS\",\"para\":{\"status\":\"0\"}}");
        // The refusal is recorded in the status, but the text "busy" is dropped, so the user sees
        // no alert for it.
        QTest::newRow("push message refused quietly") << QStringLiteral("R_C_PUSH_MESSAGE_HIS&1&20261214001500123_8093&busy")
                                  << QStringLiteral("{\"cmd\":\"R_C_PUSH_MESSAGE_HIS\",\"para\":{\"status\":\"1\"}}");
        QTest::newRow("push message no status") << QStringLiteral("R_C_PUSH_MESSAGE_HIS")
                                  << QStringLiteral("!no status");
        // The push has no status of its own and gets "0", which gives it the shape of a reply.
        QTest::newRow("home school push") << QStringLiteral("P_HS&{\"imei\":\"860000000000011\",\"event\":\"arrived\"}")
                                  << QStringLiteral("{\"cmd\":\"P_HS\",\"para\":{\"data\":{\"event\":\"arrived\",\"imei\":\"860000000000011\"},\"status\":\"0\"}}");
        // Unreadable data just leaves "data" out; the next row, with no field at all, is an error.
        QTest::newRow("home school push not JSON") << QStringLiteral("P_HS&arrived")
                                  << QStringLiteral("{\"cmd\":\"P_HS\",\"para\":{\"status\":\"0\"}}");
        QTest::newRow("home school push without field") << QStringLiteral("P_HS")
                                  << QStringLiteral("!no data");
        // Coordinates become "cors", the fence's id becomes "areaID" both on the record and on the
        // area, and the shape is dropped. The outer "id" 8055 names the request, not the fence.
        QTest::newRow("fence") << QStringLiteral("R_G_ALERT_AREA&0&20261214010713396&{\"enabled\":true,\"geometries\":[{\"coordinates\":[[22.5445,114.0565],[22.5445,114.06],[22.5415,114.06],[22.5415,114.0565]],\"shape\":\"PG\"}],\"id\":301,\"name\":\"学校\"}")
                                  << QStringLiteral("{\"areaID\":301,\"cmd\":\"R_G_ALERT_AREA\",\"id\":8055,\"para\":{\"alertAreas\":[{\"areaID\":301,\"cors\":[[22.5445,114.0565],[22.5445,114.06],[22.5415,114.06],[22.5415,114.0565]],\"enabled\":true,\"name\":\"学校\"}],\"status\":\"0\"}}");
        // A geometry without coordinates gives no area, and then the record has no "areaID"
        // either, although the body names fence 3001.
        QTest::newRow("fence without coordinates") << QStringLiteral("R_G_ALERT_AREA&0&20261214001500123&{\"id\":3001,\"geometries\":[{\"shape\":\"PG\"}]}")
                                  << QStringLiteral("{\"cmd\":\"R_G_ALERT_AREA\",\"id\":8055,\"para\":{\"status\":\"0\"}}");
        QTest::newRow("fence refused") << QStringLiteral("R_G_ALERT_AREA&1&20261214001500123&no fence")
                                  << QStringLiteral("{\"alert\":\"no fence\",\"cmd\":\"R_G_ALERT_AREA\",\"id\":8055,\"para\":{\"msg\":\"no fence\",\"status\":\"1\"}}");
        QTest::newRow("fence no status") << QStringLiteral("R_G_ALERT_AREA")
                                  << QStringLiteral("!no status");
        // The id of the new fence goes into para, not to the top level as for a queried fence.
        QTest::newRow("fence created") << QStringLiteral("R_C_ALERT_AREA&0&20261214001500123&{\"id\":3002}")
                                  << QStringLiteral("{\"cmd\":\"R_C_ALERT_AREA\",\"id\":8052,\"para\":{\"areaID\":3002,\"status\":\"0\"}}");
        QTest::newRow("fence created no status") << QStringLiteral("R_C_ALERT_AREA&")
                                  << QStringLiteral("!no status");
        QTest::newRow("fence updated") << QStringLiteral("R_U_ALERT_AREA&0&20261214001500123&{\"id\":3001}")
                                  << QStringLiteral("{\"cmd\":\"R_U_ALERT_AREA\",\"id\":8053,\"para\":{\"areaID\":3001,\"status\":\"0\"}}");
        QTest::newRow("fence updated no status") << QStringLiteral("R_U_ALERT_AREA")
                                  << QStringLiteral("!no status");
        // Success needs no body here; the status is enough.
        QTest::newRow("fence switched") << QStringLiteral("R_ENABLE_ALERT_AREA&0&20261214001500123")
                                  << QStringLiteral("{\"cmd\":\"R_ENABLE_ALERT_AREA\",\"id\":8105,\"para\":{\"status\":\"0\"}}");
        QTest::newRow("fence switch refused") << QStringLiteral("R_ENABLE_ALERT_AREA&1&20261214001500123&no fence")
                                  << QStringLiteral("{\"alert\":\"no fence\",\"cmd\":\"R_ENABLE_ALERT_AREA\",\"id\":8105,\"para\":{\"msg\":\"no fence\",\"status\":\"1\"}}");
        QTest::newRow("fence switch no status") << QStringLiteral("R_ENABLE_ALERT_AREA")
                                  << QStringLiteral("!no status");
        // There is one entry per geometry, each with the fence's own id and name, and both entries
        // are expected to show the single point 22.5, 113.9. The push shares the id 8055 with the
        // query.
        QTest::newRow("fence pushed") << QStringLiteral("P_ALERT&3001&{\"id\":3001,\"name\":\"学校\",\"geometries\":[{\"coordinates\":[[22.5,113.9]]},{\"coordinates\":[]}]}")
                                  << QStringLiteral("{\"areaID\":3001,\"cmd\":\"P_ALERT\",\"id\":8055,\"para\":{\"alertAreas\":[{\"areaID\":3001,\"cors\":[[22.5,113.9]],\"name\":\"学校\"},{\"areaID\":3001,\"cors\":[[22.5,113.9]],\"name\":\"学校\"}],\"status\":\"0\"}}");
        // The second field still says 3001, but no "areaID" appears: the fence's id is taken from
        // the body and not from the field before it.
        QTest::newRow("fence pushed not JSON") << QStringLiteral("P_ALERT&3001&{")
                                  << QStringLiteral("{\"cmd\":\"P_ALERT\",\"id\":8055,\"para\":{\"status\":\"0\"}}");
        QTest::newRow("fence push short") << QStringLiteral("P_ALERT&3001")
                                  << QStringLiteral("!no fence");
        QTest::newRow("fence alarm") << QStringLiteral("P_ALERT_MSG&860000000000011&{\"imei\":\"860000000000011\",\"occurrenceTime\":\"20261214001500\",\"content\":\"离开了学校\"}")
                                  << QStringLiteral("{\"alarm\":{\"content\":\"离开了学校\",\"imei\":\"860000000000011\",\"occurrenceTime\":\"20261214001500\"}}");
        // A body that is not an object is an empty reading, while a frame that ends before the
        // body is an error.
        QTest::newRow("fence alarm without object") << QStringLiteral("P_ALERT_MSG&860000000000011&[]")
                                  << QStringLiteral("{}");
        QTest::newRow("fence alarm short") << QStringLiteral("P_ALERT_MSG&860000000000011")
                                  << QStringLiteral("!no alarm");
        QTest::newRow("friends") << QStringLiteral("R_Q_FRI&0&20261214001500123&[{\"imei\":\"860000000000011\",\"friends\":[{\"id\":1,\"imei\":\"860000000000029\",\"name\":\"小红\"}]}]")
                                  << QStringLiteral("{\"cmd\":\"R_Q_FRI\",\"id\":8080,\"para\":{\"friends\":[{\"friends\":[{\"id\":1,\"imei\":\"860000000000029\",\"name\":\"小红\"}],\"imei\":\"860000000000011\"}],\"status\":\"0\"}}");
        QTest::newRow("friends refused") << QStringLiteral("R_Q_FRI&1&20261214001500123&busy")
                                  << QStringLiteral("{\"alert\":\"busy\",\"cmd\":\"R_Q_FRI\",\"id\":8080,\"para\":{\"msg\":\"busy\",\"status\":\"1\"}}");
        QTest::newRow("friends no status") << QStringLiteral("R_Q_FRI&")
                                  << QStringLiteral("!no status");
        // The body's message becomes the alert and only the friends go into para, with a supplied
        // status.
        QTest::newRow("friendship pushed") << QStringLiteral("P_FRI&{\"message\":\"小明和小红成为了好友\",\"friends\":[{\"id\":1,\"imei\":\"860000000000029\"}]}")
                                  << QStringLiteral("{\"alert\":\"小明和小红成为了好友\",\"cmd\":\"P_FRI\",\"id\":8080,\"para\":{\"friends\":[{\"id\":1,\"imei\":\"860000000000029\"}],\"status\":\"0\"}}");
        // Without a friends list the message is still shown, but no command or status is recorded,
        // so nothing suggests that the list has changed.
        QTest::newRow("friendship pushed without friends") << QStringLiteral("P_FRI&{\"message\":\"hello\"}")
                                  << QStringLiteral("{\"alert\":\"hello\"}");
        QTest::newRow("friendship push without field") << QStringLiteral("P_FRI")
                                  << QStringLiteral("!no friendship record");
        // The third field is the watch here and goes into para as "imei". The success text is the
        // fifth field, as it is for saved numbers.
        QTest::newRow("friend renamed") << QStringLiteral("R_U_FRI&0&860000000000011&ok&renamed")
                                  << QStringLiteral("{\"cmd\":\"R_U_FRI\",\"id\":8082,\"para\":{\"imei\":\"860000000000011\",\"status\":\"0\",\"successMsg\":\"renamed\"}}");
        // The watch is kept on a refusal as well, so the receiver knows which rename failed.
        QTest::newRow("friend rename refused") << QStringLiteral("R_U_FRI&1&860000000000011&no such friend")
                                  << QStringLiteral("{\"alert\":\"no such friend\",\"cmd\":\"R_U_FRI\",\"id\":8082,\"para\":{\"imei\":\"860000000000011\",\"msg\":\"no such friend\",\"status\":\"1\"}}");
        QTest::newRow("friend rename no status") << QStringLiteral("R_U_FRI")
                                  << QStringLiteral("!no status");
        QTest::newRow("friend removed") << QStringLiteral("R_D_FRI&0&860000000000011")
                                  << QStringLiteral("{\"cmd\":\"R_D_FRI\",\"id\":8083,\"para\":{\"imei\":\"860000000000011\",\"status\":\"0\"}}");
        QTest::newRow("friend removed no status") << QStringLiteral("R_D_FRI&")
                                  << QStringLiteral("!no status");
        // The time arrives with a two-digit year and is completed to four: 261214001500 becomes
        // 20261214001500. The position moves into "loc", where locateType is renamed locType.
        QTest::newRow("track") << QStringLiteral("R_Q_LOCATION&0&20261214001500123&{\"list\":[{\"time\":\"261214001500\",\"locateType\":1,\"lon\":113.9,\"lat\":22.5}]}")
                                  << QStringLiteral("{\"cmd\":\"R_Q_LOCATION\",\"echo\":\"20261214001500123\",\"id\":8063,\"para\":{\"locs\":[{\"loc\":{\"lat\":22.5,\"locType\":1,\"lon\":113.9},\"time\":\"20261214001500\"}],\"status\":\"0\"}}");
        // An unreadable track is an empty "locs", the same as a day without positions; the echo
        // still links it to its request.
        QTest::newRow("track not JSON") << QStringLiteral("R_Q_LOCATION&0&20261214001500123&{\"list\":")
                                  << QStringLiteral("{\"cmd\":\"R_Q_LOCATION\",\"echo\":\"20261214001500123\",\"id\":8063,\"para\":{\"locs\":[],\"status\":\"0\"}}");
        QTest::newRow("track no status") << QStringLiteral("R_Q_LOCATION")
                                  << QStringLiteral("!no status");
        // The wire's short keys m and i become "mac" and "ssid", and the strength keeps its key
        // and its sign.
        QTest::newRow("networks") << QStringLiteral("R_G_TRACKER_WIFI&0&20261214001500123&[{\"m\":\"a4:56:02:11:22:33\",\"i\":\"home\",\"s\":-60}]")
                                  << QStringLiteral("{\"cmd\":\"R_G_TRACKER_WIFI\",\"echo\":\"20261214001500123\",\"id\":8056,\"para\":{\"status\":\"0\",\"wifis\":[{\"mac\":\"a4:56:02:11:22:33\",\"s\":-60,\"ssid\":\"home\"}]}}");
        // A missing body leaves "wifis" out but is no error, unlike the missing bodies of the
        // relations and wishes queries.
        QTest::newRow("networks short") << QStringLiteral("R_G_TRACKER_WIFI&0&20261214001500123")
                                  << QStringLiteral("{\"cmd\":\"R_G_TRACKER_WIFI\",\"echo\":\"20261214001500123\",\"id\":8056,\"para\":{\"status\":\"0\"}}");
        QTest::newRow("networks no status") << QStringLiteral("R_G_TRACKER_WIFI&")
                                  << QStringLiteral("!no status");
        QTest::newRow("network corrected") << QStringLiteral("R_U_WIFI_LOCATION&0&20261214001500123")
                                  << QStringLiteral("{\"cmd\":\"R_U_WIFI_LOCATION\",\"id\":8058,\"para\":{\"status\":\"0\"}}");
        QTest::newRow("network correction refused") << QStringLiteral("R_U_WIFI_LOCATION&1&20261214001500123&busy")
                                  << QStringLiteral("{\"alert\":\"busy\",\"cmd\":\"R_U_WIFI_LOCATION\",\"id\":8058,\"para\":{\"msg\":\"busy\",\"status\":\"1\"}}");
        QTest::newRow("network correction no status") << QStringLiteral("R_U_WIFI_LOCATION&")
                                  << QStringLiteral("!no status");
    }

    void places() { check(); }

    // The latest-data rows are the ones that also carry typed reports, which readingOf() prints
    // beside para. In the rows that hold a report, "stored" repeats para without the status.
    void latestData_data()
    {
        addColumns();
        // The address contains an "&", so the body must be everything after the third separator,
        // not the fourth piece of a full split. The status text ending in 851100101000 yields
        // power 85, act.ss becomes "step", lct.id becomes "tag" and hourTime24 1 becomes true. The
        // empty network list is kept as "wifis" but leaves hasWifi false.
        QTest::newRow("latest data") << QStringLiteral("R_Q_TLD&0&20261214001500123&[{\"act\":{\"ss\":1200},\"hit\":\"\",\"hourTime24\":1,\"imei\":\"860000000000011\",\"lct\":{\"address\":\"深圳市南山区科技园&南区\",\"i\":\"20261214001500\",\"id\":1,\"o\":113.9436,\"radius\":30,\"signal\":4,\"t\":0,\"u\":22.5405,\"wifi\":[],\"wt\":1},\"st\":\"0000000000000851100101000\"}]")
                                  << QStringLiteral("{\"cmd\":\"R_Q_TLD\",\"id\":8004,\"para\":{\"imei\":\"860000000000011\",\"loc\":{\"address\":\"深圳市南山区科技园&南区\",\"lat\":22.5405,\"locType\":0,\"lon\":113.9436,\"radius\":30,\"tag\":1},\"power\":85,\"signal\":4,\"status\":\"0\",\"step\":1200,\"time\":\"20261214001500\",\"wifis\":[],\"wt\":1},\"reports\":[{\"hasWifi\":false,\"hit\":\"\",\"imei\":\"860000000000011\",\"power\":85,\"push\":false,\"settings\":[[{\"key\":\"hourTime24\",\"value\":true}]],\"st\":\"0000000000000851100101000\",\"stored\":{\"imei\":\"860000000000011\",\"loc\":{\"address\":\"深圳市南山区科技园&南区\",\"lat\":22.5405,\"locType\":0,\"lon\":113.9436,\"radius\":30,\"tag\":1},\"power\":85,\"signal\":4,\"step\":1200,\"time\":\"20261214001500\",\"wifis\":[],\"wt\":1}}]}");
        // The reports are present but empty, because the reply was accepted; the refusal in the
        // next row has no "reports" key.
        QTest::newRow("latest data not JSON") << QStringLiteral("R_Q_TLD&0&20261214001500123&[{\"imei\"")
                                  << QStringLiteral("{\"cmd\":\"R_Q_TLD\",\"id\":8004,\"para\":{\"status\":\"0\"},\"reports\":[]}");
        QTest::newRow("latest data refused") << QStringLiteral("R_Q_TLD&E003&20261214001500123&手表不存在")
                                  << QStringLiteral("{\"alert\":\"手表不存在\",\"cmd\":\"R_Q_TLD\",\"id\":8004,\"para\":{\"msg\":\"手表不存在\",\"status\":\"E003\"}}");
        QTest::newRow("latest data no status") << QStringLiteral("R_Q_TLD&")
                                  << QStringLiteral("!no status");
        // The imei comes as a number and leaves as text. The position has no radius and gets 200,
        // where the row above keeps its own 30. The second entry names no watch and is skipped, so
        // one report remains, with "push" true. The status text ending in 091100101010 gives power
        // 9.
        QTest::newRow("latest data pushed") << QStringLiteral("TLD&{\"data\":[{\"act\":{\"ss\":300},\"hit\":\"1-2\",\"imei\":860000000000029,\"lct\":{\"i\":\"20261214001600\",\"o\":113.95,\"t\":2,\"u\":22.54,\"wt\":1},\"st\":\"0000000000000091100101010\"},{\"st\":\"names no watch\"}]}")
                                  << QStringLiteral("{\"cmd\":\"TLD\",\"id\":8004,\"para\":{\"imei\":\"860000000000029\",\"loc\":{\"lat\":22.54,\"locType\":2,\"lon\":113.95,\"radius\":200},\"power\":9,\"status\":\"0\",\"step\":300,\"time\":\"20261214001600\",\"wt\":1},\"reports\":[{\"hasWifi\":false,\"hit\":\"1-2\",\"imei\":\"860000000000029\",\"power\":9,\"push\":true,\"settings\":[],\"st\":\"0000000000000091100101010\",\"stored\":{\"imei\":\"860000000000029\",\"loc\":{\"lat\":22.54,\"locType\":2,\"lon\":113.95,\"radius\":200},\"power\":9,\"step\":300,\"time\":\"20261214001600\",\"wt\":1}}]}");
        QTest::newRow("latest data push without field") << QStringLiteral("TLD")
                                  << QStringLiteral("!no status");
        // The type becomes text here: "2", not 2. The second entry has a latitude but no
        // longitude, so it keeps its imei and gets no "loc", as half a position is useless. The
        // bare 7 is no object and is skipped.
        QTest::newRow("positions") << QStringLiteral("R_Q_TLL&0&20261214001500123&[{\"imei\":\"860000000000011\",\"time\":\"20261214001500\",\"lon\":113.9,\"lat\":22.5,\"t\":2},{\"imei\":\"860000000000029\",\"lat\":22.5},7]")
                                  << QStringLiteral("{\"cmd\":\"R_Q_TLL\",\"id\":8005,\"para\":{\"locs\":[{\"imei\":\"860000000000011\",\"loc\":{\"lat\":22.5,\"locType\":\"2\",\"lon\":113.9},\"time\":\"20261214001500\"},{\"imei\":\"860000000000029\"}],\"status\":\"0\"}}");
        // 1e300 fits no integer, and converting it directly would be undefined behaviour in C++,
        // so the type must come out as "0" while the position itself is kept.
        QTest::newRow("positions type out of range") << QStringLiteral("R_Q_TLL&0&20261214001500123&[{\"imei\":\"860000000000011\",\"lon\":1,\"lat\":2,\"t\":1e300}]")
                                  << QStringLiteral("{\"cmd\":\"R_Q_TLL\",\"id\":8005,\"para\":{\"locs\":[{\"imei\":\"860000000000011\",\"loc\":{\"lat\":2,\"locType\":\"0\",\"lon\":1}}],\"status\":\"0\"}}");
        QTest::newRow("positions not JSON") << QStringLiteral("R_Q_TLL&0&20261214001500123&[")
                                  << QStringLiteral("{\"cmd\":\"R_Q_TLL\",\"id\":8005,\"para\":{\"locs\":[],\"status\":\"0\"}}");
        QTest::newRow("positions no status") << QStringLiteral("R_Q_TLL")
                                  << QStringLiteral("!no status");
        QTest::newRow("member notice") << QStringLiteral("P_TRACKER_NOTICE_TO_MEMBER&{\"imei\":\"860000000000011\",\"title\":\"通知\",\"content\":\"家长会\"}")
                                  << QStringLiteral("{\"cmd\":\"P_TRACKER_NOTICE_TO_MEMBER\",\"para\":{\"content\":\"家长会\",\"imei\":\"860000000000011\",\"title\":\"通知\"}}");
        // An empty notice is still a notice and gives an empty para; only the frame without a
        // field is refused.
        QTest::newRow("member notice empty") << QStringLiteral("P_TRACKER_NOTICE_TO_MEMBER&{}")
                                  << QStringLiteral("{\"cmd\":\"P_TRACKER_NOTICE_TO_MEMBER\",\"para\":{}}");
        QTest::newRow("member notice without field") << QStringLiteral("P_TRACKER_NOTICE_TO_MEMBER")
                                  << QStringLiteral("!no notice");
    }

    void latestData() { check(); }
    // This set needs QByteArray payloads, because picture bytes would not survive conversion to a
    // QString. The rows with side 0 are those whose record must hold no picture.
    void headImage_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("expected"); // the record without its image, or "!" and why
        QTest::addColumn<int>("side");         // as the picture's bytes kept in the record announce it
        // A 4 x 4 picture is enough, since the test checks only that the kept bytes still decode
        // to this width.
        const QByteArray png = pngOfSide(4);
        // The wearer id is the part of the third field before the underscore:
        // 5001_20261214001500123 gives "5001". The expected text has no image, because headImage()
        // takes it out first.
        QTest::newRow("head image") << "R_G_WEARER_AVATAR&0&5001_20261214001500123&{}&" + png
                                    << R"({"cmd":"R_G_WEARER_AVATAR","para":{"info":{},"status":"0","wearID":"5001"}})" << 4;
        // An "&" is the byte 0x26, which can occur anywhere in a PNG, so the picture must run to
        // the end of the frame and not stop at a separator. The third field has no underscore here
        // and is used whole as the id.
        QTest::newRow("ampersands after the image") << "R_G_WEARER_AVATAR&0&5001&{\"lut\":\"1\"}&" + png + "&&"
                                                    << R"({"cmd":"R_G_WEARER_AVATAR","para":{"info":{"lut":"1"},"status":"0","wearID":"5001"}})" << 4;
        // A refused request gives an empty record and not an error, so the picture's absence is
        // expected.
        QTest::newRow("no image") << QByteArray("R_G_WEARER_AVATAR&1&5001_20261214001500123&no image&") << "{}" << 0;
        // The part before the underscore is "../5001". An id that is not plain digits must be
        // turned down even though the picture with it is valid.
        QTest::newRow("wearer id names a path") << "R_G_WEARER_AVATAR&0&../5001_1&{}&" + png
                                                << "!the wearer id is not a plain number" << 0;
        // The bytes are a GIF signature with no image behind it, so recognising the first bytes is
        // not enough to pass.
        QTest::newRow("not an image") << QByteArray("R_G_WEARER_AVATAR&0&5001_1&{}&GIF89a") << "!the head image does not decode" << 0;
        QTest::newRow("too few fields") << QByteArray("R_G_WEARER_AVATAR&0&5001_1&{}") << "!no image" << 0;
        // A compressed drawing must be refused like the plain one in the next row: the head image
        // has to be a raster picture, not a vector drawing.
        QTest::newRow("an svgz head image") << "R_G_WEARER_AVATAR&0&5001_1&{}&" + gzipOf(svgDrawing())
                                            << "!the head image does not decode" << 0;
        QTest::newRow("an svg head image") << "R_G_WEARER_AVATAR&0&5001_1&{}&" + svgDrawing()
                                           << "!the head image does not decode" << 0;
        // The claimed size is 3.6 billion pixels, or 14.4 billion bytes at four bytes a pixel. The
        // frame has to be turned down without setting aside that much memory.
        QTest::newRow("a png claiming 60000 x 60000") << "R_G_WEARER_AVATAR&0&5001_1&{}&" + pngClaimingSize(QSize(60000, 60000))
                                                      << "!the head image does not decode" << 0;
    }

    // Does for the binary frame what check() does for text, and additionally checks the picture,
    // which is compared by its width because raw bytes have no place in a readable expected text.
    void headImage()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, expected);
        QFETCH(int, side);
        // Binary decoders are looked up by a separate method, and the word is spelled out since
        // this test covers a single command.
        const auto decode = table.binaryDecoder(QStringLiteral("R_G_WEARER_AVATAR"));
        QVERIFY(decode);
        // Not const, because the next step removes the image from the record.
        QZ_SocketDecoded decoded = decode(payload);
        // The pixels are decoded later, off the main thread: the record keeps the bytes.
        const QByteArray bytes = decoded.record.take(QStringLiteral("imageBytes")).toByteArray();
        // Must come after the image has been taken out; otherwise its bytes would be printed as
        // part of the record and the expected text could not match.
        QCOMPARE(readingOf(decoded), expected);
        // With no image in the record the bytes are empty, fromData() gives a null image, and its
        // width is 0. That is why the refused rows expect side 0, and it also catches a decoder
        // that reports an error but still leaves a picture behind.
        QCOMPARE(QImage::fromData(bytes).width(), side);
    }
};

// The .moc include after this has to stay at the end of the file: the Q_OBJECT class is defined in
// a .cpp, so its generated code must be compiled here, where the full class is visible.
QZ_TEST_REGISTER(TstPeoplePlacesDecoders)
#include "tst_peopleplacesdecoders.moc"
