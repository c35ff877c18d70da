/*
 * Plays registration and password reset forms straight against DevServerAccountFlows, without a
 * network, and checks the "ret" number of the JSON reply together with what became of the
 * accounts. A phone registration goes through three steps in order: ask for an image code, send it
 * back, then register with the SMS code this yields. The flows work on the DevServerWorld they are
 * given, so the tests look into that world afterwards to see whether an account was added and
 * which password it accepts. The demo world supplies fixed codes, while a default-constructed
 * world has them drawn.
 */
#include "DevServerAccountFlows.h"
#include "DevServerWorld.h"
#include "QZTest.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
using Fields = DevServerAccountFlows::Fields;

// A missing reply, or a body that is no JSON object, gives an empty object. Its "ret" is undefined
// and equals no number, so a direct comparison fails; after toInt() it would read as 0.
QJsonObject json(const std::optional<DevServerAccountFlows::Reply> &reply)
{
    return reply ? QJsonDocument::fromJson(reply->body).object() : QJsonObject();
}

QString infoOf(const QJsonObject &info)
{
    return QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact));
}

// Phone, password and captcha appear twice, as plain fields and inside the JSON text of "info",
// and the two must agree. The order of the pairs counts as well: the refusal rows take this form
// and break one of these rules at a time.
Fields phoneRegistration(const QString &phone, const QString &password, const QString &captcha)
{
    const QJsonObject info{{"loginId", phone}, {"password", password}, {"clientId", "c"}, {"captcha", captcha}};
    return {{"loginName", phone}, {"password", password}, {"captcha", captcha}, {"source", "6"},
            {"clientId", "c"},    {"opt", "1"},           {"auth", "{}"},       {"info", infoOf(info)}};
}
} // namespace

// The account service's registration and reset as the simulator plays them against its world,
// the wire checks included (the client's own tests cover the happy paths over TLS).
class TstAccountFlows : public QObject {
    Q_OBJECT

    DevServerWorld mWorld;
    // Works on mWorld itself: an account registered here is found through mWorld. It is declared
    // after mWorld and so destroyed before it, and init() builds it anew so that no code is left
    // over from the test before.
    std::unique_ptr<DevServerAccountFlows> mFlows;

private slots:
    void init()
    {
        mWorld = DevServerWorld::demo();
        mFlows = std::make_unique<DevServerAccountFlows>(mWorld);
    }

    void demoWorldFixesTheCodes()
    {
        // This path has the /api prefix, the other tests leave it out; both forms reach the same
        // answers.
        const auto image = mFlows->answer("/api/registration_img", {{"loginName", "13911112222"}});
        QVERIFY(image);
        QCOMPARE(image->contentType, QByteArray("image/png"));
        QVERIFY(!QImage::fromData(image->body, "PNG").isNull());
        QCOMPARE(mFlows->imageCode("13911112222"), QStringLiteral("7315"));
        QCOMPARE(json(mFlows->answer("/api/img_code", {{"loginName", "13911112222"}, {"code", "7315"}})).value("ret"), 0);
        // The SMS code is there because the image code was accepted one line earlier.
        QCOMPARE(mFlows->smsCode("13911112222"), QStringLiteral("482916"));
    }

    void codesAreDrawnWithoutAFixedOne()
    {
        // A world without a description has no fixed code, so only the length can be checked.
        DevServerWorld bare;
        DevServerAccountFlows flows(bare);
        flows.answer("/registration_img", {{"loginName", "13911112222"}});
        QCOMPARE(flows.imageCode("13911112222").size(), 4);
    }

    // Two clients asking for codes of the same number at once each keep their own: the codes
    // belong to the client's session.
    void codesBelongToTheClientsSession()
    {
        DevServerWorld bare;
        DevServerAccountFlows flows(bare);
        const QString phone = QStringLiteral("13911112222");
        flows.answer("/registration_img", {{"loginName", phone}}, "a");
        const QString first = flows.imageCode(phone);
        QString second;
        // With equal codes, b would rightly be accepted with a's code and the refusal below would
        // prove nothing.
        do { // drawn codes may happen to be the same
            flows.answer("/registration_img", {{"loginName", phone}}, "b");
            second = flows.imageCode(phone);
        } while (second == first);
        // The later request by b has not replaced a's code: the same digits are wrong (2) for b
        // and right (0) for a.
        QCOMPARE(json(flows.answer("/img_code", {{"loginName", phone}, {"code", first}}, "b")).value("ret"), 2);
        QCOMPARE(json(flows.answer("/img_code", {{"loginName", phone}, {"code", first}}, "a")).value("ret"), 0);
        // smsCode() is asked by phone alone, so a's code has to be read before b's step is
        // accepted and brings another.
        const QString smsOfA = flows.smsCode(phone);
        QCOMPARE(json(flows.answer("/img_code", {{"loginName", phone}, {"code", second}}, "b")).value("ret"), 0);
        const QString smsOfB = flows.smsCode(phone);
        // The drawn SMS codes may coincide too; then a's code would be right for b, and this step
        // is left out.
        if (smsOfA != smsOfB)
            QCOMPARE(json(flows.answer("/phoneRegistration", phoneRegistration(phone, "secret1", smsOfA), "b")).value("ret"), 4);
        // The refused attempt by b has not used up a's code.
        QCOMPARE(json(flows.answer("/phoneRegistration", phoneRegistration(phone, "secret1", smsOfA), "a")).value("ret"), 0);
    }

