// The story services against the simulator's story server: the request each sends, the record a
// reply gives, the codes and faults as the delegate sees them, replies read on the worker (in the
// order they came, none for a service gone or cancelled meanwhile), the three tries of a stalled
// call on virtual time, one request per service, the JSON form's codes, and the MAC report.

#include "QZTest.h"

#include "BTStoryServices.h"
#include "BTUserDefaults.h"
#include "QZTestWorld.h"
#include "QZ_Timing.h"
#include "ReportMachineMac.h"
#include "StoryRecords.h"
#include "StoryServiceWorld.h"

#include <QSemaphore>
#include <QThread>

#include <atomic>

Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {
// Where a gated read waits for the test; past it the test has failed already.
constexpr int kGateMsecs = 60000;

// The guide service whose record read notes its thread and waits until the test opens its gate.
class GatedGuideService : public BTGetGuideListService {
public:
    struct Gate {
        QSemaphore open;
        std::atomic<QThread *> readOn{nullptr};
    };

    explicit GatedGuideService(std::shared_ptr<Gate> gate) : BTGetGuideListService(0), mGate(std::move(gate)) {}

protected:
    RecordReader responseRecordReader() const override
    {
        return [read = BTGetGuideListService::responseRecordReader(), gate = mGate](const UniAttribute &attributes) {
            gate->readOn = QThread::currentThread();
            gate->open.tryAcquire(1, kGateMsecs);
            return read(attributes);
        };
    }

private:
    std::shared_ptr<Gate> mGate;
};

// Waits until the service's request has ended, whatever its outcome.
bool waitForRequestEnd(const BTBaseService &service)
{
    const KPVelaHTTPRequest *request = service.request();
    if (!request)
        return false;
    if (!request->isRunning() && request->status().code != QZ_HttpJob::StatusCode::Pending)
        return true;
    QSignalSpy ended(request, &QZ_HttpJob::finished);
    return ended.wait(QZTest::kEventMsecs);
}
} // namespace

class TestStoryServices : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<StoryServiceWorld> mWorld;

