/*
 * Sends account requests to a simulated service and checks the posted fields, the status a reply
 * or failure leads to, and the notices the user gets. Before each test init() starts a new
 * simulator, deploys its address and key, and marks a member as logged in. Operations take their
 * address and member id from that shared state when they are built, so a test that needs another
 * host deploys it first. run() then drives a request to its finished signal, after which the tests
 * read the request, the simulator's received list and the recording notifier.
 */
#include "AccountServiceSimulator.h"
#include "DevServerCertificates.h"
#include "QZTest.h"
#include "QZTestDeployment.h"
#include "QZTestWorld.h"
#include "QZ_AccountRequest.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_GlobalData.h"
#include "QZ_Reachability.h"
#include "QZ_RegistrationPost.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace {
// The key that both the deployment and the simulator start with, so that check values verify
// unless a test changes one side.
const QString kTestKey = QStringLiteral("Tk9Lm2Qw7Er4Ty1Ui8Op5As3Df6Gh0Jk");
// Given to the simulator alone, this makes the key the client holds a stale one.
const QString kRenewedKey = QStringLiteral("Nw4Rb8Yc2Vx6Zq0Ps3Hm7Kt1Lj5Fd9Ga");
const QString kApiPath = QStringLiteral("/pacehub/api");

using Factory = std::function<QZ_AccountOperation()>;

// Maps the names used in the test rows to functions that build the operation. The table is filled
// again on each call because the simulator, and with it the news address, is new for each test. An
// unknown name makes at() throw.
const std::map<QString, Factory> &operationTable(const QString &newsUrl)
{
    static std::map<QString, Factory> table;
    // The ad list entry copies newsUrl, since the static table outlives the argument. It adds a
    // slash on purpose: the expected path is still "/api/adList", without a double slash.
    table = {
        {"1 phone registration", [] { return QZ_AccountOperation::phoneRegistration("13800138000", "pw123456", "4321"); }},
        {"2 account login", [] { return QZ_AccountOperation::accountLogin("13800138000", "pw123456", "oauth-77"); }},
        {"3 member info", [] { return QZ_AccountOperation::memberInfo(); }},
        {"4 phone modify", [] { return QZ_AccountOperation::phoneModify("", "13900139000", "8765"); }},
        {"5 password reset", [] { return QZ_AccountOperation::passwordReset("13800138000", "n3wPass", "1111"); }},
        {"6 password change", [] { return QZ_AccountOperation::passwordChange("old+pw&1", "new=pw 2"); }},
        {"7 registration code", [] { return QZ_AccountOperation::registrationCaptcha("13800138000"); }},
        {"7 phone change code", [] { return QZ_AccountOperation::phoneChangeCaptcha("13800138000", "13900139000"); }},
        {"8 member modify", [] { return QZ_AccountOperation::memberModify("小明 +1&x=y", "a+b@qq.com", "13800138000"); }},
        {"9 password reset request", [] { return QZ_AccountOperation::passwordResetRequest("guardian_01"); }},
        {"10 ad list", [newsUrl] { return QZ_AccountOperation::adList(newsUrl + "/"); }},
    };
    return table;
}
} // namespace

