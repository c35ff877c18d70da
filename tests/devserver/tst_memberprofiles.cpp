/*
 * Plays requests for reading and saving a member's profile and for changing the phone number
 * against the simulator, without a network. Small builders assemble the form fields, each with a
 * JSON copy of its values in "info", and the reply's "ret" is compared with the expected code. The
 * profile service works on the test's own world, so a save is checked by reading the account there
 * afterwards. A number change takes two requests in order: one for a code to the new number, then
 * one that presents it.
 */
#include "DevServerMemberProfiles.h"
#include "DevServerWorld.h"
#include "QZTest.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
using Fields = DevServerMemberProfiles::Fields;

// No reply gives an empty object, whose "ret" is undefined and so does not equal 0 in a direct
// comparison.
QJsonObject bodyOf(const std::optional<DevServerMemberProfiles::Reply> &reply)
{
    return reply ? QJsonDocument::fromJson(reply->body).object() : QJsonObject();
}

// Compact JSON has no spaces or line breaks: a lone uid becomes {"uid":"10001"}.
QString compactInfo(const QJsonObject &info)
{
    return QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact));
}

// The fields are an ordered list, not a map, and their order is part of the request: swapping the
// first two is refused with 1.
Fields memberInfo(const QString &memberId)
{
    return {{"memberId", memberId}, {"opt", "3"}, {"auth", "{}"}, {"info", compactInfo({{"uid", memberId}})}};
}

// The phone travels in "info" alone. "info" has to stay the last field, since a refusal case
// replaces it through last().
Fields memberModify(const QString &name, const QString &email, const QString &phone)
{
    const QJsonObject info{{"uid", "10001"}, {"memName", name}, {"email", email}, {"phone", phone}};
    return {{"name", name}, {"email", email}, {"memberId", "10001"}, {"opt", "8"}, {"auth", "{}"}, {"info", compactInfo(info)}};
}

Fields changeCaptcha(const QString &phone, const QString &newPhone, const QString &captchaType = "3")
{
    const QJsonObject info{{"phone", newPhone}, {"captchaType", captchaType}};
    return {{"phone", phone}, {"newPhone", newPhone}, {"memberId", "10001"}, {"opt", "7"}, {"auth", "{}"},
            {"info", compactInfo(info)}};
}

// The member id goes into both "memberId" and the "uid" of "info", so a request for another
// account still agrees with itself.
Fields phoneModify(const QString &phone, const QString &newPhone, const QString &captcha,
                   const QString &memberId = "10001")
{
    const QJsonObject info{{"uid", memberId}, {"phone", phone}, {"newPhone", newPhone}, {"captcha", captcha}};
    return {{"phone", phone}, {"newPhone", newPhone}, {"captcha", captcha}, {"memberId", memberId},
            {"opt", "4"},     {"auth", "{}"},         {"info", compactInfo(info)}};
}

// The account is looked up by 13800000000 even after a number change, when its profile already
// holds the new phone. The world must contain that account.
QString profileValue(const DevServerWorld &world, const QString &key)
{
    return world.account("13800000000")->profile.value(key).toString();
}
} // namespace

// The account service's profile and number change as the simulator plays them against its world,
// the wire checks included (the screens' tests cover the client's side over TLS).
class TstMemberProfiles : public QObject {
    Q_OBJECT

    DevServerWorld mWorld;
    // Declared after the world it works on, so it is destroyed first.
    std::unique_ptr<DevServerMemberProfiles> mProfiles;

private slots:
    // Runs before every test and every data row, so no saved profile or pending code carries over.
    void init()
    {
        mWorld = DevServerWorld::demo();
        mProfiles = std::make_unique<DevServerMemberProfiles>(mWorld);
    }

    void profileIsTheWorldsAndSavesStay()
    {
        const QJsonObject read = bodyOf(mProfiles->answer("/api/member_info", memberInfo("10001")));
        QCOMPARE(read.value("ret"), 0);
        // The whole object is compared, so an extra key would fail as much as a missing one.
        QCOMPARE(read.value("data").toObject(), (QJsonObject{{"name", "小明爸爸"}, {"email", "xiaoming.dad@example.com"},
                                                              {"qq", "10001001"}, {"phone", "13800000000"}}));
        QCOMPARE(bodyOf(mProfiles->answer("/member_modify", memberModify("爸爸", "d@qq.com", "13800000000"))).value("ret"), 0);
        QCOMPARE(profileValue(mWorld, "name"), QStringLiteral("爸爸"));
        QCOMPARE(profileValue(mWorld, "email"), QStringLiteral("d@qq.com"));
        // An unknown path gets no reply at all, rather than a reply with an error code.
        QVERIFY(!mProfiles->answer("/member_infos", memberInfo("10001")));
    }