private slots:
    void init()
    {
        QZTestWorld::reset();
        ReportMachineMac::setSendingFlg(false);
        mWorld = std::make_unique<StoryServiceWorld>();
        QVERIFY(mWorld->deploy());
    }
    void cleanup() { mWorld.reset(); }

    void guideListSendsItsRecordAndReadsTheReply()
    {
        RecordingServiceDelegate delegate;
        BTGetGuideListService service(0x1'0000'0067LL);
        service.setServiceDelegate(&delegate);
        service.sendServiceRequest();
        QTRY_COMPARE(delegate.results.size(), 1);

        const DevServerStoryService::Received &in = mWorld->story().received().constFirst();
        QCOMPARE(in.servant, QStringLiteral("machine"));
        QCOMPARE(in.function, QStringLiteral("getCustomGuideList"));
        const auto request = UniAttribute::objectWithAttributeData<SGetCustomGuideInfoReq>(in.request);
        QVERIFY(request);
        QCOMPARE(request->sComm.uDevice, 60088888u);
        QCOMPARE(request->sComm.uLastID, 103u); // the low 32 bits
        QCOMPARE(request->sComm.uCount, 100u);
        QCOMPARE(request->sComm.uAgeplanID, 99u);

        const BTServiceResult &result = delegate.results.constFirst();
        QVERIFY(result.ok());
        const auto *reply = dynamic_cast<const SGetCustomGuideInfoResp *>(result.record.get());
        QVERIFY(reply);
        QCOMPARE(reply->vecGuideInfo.size(), 3);
        QVERIFY(reply->vecSGuideAlbum && reply->vecSGuideAlbum->size() == 5); // those after album 103
    }

    void theReplyIsReadAfterItsCallbackOffTheMainThread()
    {
        RecordingServiceDelegate delegate;
        auto gate = std::make_shared<GatedGuideService::Gate>();
        GatedGuideService service(gate);
        service.setServiceDelegate(&delegate);
        service.sendServiceRequest();
        // The reply's callback only hands the reply on: nothing is read, nothing delivered.
        qsizetype resultsAtTheCallback = -1;
        connect(service.request(), &QZ_HttpJob::finished, this, [&] { resultsAtTheCallback = delegate.results.size(); });
        QVERIFY(waitForRequestEnd(service));
        QCOMPARE(resultsAtTheCallback, 0);
        // The read holds its worker, not the main thread, which goes on running events.
        QTRY_VERIFY(gate->readOn.load() != nullptr);
        QVERIFY(gate->readOn.load() != QThread::currentThread());
        QTest::qWait(20);
        QVERIFY(delegate.results.isEmpty());
        gate->open.release();
        QTRY_COMPARE(delegate.results.size(), 1);
        QVERIFY(dynamic_cast<const SGetCustomGuideInfoResp *>(delegate.results.constFirst().record.get()));
    }

    void theGuideReplyIsNotReadInItsCallback()
    {
        RecordingServiceDelegate delegate;
        BTGetGuideListService service(0);
        service.setServiceDelegate(&delegate);
        service.sendServiceRequest();
        qsizetype resultsAtTheCallback = -1;
        connect(service.request(), &QZ_HttpJob::finished, this, [&] { resultsAtTheCallback = delegate.results.size(); });
        QTRY_COMPARE(delegate.results.size(), 1);
        QCOMPARE(resultsAtTheCallback, 0);
        QVERIFY(delegate.results.constFirst().ok());
    }

    void outcomesKeepTheOrderTheirCallsEnded()
    {
        // A reply still being read, then a call that fails at once: the failure waits its turn.
        RecordingServiceDelegate delegate;
        auto gate = std::make_shared<GatedGuideService::Gate>();
        GatedGuideService first(gate);
        first.setServiceDelegate(&delegate);
        first.sendServiceRequest();
        QVERIFY(waitForRequestEnd(first));
        QTRY_VERIFY(gate->readOn.load() != nullptr);
        QVERIFY(mWorld->story().execute({QStringLiteral("refuse")}).constLast() == QLatin1String("ok"));
        BTGetCGStoryListService second(12, 0);
        second.setServiceDelegate(&delegate);
        second.sendServiceRequest();
        QVERIFY(waitForRequestEnd(second));
        QTest::qWait(20);
        QVERIFY(delegate.results.isEmpty());
        gate->open.release();
        QTRY_COMPARE(delegate.results.size(), 2);
        QVERIFY(delegate.results.at(0).ok());
        QCOMPARE(delegate.results.at(1).error,
                 std::optional<BTServiceError>(BTServiceError{BTServiceError::kServiceDomain, -4}));
    }

    void aReplyBeingReadReachesNoServiceGoneOrCancelled_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("the service deleted") << true;
        QTest::newRow("cancelled, then asked again") << false;
    }
    void aReplyBeingReadReachesNoServiceGoneOrCancelled()
    {
        QFETCH(bool, deleted);
        RecordingServiceDelegate before;
        RecordingServiceDelegate after;
        auto gate = std::make_shared<GatedGuideService::Gate>();
        auto service = std::make_unique<GatedGuideService>(gate);
        service->setServiceDelegate(&before);
        service->sendServiceRequest();
        QVERIFY(waitForRequestEnd(*service));
        QTRY_VERIFY(gate->readOn.load() != nullptr);
        if (deleted) {
            service.reset();
        } else {
            service->cancel();
            service->setServiceDelegate(&after);
            service->sendServiceRequest();
            QVERIFY(waitForRequestEnd(*service));
        }
        gate->open.release(2);
        // A call queued behind it: once its outcome is in, the gated one has been dealt with.
        RecordingServiceDelegate behind;
        BTGetSingleMachineStoryService last(10102);
        last.setServiceDelegate(&behind);
        last.sendServiceRequest();
        QTRY_COMPARE(behind.results.size(), 1);
        QVERIFY(before.results.isEmpty());
        if (!deleted) {
            QTRY_COMPARE(after.results.size(), 1);
            QVERIFY(after.results.constFirst().ok());
        }
    }

    void singleStoryReadsItsReplyUnderRsp()
    {
        RecordingServiceDelegate delegate;
        BTGetSingleMachineStoryService service(10102);
        service.setServiceDelegate(&delegate);
        service.sendServiceRequest();
        QTRY_COMPARE(delegate.results.size(), 1);
        const auto *reply = dynamic_cast<const SSingleMachineStoryResponse *>(delegate.results.constFirst().record.get());
        QVERIFY(reply);
        QCOMPARE(reply->stStory.uID, 10102u);
    }

    void answersReachTheDelegateAsCodes_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<int>("code");
        const QString wup = BTServiceError::kWupDomain;
        QTest::newRow("code 19 passed on") << QStringList{"code", "19"} << wup << 19;
        QTest::newRow("code 3 passed on") << QStringList{"code", "3"} << wup << 3;
        QTest::newRow("code 7 collapses to -200") << QStringList{"code", "7"} << wup << -200;
        QTest::newRow("no resp attribute") << QStringList{"wrongattr"} << wup << 0;
        QTest::newRow("garbage after decryption") << QStringList{"garbage"} << wup << 1;
        QTest::newRow("cipher text of a bad length") << QStringList{"badlength"} << wup << 1;
        QTest::newRow("HTTP 500") << QStringList{"http500"} << wup << 1;
        QTest::newRow("connection refused") << QStringList{"refuse"} << BTServiceError::kServiceDomain << -4;
    }
    void answersReachTheDelegateAsCodes()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, domain);
        QFETCH(int, code);
        QVERIFY(mWorld->story().execute(command).constLast() == QLatin1String("ok"));
        RecordingServiceDelegate delegate;
        BTGetCGStoryListService service(12, 0);
        service.setServiceDelegate(&delegate);
        service.sendServiceRequest();
        QTRY_COMPARE_WITH_TIMEOUT(delegate.results.size(), 1, QZTest::kEventMsecs);
        QCOMPARE(delegate.results.constFirst().error, std::optional<BTServiceError>(BTServiceError{domain, code}));
    }

    void aStallFailsAfterThreeTriesOf80Seconds()
    {
        mWorld->story().setFault(DevServerStoryService::Fault::Stall);
        RecordingServiceDelegate delegate;
        BTGetGuideListService service(0);
        service.setServiceDelegate(&delegate);
        service.sendServiceRequest();
        for (int attempt = 1; attempt <= 3; ++attempt) {
            QTRY_COMPARE(mWorld->story().received().size(), attempt);
            QZ_Timing::advance(BTBaseService::kTimeOutSeconds * 1000 - 1);
            QVERIFY(delegate.results.isEmpty());
            QZ_Timing::advance(1);
        }
        QTRY_COMPARE(delegate.results.size(), 1);
        QCOMPARE(mWorld->story().received().size(), 3);
        QCOMPARE(delegate.results.constFirst().error,
                 std::optional<BTServiceError>(BTServiceError{BTServiceError::kServiceDomain, -3}));
    }

    void aServiceMakesOneRequestUntilCancelled()
    {
        RecordingServiceDelegate delegate;
        BTGetGuideListService service(0);
        service.setServiceDelegate(&delegate);
        service.sendServiceRequest();
        service.sendServiceRequest();
        QTRY_COMPARE(delegate.results.size(), 1);
        service.sendServiceRequest();
        QTest::qWait(100);
        QCOMPARE(mWorld->story().received().size(), 1);
        QCOMPARE(delegate.results.size(), 1);
    }

    void jsonFormCodes_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("body");
        QTest::addColumn<int>("code");
        QTest::newRow("no body") << std::optional<QByteArray>() << -2;
        QTest::newRow("empty body") << std::optional<QByteArray>("") << -2;
        QTest::newRow("not an object") << std::optional<QByteArray>("[1, 2]") << 0;
        QTest::newRow("no ret") << std::optional<QByteArray>("{\"cid\": 4}") << -1;
        QTest::newRow("ret 5") << std::optional<QByteArray>("{\"ret\": 5}") << -7;
        QTest::newRow("ret 11 passed on") << std::optional<QByteArray>("{\"ret\": 11}") << 11;
        QTest::newRow("ret 150") << std::optional<QByteArray>("{\"ret\": 150}") << 2;
        QTest::newRow("ret 250") << std::optional<QByteArray>("{\"ret\": 250}") << 1;
        QTest::newRow("ret 300") << std::optional<QByteArray>("{\"ret\": 300}") << -5;
    }
    void jsonFormCodes()
    {
        QFETCH(std::optional<QByteArray>, body);
        QFETCH(int, code);
        int error = 99;
        const std::optional<QVariantMap> info = BTBaseService::convertResponseDictionaryFromData(body, &error);
        if (!info) {
            QCOMPARE(error, code);
            return;
        }
        const int ret = BTBaseService::getReturnValueFromResponseInfo(*info, &error);
        QCOMPARE(error != 0 ? error : BTBaseService::errorCodeOfReturnValue(ret), code);
    }

    void macReport_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("inFlight");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("storedAfter");
        const QString mac = QStringLiteral("aa:bb:cc:dd:ee:01");
        QTest::newRow("known address: nothing sent") << mac << false << QStringList{"normal"} << 0 << mac;
        QTest::newRow("a report in flight: nothing sent") << QString() << true << QStringList{"normal"} << 0 << QString();
        QTest::newRow("accepted: stored") << QStringLiteral("aa:bb:cc:dd:ee:00") << false << QStringList{"normal"} << 1 << mac;
        QTest::newRow("HTTP 500: not stored") << QString() << false << QStringList{"http500"} << 1 << QString();
        QTest::newRow("garbage: not stored") << QString() << false << QStringList{"garbage"} << 1 << QString();
        QTest::newRow("refused code: not stored") << QString() << false << QStringList{"code", "6"} << 1 << QString();
    }
    void macReport()
    {
        QFETCH(QString, stored);
        QFETCH(bool, inFlight);
        QFETCH(QStringList, command);
        QFETCH(int, requests);
        QFETCH(QString, storedAfter);
        if (!stored.isEmpty())
            BTUserDefaults::setString(stored, ReportMachineMac::kStoredMacKey);
        ReportMachineMac::setSendingFlg(inFlight);
        mWorld->story().execute(command);
        ReportMachineMac::reportMac(QStringLiteral("aa:bb:cc:dd:ee:01"));
        if (requests > 0) {
            QTRY_VERIFY(!ReportMachineMac::isSending());
            const DevServerStoryService::Received &in = mWorld->story().received().constFirst();
            QCOMPARE(in.servant, QStringLiteral("stat"));
            QCOMPARE(in.function, QStringLiteral("reportOperationStat"));
            const auto sos = UniAttribute::objectWithAttributeData<SOS>(in.request);
            QVERIFY(sos && sos->vData && sos->vData->size() == 1);
            QCOMPARE(sos->vData->constFirst().uEventID, 5u);
            QCOMPARE(sos->vData->constFirst().sValue, QStringLiteral("{\"mac\":\"aa:bb:cc:dd:ee:01\"}"));
        } else {
            QTest::qWait(50);
        }
        QCOMPARE(mWorld->story().received().size(), requests);
        QCOMPARE(BTUserDefaults::stringForKey(ReportMachineMac::kStoredMacKey), storedAfter);
    }

    void anAcceptedMacIsNotReportedAgain()
    {
        ReportMachineMac::reportMac(QStringLiteral("aa:bb:cc:dd:ee:02"));
        QTRY_COMPARE(mWorld->story().macReports(), QStringList{QStringLiteral("aa:bb:cc:dd:ee:02")});
        QTRY_VERIFY(!ReportMachineMac::isSending());
        ReportMachineMac::reportMac(QStringLiteral("aa:bb:cc:dd:ee:02"));
        QTest::qWait(50);
        QCOMPARE(mWorld->story().received().size(), 1);
    }
};

QZ_TEST_REGISTER(TestStoryServices)
#include "tst_storyservices.moc"