    // The expected numbers follow the kind of refusal: 1 for a form whose order or contents do not
    // fit, 2 for a wrong image code, 3 for an account that exists, 4 for a wrong SMS code, 5 for
    // an unknown account.
    void refusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<int>("ret");
        // The digits are right, but refusals() asks for the code of 13911112222, so they do not
        // count for this phone.
        QTest::newRow("image code of another phone") << "/img_code" << Fields{{"loginName", "13900000000"}, {"code", "7315"}} << 2;
        QTest::newRow("image code fields swapped") << "/img_code" << Fields{{"code", "7315"}, {"loginName", "13911112222"}} << 1;
        QTest::newRow("registration without SMS code") << "/phoneRegistration"
                                                       << phoneRegistration("13933334444", "secret1", "482916") << 4;
        // Only the first two pairs, loginName and password, change places; the values stay valid,
        // so the order alone is refused.
        Fields reordered = phoneRegistration("13911112222", "secret1", "482916");
        reordered.swapItemsAt(0, 1);
        QTest::newRow("registration fields out of order") << "/phoneRegistration" << reordered << 1;
        Fields mismatched = phoneRegistration("13911112222", "secret1", "482916");
        // Pair 1 is the password. The "info" text still says secret1.
        mismatched[1].second = "other-pw";
        QTest::newRow("info differs from the plain fields") << "/phoneRegistration" << mismatched << 1;
        QTest::newRow("existing account") << "/registration"
                                          << Fields{{"loginName", "13800000000"}, {"password", "secret1"},
                                                    {"confirmPassword", "secret1"}, {"email", "a@b.example"},
                                                    {"source", "1"}} << 3;
        QTest::newRow("reset of an unknown account")
            << "/password_reset_requestEx"
            << Fields{{"param", "nobody"}, {"opt", "9"}, {"auth", "{}"}, {"info", infoOf({{"loginId", "nobody"}})}} << 5;
        QTest::newRow("reset with a wrong code")
            << "/password_resetEx"
            << Fields{{"loginName", "13800000000"}, {"password", "newpass1"}, {"captcha", "000000"}, {"opt", "5"},
                      {"auth", "{}"},
                      {"info", infoOf({{"phone", "13800000000"}, {"password", "newpass1"}, {"captcha", "000000"}})}}
            << 4;
    }

    // The image and SMS steps for 13911112222 are done before the row's form is sent. A form for
    // that number thus has valid codes behind it and is refused for the row's own reason.
    void refusals()
    {
        QFETCH(QString, path);
        QFETCH(Fields, fields);
        const qsizetype accounts = mWorld.accounts().size();
        mFlows->answer("/registration_img", {{"loginName", "13911112222"}});
        mFlows->answer("/img_code", {{"loginName", "13911112222"}, {"code", "7315"}});
        QTEST(json(mFlows->answer(path, fields)).value("ret").toInt(), "ret");
        QCOMPARE(mWorld.accounts().size(), accounts); // refused: no account added
        // Some rows send another password for this existing account; its old one must still work.
        QVERIFY(mWorld.authenticate("13800000000", "demo1234"));
    }

    // A social login's derived account registers on the plain form with the digest of its id as
    // its password; a typed password keeps its 6 to 16 characters.
    void plainRegistrationPasswords_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("ret");
        // The digest form is exactly 32 lowercase hexadecimal digits. The same digits in capitals,
        // or 31 of them, are measured as a typed password and are too long for one, as are the 17
        // characters of the third row.
        QTest::newRow("digest of a derived account") << "0f3e5a9c27b14d6e8a1c3b5d7f902468" << 0;
        QTest::newRow("typed") << "secret1" << 0;
        QTest::newRow("too long to be typed") << "secret1secret1sec" << 1;
        QTest::newRow("digest in capitals") << "0F3E5A9C27B14D6E8A1C3B5D7F902468" << 1;
        QTest::newRow("digest one digit short") << "0f3e5a9c27b14d6e8a1c3b5d7f90246" << 1;
    }

    void plainRegistrationPasswords()
    {
        QFETCH(QString, password);
        const QString name = QStringLiteral("WB_5812345678");
        // The plain form needs no image or SMS code beforehand.
        const QJsonObject reply = json(mFlows->answer("/registration", {{"loginName", name},
                                                                         {"password", password},
                                                                         {"confirmPassword", password},
                                                                         {"email", "5812345678@luvetra.example"},
                                                                         {"source", "4"}}));
        QTEST(reply.value("ret").toInt(), "ret");
        // The account can log in exactly when the reply was 0, so a refusal that still created it
        // would show.
        QCOMPARE(bool(mWorld.authenticate(name, password)), reply.value("ret").toInt() == 0);
    }

    void registrationCreatesALoginAccount()
    {
        mFlows->answer("/registration_img", {{"loginName", "13911112222"}});
        mFlows->answer("/img_code", {{"loginName", "13911112222"}, {"code", "7315"}});
        const QJsonObject reply = json(mFlows->answer("/phoneRegistration", phoneRegistration("13911112222", "secret1", "482916")));
        QCOMPARE(reply.value("ret").toInt(), 0);
        const auto account = mWorld.authenticate("13911112222", "secret1");
        QVERIFY(account);
        // The id is text; one that is no number converts to 0 and fails here too.
        QVERIFY(account->userId.toLongLong() > 10002);
        // A new account starts without a watch.
        QVERIFY(account->imeis.isEmpty());
        QVERIFY(mFlows->smsCode("13911112222").isEmpty()); // a code serves once
    }
};

QZ_TEST_REGISTER(TstAccountFlows)
#include "tst_accountflows.moc"