    void numberChangeTakesTheCodeSentToTheNewNumber()
    {
        QCOMPARE(bodyOf(mProfiles->answer("/phone_mod_captcha", changeCaptcha("13800000000", "13800000009"))).value("ret"), 0);
        QCOMPARE(mProfiles->changeCode("13800000009"), QStringLiteral("527364"));
        // The code serves the number it was sent to, and the account that asked.
        QCOMPARE(bodyOf(mProfiles->answer("/phone_modify", phoneModify("13800000000", "13800000008", "527364"))).value("ret"), 4);
        // The number and code are right, but member 10002 did not ask for them.
        QCOMPARE(bodyOf(mProfiles->answer("/phone_modify", phoneModify("", "13800000009", "527364", "10002"))).value("ret"), 4);
        // Succeeds after two refusals, so a failed attempt must not use up the code.
        QCOMPARE(bodyOf(mProfiles->answer("/phone_modify", phoneModify("13800000000", "13800000009", "527364"))).value("ret"), 0);
        QCOMPARE(profileValue(mWorld, "phone"), QStringLiteral("13800000009"));
        // Once the change is made the code is gone.
        QVERIFY(mProfiles->changeCode("13800000009").isEmpty());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<int>("ret");
        Fields reordered = memberInfo("10001");
        reordered.swapItemsAt(0, 1);
        Fields foreignInfo = memberModify("爸爸", "d@qq.com", "");
        // The outer memberId stays 10001 while "info" says 10002.
        foreignInfo.last().second = compactInfo({{"uid", "10002"}, {"memName", "爸爸"}, {"email", "d@qq.com"}, {"phone", ""}});
        QTest::newRow("info: fields out of order") << "/member_info" << reordered << 1;
        QTest::newRow("info: unknown member") << "/member_info" << memberInfo("99999") << 5;
        QTest::newRow("modify: info names another uid") << "/member_modify" << foreignInfo << 1;
        QTest::newRow("modify: empty nickname") << "/member_modify" << memberModify("", "d@qq.com", "") << 1;
        QTest::newRow("captcha: type 1") << "/phone_mod_captcha" << changeCaptcha("", "13800000009", "1") << 1;
        // The new number is one digit short of the usual 11.
        QTest::newRow("captcha: 10 digits") << "/phone_mod_captcha" << changeCaptcha("", "1380000000") << 1;
        // The same number and code succeed in the test above; here no code was requested first, so
        // the answer is 4.
        QTest::newRow("modify number: no code asked") << "/phone_modify" << phoneModify("", "13800000009", "527364") << 4;
    }

    void refusals()
    {
        QFETCH(QString, path);
        QFETCH(Fields, fields);
        // A missing reply turns into 0 here, which no row expects, so it still fails.
        QTEST(bodyOf(mProfiles->answer(path, fields)).value("ret").toInt(), "ret");
        // A refusal must leave the profile as it was.
        QCOMPARE(profileValue(mWorld, "name"), QStringLiteral("小明爸爸"));
        QCOMPARE(profileValue(mWorld, "phone"), QStringLiteral("13800000000"));
    }

    void currentNumberMustBeTheAccounts()
    {
        // The code is requested first, so that the wrong current number is the reason for the 6,
        // not a missing code.
        mProfiles->answer("/phone_mod_captcha", changeCaptcha("", "13800000009"));
        QCOMPARE(bodyOf(mProfiles->answer("/phone_modify", phoneModify("13900000000", "13800000009", "527364"))).value("ret"), 6);
        QCOMPARE(profileValue(mWorld, "phone"), QStringLiteral("13800000000"));
    }
};

QZ_TEST_REGISTER(TstMemberProfiles)
#include "tst_memberprofiles.moc"