class TstAccountRequest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<AccountServiceSimulator> mServer;
    // Bound once, when the test object is made, so it relies on QZTestWorld keeping the same
    // notifier object through its resets.
    QZ_RecordingNotifier &mNotifier = QZTestWorld::notifier();
    QTemporaryDir mDir;

    // Loads a deployment of these values and re-reads the edition.
    void deploy(const QJsonObject &root)
    {
        // The values have to be loaded before the shared system config is dropped and made again,
        // or the new one would still see the earlier deployment.
        QVERIFY(loadTestDeployment(mDir.path(), root));
        QZ_SystemConfig::resetShared();
        QZ_SystemConfig::shareSystemConfig()->setVersionType(QZ_SystemConfig::kEditionMain);
    }

    // Points the account host at addressHost ("" removes it).
    void deployAccountHost(const QString &addressHost)
    {
        // Besides the host, this names the CA file for the simulator's certificate and the
        // starting key. No scheme is given here; the test for plain http sets one itself.
        deploy({{"hosts", QJsonObject{{"A1", addressHost}}}, {"caFile", DevServerCertificates::sharedCaFile()},
                {"httpVerifyKey", kTestKey}});
    }

    // Runs one request to its end and returns it (owned by the test).
    std::unique_ptr<QZ_AccountRequest> run(const QZ_AccountOperation &operation)
    {
        // The request is still alive after it finishes, so the caller can read its status, data
        // and posted text.
        auto request = std::make_unique<QZ_AccountRequest>(operation);
        // The spy must be connected before start(). Its wait() counts only signals that arrive
        // while it waits, so this helper relies on finished coming from the event loop and not
        // from within start().
        QSignalSpy spy(request.get(), &QZ_AccountRequest::finished);
        request->start();
        // Running out of time only prints a warning and still returns the request, so each caller
        // has to check the status itself.
        if (!spy.wait(QZTest::kEventMsecs))
            qWarning("account request opt %d did not finish", operation.opt);
        return request;
    }

    // "name=value" of each posted field, in order.
    static QStringList postedFields(const AccountServiceSimulator::Received &in)
    {
        // The values are compared decoded, one list entry to a field, so a value such as "小明
        // +1&x=y" stays one entry although it contains the form's own separators.
        QStringList posted;
        for (const auto &[name, value] : in.fields)
            posted << name + "=" + value;
        return posted;
    }

    // The texts of the recorded notices of one kind: "alert", "toast" or "busy". An empty list
    // means that none was shown.
    QStringList shown(const QString &kind) const
    {
        QStringList out;
        for (const auto &s : mNotifier.shownOfKind(kind))
            out << s.text;
        return out;
    }

private slots:
    void init()
    {
        // The order matters: the world is reset first, the simulator must be listening before its
        // port can be deployed, and the member is logged in last, on top of the loaded deployment.
        QZTestWorld::reset();
        mServer = std::make_unique<AccountServiceSimulator>();
        QVERIFY(mServer->start());
        mServer->setVerifyKey(kTestKey);
        deployAccountHost(QStringLiteral("127.0.0.1:%1").arg(mServer->port()));
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        // Stops here if the deployment did not reach the shared data, since otherwise the later
        // check values would fail for a reason that is hard to see.
        QCOMPARE(data->mHttpVerifyKey, kTestKey);
        data->mLoginSuccess = true;
        // This id comes back as memberId in the plain fields, as uid in the info object and as uid
        // in auth.
        data->mLoginUidStr = "20481";
    }
    void cleanup()
    {
        mServer.reset();
    }

    void eachOperationPostsItsPathAndFields_data()
    {
        // plainFields are the fields expected ahead of opt, auth and info; info is the decoded
        // object of the last one. An operation with an empty plainFields list carries its values
        // in info alone.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("opt");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("plainFields");
        QTest::addColumn<QVariantMap>("info");
        const QString nimbrose = "nimbrose";
        QTest::newRow("1 phone registration")
            << "1 phone registration" << 1 << kApiPath + "/phoneRegistration"
            << QStringList{"loginName=13800138000", "password=pw123456", "captcha=4321", "source=6",
                           "clientId=" + nimbrose}
            << QVariantMap{{"loginId", "13800138000"}, {"password", "pw123456"}, {"clientId", nimbrose},
                           {"captcha", "4321"}};
        // The login posts to the bare API path with no plain fields, so the name, password and
        // OAuth value are expected in info only.
        QTest::newRow("2 account login")
            << "2 account login" << 2 << kApiPath << QStringList{}
            << QVariantMap{{"loginId", "13800138000"}, {"password", "pw123456"}, {"clientId", nimbrose},
                           {"oauthValue", "oauth-77"}};
        QTest::newRow("3 member info") << "3 member info" << 3 << kApiPath + "/member_info"
                                       << QStringList{"memberId=20481"} << QVariantMap{{"uid", "20481"}};
        // The empty old number is still posted, as "phone=" and as an empty value in info, rather
        // than left out.
        QTest::newRow("4 phone modify")
            << "4 phone modify" << 4 << kApiPath + "/phone_modify"
            << QStringList{"phone=", "newPhone=13900139000", "captcha=8765", "memberId=20481"}
            << QVariantMap{{"uid", "20481"}, {"phone", ""}, {"newPhone", "13900139000"}, {"captcha", "8765"}};
        QTest::newRow("5 password reset")
            << "5 password reset" << 5 << kApiPath + "/password_resetEx"
            << QStringList{"loginName=13800138000", "password=n3wPass", "captcha=1111"}
            << QVariantMap{{"phone", "13800138000"}, {"password", "n3wPass"}, {"captcha", "1111"}};
        QTest::newRow("6 password change with form-special characters")
            << "6 password change" << 6 << kApiPath << QStringList{}
            << QVariantMap{{"password", "old+pw&1"}, {"newPassword", "new=pw 2"}, {"uid", "20481"}};
        QTest::newRow("7 registration code")
            << "7 registration code" << 7 << kApiPath + "/registrationCaptcha" << QStringList{"loginName=13800138000"}
            << QVariantMap{{"phone", "13800138000"}, {"captchaType", "1"}};
        // Both code requests use opt 7 and differ in path and captchaType, 1 or 3. Here info names
        // the new number as its phone, while the plain fields hold the old and the new one.
        QTest::newRow("7 phone change code")
            << "7 phone change code" << 7 << kApiPath + "/phone_mod_captcha"
            << QStringList{"phone=13800138000", "newPhone=13900139000", "memberId=20481"}
            << QVariantMap{{"phone", "13900139000"}, {"captchaType", "3"}};
        // The phone number passed to this operation appears in info but not among the plain
        // fields.
        QTest::newRow("8 member modify with chinese and form-special characters")
            << "8 member modify" << 8 << kApiPath + "/member_modify"
            << QStringList{"name=小明 +1&x=y", "email=a+b@qq.com", "memberId=20481"}
            << QVariantMap{{"uid", "20481"}, {"memName", "小明 +1&x=y"}, {"email", "a+b@qq.com"},
                           {"phone", "13800138000"}};
        QTest::newRow("9 password reset request")
            << "9 password reset request" << 9 << kApiPath + "/password_reset_requestEx"
            << QStringList{"param=guardian_01"} << QVariantMap{{"loginId", "guardian_01"}};
        // This one goes to the news service instead of the account path. It has no values of its
        // own, yet opt, auth and an empty info object are still posted.
        QTest::newRow("10 ad list on the news service")
            << "10 ad list" << 10 << "/api/adList" << QStringList{} << QVariantMap{};
    }
    void eachOperationPostsItsPathAndFields()
    {
        QFETCH(QString, operation);
        QFETCH(int, opt);
        QFETCH(QString, path);
        QFETCH(QStringList, plainFields);
        QFETCH(QVariantMap, info);

        // The simulator plays the news service too, so its own base address is passed in for the
        // ad list.
        const auto request = run(operationTable(mServer->baseUrl()).at(operation)());
        QCOMPARE(request->status().code, QZ_HttpJob::StatusCode::Success);
        QVERIFY(request->isSuccess());

        QCOMPARE(mServer->received().size(), 1);
        const AccountServiceSimulator::Received &in = mServer->received().first();
        QCOMPARE(in.path, path);
        const QStringList posted = postedFields(in);
        // Checks the start of the list, then the total, then the three names at the end. Phone
        // registration has 5 plain fields, so 8 are posted, with opt at index 5, auth at 6 and
        // info at 7. The count is checked before at() so that no index runs past the end.
        QCOMPARE(posted.mid(0, plainFields.size()), plainFields);
        QCOMPARE(posted.size(), plainFields.size() + 3);
        QCOMPARE(in.fields.at(plainFields.size()).first, "opt");
        QCOMPARE(in.fields.at(plainFields.size() + 1).first, "auth");
        QCOMPARE(in.fields.at(plainFields.size() + 2).first, "info");
        QCOMPARE(in.opt(), opt);
        // Compared as a map, so the order of keys does not matter here; the next check pins the
        // exact text against what the request says it posted.
        QCOMPARE(QJsonDocument::fromJson(in.infoText).object().toVariantMap(), info);
        QCOMPARE(in.infoText, request->postedInfoText());
        QVERIFY2(in.crcValid, "the service could not verify the check value");
        QCOMPARE(in.auth.value("uid").toString(), "20481");
        // A busy indicator may have been shown, but none may be left once the request has
        // finished.
        QCOMPARE(mNotifier.visibleBusyCount(), 0);
        QVERIFY(shown("alert").isEmpty());
        QVERIFY(shown("toast").isEmpty());
    }

    void successCarriesTheReplyData_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("successText");
        QTest::newRow("msg given") << QJsonObject{{"ret", 0}, {"msg", "ok"}, {"data", QJsonObject{{"name", "Lily"}}}}
                                   << "ok";
        // Without a msg the request supplies its own success text, which is the one expected here.
        QTest::newRow("no msg") << QJsonObject{{"ret", 0}, {"data", QJsonObject{{"name", "Lily"}}}}
                                << "网络请求成功";
    }
    void successCarriesTheReplyData()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, successText);
        // The first argument is the opt the reply is meant for; memberInfo posts opt 3.
        mServer->scriptReply(3, reply);
        const auto request = run(QZ_AccountOperation::memberInfo());
        QVERIFY(request->isSuccess());
        QCOMPARE(request->ret(), 0);
        QCOMPARE(request->successText(), successText);
        QCOMPARE(request->data().toMap().value("name").toString(), "Lily");
        // Shown exactly once and, by the next line, hidden again.
        QCOMPARE(shown("busy").size(), 1);
        QCOMPARE(mNotifier.visibleBusyCount(), 0);
    }

    void replyRule_data()
    {
        // The rows show two channels: a service error is expected as an alert with the reply's msg
        // or a general text, a reply that cannot be understood as a toast. Success and the two
        // -107 rows expect neither.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QZ_HttpJob::StatusCode>("error");
        QTest::addColumn<QStringList>("alerts");
        QTest::addColumn<QStringList>("toasts");
        using E = QZ_HttpJob::StatusCode;
        QTest::newRow("other ret shows msg") << QByteArray(R"({"ret":-3,"msg":"验证码错误"})") << E::ServiceError
                                             << QStringList{"验证码错误"} << QStringList{};
        QTest::newRow("other ret without msg") << QByteArray(R"({"ret":5})") << E::ServiceError
                                               << QStringList{"网络请求失败"} << QStringList{};
        QTest::newRow("other ret with empty msg") << QByteArray(R"({"ret":1,"msg":""})") << E::ServiceError
                                                  << QStringList{"网络请求失败"} << QStringList{};
        // A ret given as text is accepted when it reads as an integer; the "NaN" row further down
        // is the counterpart that is not.
        QTest::newRow("ret as text zero succeeds") << QByteArray(R"({"ret":"0"})") << E::Success << QStringList{}
                                                   << QStringList{};
        QTest::newRow("non-JSON body") << QByteArray("<html>502 Bad Gateway</html>") << E::MalformedReply
                                       << QStringList{} << QStringList{"网络请求失败"};
        QTest::newRow("JSON array") << QByteArray("[0]") << E::MalformedReply << QStringList{}
                                    << QStringList{"网络请求失败"};
        QTest::newRow("ret 1e300 is no integer") << QByteArray(R"({"ret":1e300})") << E::MalformedReply
                                                 << QStringList{} << QStringList{"网络请求失败"};
        QTest::newRow("ret -1e300 is no integer") << QByteArray(R"({"ret":-1e300})") << E::MalformedReply
                                                  << QStringList{} << QStringList{"网络请求失败"};
        QTest::newRow("ret NaN as text is no integer") << QByteArray(R"({"ret":"NaN"})") << E::MalformedReply
                                                       << QStringList{} << QStringList{"网络请求失败"};
        // 9223372036854775808 is one more than the largest signed 64-bit value, so it has to be
        // rejected and not wrapped or clamped into a valid code.
        QTest::newRow("ret 2^63 is no integer") << QByteArray(R"({"ret":9223372036854775808})") << E::MalformedReply
                                                << QStringList{} << QStringList{"网络请求失败"};
        QTest::newRow("object without ret is no success") << QByteArray(R"({"msg":"x"})") << E::MalformedReply
                                                          << QStringList{} << QStringList{"网络请求失败"};
        // This code can bring a new key. With the key absent, or a number instead of text, the
        // result is still a service error, but no alert appears and the stored key stays.
        QTest::newRow("-107 without key changes nothing") << QByteArray(R"({"ret":-107})") << E::ServiceError
                                                          << QStringList{} << QStringList{};
        QTest::newRow("-107 with a numeric key changes nothing") << QByteArray(R"({"ret":-107,"key":12})")
                                                                 << E::ServiceError << QStringList{}
                                                                 << QStringList{};
    }
    void replyRule()
    {
        QFETCH(QByteArray, body);
        QFETCH(QZ_HttpJob::StatusCode, error);
        QFETCH(QStringList, alerts);
        QFETCH(QStringList, toasts);
        // The body is sent raw, as some rows are not JSON or not an object. Opt 9 is that of the
        // password reset request started below.
        mServer->scriptRawReply(9, body);
        const auto request = run(QZ_AccountOperation::passwordResetRequest("guardian_01"));
        QCOMPARE(request->status().code, error);
        QCOMPARE(shown("alert"), alerts);
        QCOMPARE(shown("toast"), toasts);
        QCOMPARE(mNotifier.visibleBusyCount(), 0);
        // Checked for each row: no reply in this table may replace the stored key.
        QCOMPARE(QZ_GlobalData::shareQZData()->mHttpVerifyKey, kTestKey);
    }

    void staleKeyIsRenewedAndTheNextRequestUsesIt()
    {
        // Only the simulator changes its key. The client still signs with the deployed one, so the
        // first request arrives with a check value that does not verify.
        mServer->setVerifyKey(kRenewedKey);

        const auto first = run(QZ_AccountOperation::memberInfo());
        QCOMPARE(first->status().code, QZ_HttpJob::StatusCode::ServiceError);
        // The reply is treated as an expired key and the new key is stored, but the request itself
        // still fails and the user is asked to try again.
        QVERIFY(first->keyExpired());
        QVERIFY(first->keyRenewed());
        QCOMPARE(QZ_GlobalData::shareQZData()->mHttpVerifyKey, kRenewedKey);
        QCOMPARE(shown("alert"), QStringList{"网络请求失败,请重试"});
        QCOMPARE(mServer->received().size(), 1); // not repeated by itself
        QVERIFY(!mServer->received().first().crcValid);

        // A new request is needed to use the renewed key; it is the second one the simulator
        // receives, and its check value verifies.
        const auto second = run(QZ_AccountOperation::memberInfo());
        QVERIFY(second->isSuccess());
        QCOMPARE(mServer->received().size(), 2);
        QVERIFY(mServer->received().last().crcValid);
    }

    void transportFailures_data()
    {
        // "drop" and "stall" are scripted in the simulator, while "refused" needs an address where
        // nobody listens.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QZ_HttpJob::StatusCode>("error");
        QTest::newRow("connection dropped") << "drop" << QZ_HttpJob::StatusCode::NetworkError;
        QTest::newRow("connection refused") << "refused" << QZ_HttpJob::StatusCode::NetworkError;
        QTest::newRow("no answer within the time-out") << "stall" << QZ_HttpJob::StatusCode::Timeout;
    }
    void transportFailures()
    {
        QFETCH(QString, fault);
        QFETCH(QZ_HttpJob::StatusCode, error);
        if (fault == "drop") {
            mServer->dropConnections(3);
        } else if (fault == "stall") {
            mServer->scriptStall(3);
        } else {
            // A second simulator is started just to get a free port. It is destroyed at the end of
            // the inner block, which leaves the port closed for the connection attempt.
            quint16 closedPort = 0;
            {
                AccountServiceSimulator gone;
                QVERIFY(gone.start());
                closedPort = gone.port();
            }
            deployAccountHost(QStringLiteral("127.0.0.1:%1").arg(closedPort));
        }
        // Built only after the fault is set up, because the operation takes its address from the
        // deployment current at that moment.
        QZ_AccountRequest request(QZ_AccountOperation::memberInfo());
        QSignalSpy finished(&request, &QZ_AccountRequest::finished);
        request.start();
        if (fault == "stall") {
            // The request must have reached the simulator before the clock is moved, so that the
            // time-out strikes a request that is under way. Advancing the test clock avoids the
            // real wait.
            QTRY_COMPARE(mServer->received().size(), 1);
            QZ_Timing::advance(QZ_HttpJob::kDefaultTimeoutMsecs); // not a byte for the whole time-out
        }
        // The time-out can finish the request inside advance(). wait() would then see no new
        // signal and fail, so the count is looked at first.
        QVERIFY(finished.size() == 1 || finished.wait(QZTest::kEventMsecs));
        QCOMPARE(request.status().code, error);
        QVERIFY(!request.isSuccess());
        QCOMPARE(shown("toast"), QStringList{"网络请求失败"});
        QVERIFY(shown("alert").isEmpty());
        QCOMPARE(mNotifier.visibleBusyCount(), 0);
    }

    void requestWithoutEndpointIsNeverStarted_data()
    {
        QTest::addColumn<QString>("accountHost");
        QTest::addColumn<bool>("adList");
        QTest::newRow("no account host") << "" << false;
        // Here an account host is deployed, so the missing address can only come from the empty
        // news address given to adList.
        QTest::newRow("no news service address") << "127.0.0.1:1" << true;
    }
    void requestWithoutEndpointIsNeverStarted()
    {
        QFETCH(QString, accountHost);
        QFETCH(bool, adList);
        deployAccountHost(accountHost);
        const QZ_AccountOperation operation =
            adList ? QZ_AccountOperation::adList(QString()) : QZ_AccountOperation::memberInfo();
        // The precondition of both rows: the operation exists but has no address.
        QVERIFY(operation.url.isEmpty());
        // Must be announced before the request runs. QTest fails the test if the warning never
        // comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no usable address"));
        const auto request = run(operation);
        QCOMPARE(request->status().code, QZ_HttpJob::StatusCode::Refused);
        QVERIFY(!request->status().message.isEmpty());
        // The refusal comes before any busy indicator, and the simulator, though running, hears
        // nothing.
        QVERIFY(shown("busy").isEmpty());
        QVERIFY(mServer->received().isEmpty());
    }

    void plainFormsPostOnlyTheirFields_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("fields");
        // The password is expected twice, the second time as confirmPassword, although the caller
        // gives it once.
        QTest::newRow("oversea registration")
            << kApiPath + "/registration"
            << QStringList{"loginName=Guardian", "password=pw+1&x", "confirmPassword=pw+1&x", "email=a+b@mail.example",
                           "source=1", "clientId=nimbrose"};
        QTest::newRow("image code") << kApiPath + "/img_code" << QStringList{"loginName=13800138000", "code=7a1Z"};
    }
    void plainFormsPostOnlyTheirFields()
    {
        QFETCH(QString, path);
        // The row's path also selects the operation: the one ending in "/img_code" checks an image
        // code, the other registers a user name.
        const auto request = run(path.endsWith("/img_code")
                                     ? QZ_AccountOperation::imageCodeCheck("13800138000", "7a1Z")
                                     : QZ_AccountOperation::usernameRegistration("Guardian", "pw+1&x", "a+b@mail.example"));
        QVERIFY(request->isSuccess());
        QCOMPARE(mServer->received().size(), 1);
        const AccountServiceSimulator::Received &in = mServer->received().first();
        QCOMPARE(in.path, path);
        // The whole list is compared, so opt, auth or info after the plain fields would fail the
        // test.
        QTEST(postedFields(in), "fields");
    }

    void secretsAreNeverPostedToAPlainHttpAddress_data()
    {
        // The numbers select the sender in the test body, where 3 falls to the last branch.
        QTest::addColumn<int>("sender");
        QTest::newRow("account login with a password") << 0;
        QTest::newRow("automatic registration") << 1;
        QTest::newRow("phone registration") << 2;
        QTest::newRow("oversea registration, a plain form") << 3;
    }
    void secretsAreNeverPostedToAPlainHttpAddress()
    {
        QFETCH(int, sender);
        // A listener that would accept a TCP connection, so that an attempt to connect shows up as
        // a pending one instead of just failing.
        QTcpServer plain;
        QVERIFY(plain.listen(QHostAddress::LocalHost));
        // The scheme for this host is set to http, which is what has to make the senders refuse.
        deploy({{"hosts", QJsonObject{{"A1", QStringLiteral("127.0.0.1:%1").arg(plain.serverPort())}}},
                {"httpSchemes", QJsonObject{{"A1", "http"}}}});

        // Held by the common base class, since one sender is a QZ_RegistrationPost and the others
        // are account requests.
        std::unique_ptr<QZ_HttpJob> job;
        if (sender == 0)
            job = std::make_unique<QZ_AccountRequest>(QZ_AccountOperation::accountLogin("13800138000", "pw123456"));
        else if (sender == 1)
            job = std::make_unique<QZ_RegistrationPost>("guardian", "pw123456", "g@luvetra.example", "1");
        else if (sender == 2)
            job = std::make_unique<QZ_AccountRequest>(QZ_AccountOperation::phoneRegistration("13800138000", "pw123456", "482916"));
        else
            job = std::make_unique<QZ_AccountRequest>(QZ_AccountOperation::usernameRegistration("guardian", "pw123456", "g@x.example"));
        QSignalSpy spy(job.get(), &QZ_HttpJob::finished);
        // The pattern asks for the account path at the start of the warning and "plain http" after
        // it, so an unrelated warning does not satisfy it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^http account /pacehub/api.* plain http"));
        job->start();
        QVERIFY(spy.wait(QZTest::kEventMsecs));
        QCOMPARE(job->status().code, QZ_HttpJob::StatusCode::Refused);
        // spy.wait() has run the event loop by now, so a connection made before the refusal would
        // be pending here.
        QVERIFY(!plain.hasPendingConnections());
        QVERIFY(mServer->received().isEmpty());
    }

    void unreachableNetworkAlertsAndSendsNothing()
    {
        // Nothing in this class sets this back, so the tests that follow rely on the reset in
        // init() to be reachable again.
        QZ_Reachability::shared()->setForcedReachable(false);
        const auto request = run(QZ_AccountOperation::memberInfo());
        // The code is the same as for a refused connection, but the notice differs: an alert with
        // a title here, a toast there, and no busy indicator at all.
        QCOMPARE(request->status().code, QZ_HttpJob::StatusCode::NetworkError);
        QCOMPARE(shown("alert"), QStringList{"网络连接不可用,请检查设置"});
        QCOMPARE(mNotifier.shownOfKind("alert").first().title, "温馨提示");
        QVERIFY(shown("busy").isEmpty());
        QVERIFY(mServer->received().isEmpty());
    }

    void silentSenderGetsOutcomesWithoutNotices()
    {
        mServer->setVerifyKey(kRenewedKey);
        QZ_AccountRequest request(QZ_AccountOperation::accountLogin("13800138000", "pw123456"));
        // Empty feedback has to be set before start(), ahead of the point where a busy indicator
        // would appear.
        request.setFeedback({});
        QSignalSpy spy(&request, &QZ_AccountRequest::finished);
        request.start();
        QVERIFY(spy.wait(QZTest::kEventMsecs));
        QCOMPARE(request.status().code, QZ_HttpJob::StatusCode::ServiceError);
        // The stale key is renewed even for a silent sender; only the notices are left out.
        QCOMPARE(QZ_GlobalData::shareQZData()->mHttpVerifyKey, kRenewedKey);
        QVERIFY(mNotifier.shown().isEmpty());
    }

    void abandonedRequestReportsNothingAndHidesItsBusyIndicator()
    {
        mServer->scriptStall(3);
        auto request = std::make_unique<QZ_AccountRequest>(QZ_AccountOperation::memberInfo());
        QSignalSpy spy(request.get(), &QZ_AccountRequest::finished);
        request->start();
        // Waits until the request is in flight, so that abandon() ends a running exchange and not
        // one that has yet to be sent.
        QTRY_COMPARE(mServer->received().size(), 1);
        request->abandon();
        // Checked before the event loop runs again: abandon() itself has to hide the indicator.
        QCOMPARE(mNotifier.visibleBusyCount(), 0);
        QZ_Timing::advance(60 * 1000); // past the time-out too
        // Gives events still queued their chance to be delivered, so that a late finished signal
        // or toast would be caught by the checks below.
        QCoreApplication::processEvents();
        QCOMPARE(spy.size(), 0);
        QVERIFY(mNotifier.shownOfKind("toast").isEmpty());
    }
};

// As the class is declared in a source file, its moc output is included right after it; QTest
// finds the private slots through that meta-object.
QZ_TEST_REGISTER(TstAccountRequest)
#include "tst_accountrequest.moc"
