#include "QZTest.h"
#include "QZ_LatestReportListener.h"
#include "QZ_LatestReportListeners.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {
// Writes its name into the shared log; throws instead when told to.
class NamedListener : public QZ_LatestReportListener {
public:
    NamedListener(QString name, QStringList &log, bool throws = false) : mName(std::move(name)), mLog(log), mThrows(throws) {}
    void latestReportArrived(const QZ_LatestReport &report) override
    {
        if (mThrows)
            throw std::runtime_error("broken listener");
        mLog << mName + ":" + report.imei;
    }

private:
    QString mName;
    QStringList &mLog;
    bool mThrows;
};

QZ_LatestReport reportOf(const QString &imei)
{
    QZ_LatestReport report;
    report.imei = imei;
    return report;
}
} // namespace

// The listeners of each latest-data report: heard in the stages' order, one per stage, each
// shielded from the one before it.
class TstLatestReportListeners : public QObject {
    Q_OBJECT

    QStringList log;

private slots:
    void init() { log.clear(); }

    void stagesAreHeardInTheirOrderWhateverTheRegistrationOrder()
    {
        QZ_LatestReportListeners listeners;
        NamedListener host("host", log), battery("battery", log), fence("fence", log);
        listeners.add(QZ_LatestReportStage::HostPosition, &host);
        listeners.add(QZ_LatestReportStage::FenceJudgement, &fence);
        listeners.add(QZ_LatestReportStage::LowBattery, &battery);
        listeners.deliverStored(reportOf("1"));
        listeners.deliverStored(reportOf("2"));
        QCOMPARE(log, (QStringList{"battery:1", "fence:1", "host:1", "battery:2", "fence:2", "host:2"}));
    }

    // The cache hands a report to the stages before storage as it is about to store it, the
    // decoder to the others once it is stored: each stage hears it once, at its own time.
    void eachStageHearsTheReportBeforeOrAfterItIsStored()
    {
        QZ_LatestReportListeners listeners;
        NamedListener homeSchool("homeSchool", log), battery("battery", log), host("host", log);
        listeners.add(QZ_LatestReportStage::HostPosition, &host);
        listeners.add(QZ_LatestReportStage::HomeSchoolEvents, &homeSchool);
        listeners.add(QZ_LatestReportStage::LowBattery, &battery);
        listeners.deliverBeforeStored(reportOf("1"));
        log << "stored";
        listeners.deliverStored(reportOf("1"));
        QCOMPARE(log, (QStringList{"homeSchool:1", "stored", "battery:1", "host:1"}));
    }

    void aThrowingListenerIsLoggedAndTheLaterStagesStillHear()
    {
        QZ_LatestReportListeners listeners;
        NamedListener broken("collision", log, true), fence("fence", log);
        listeners.add(QZ_LatestReportStage::Collision, &broken);
        listeners.add(QZ_LatestReportStage::FenceJudgement, &fence);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("860000000000011.*Collision.*broken listener"));
        listeners.deliverStored(reportOf("860000000000011"));
        QCOMPARE(log, QStringList{"fence:860000000000011"});
    }

    void aTakenStageRefusesAnotherListenerButNotItsOwnAgain()
    {
        QZ_LatestReportListeners listeners;
        NamedListener first("first", log), second("second", log);
        QVERIFY(listeners.add(QZ_LatestReportStage::LowBattery, &first));
        QVERIFY(listeners.add(QZ_LatestReportStage::LowBattery, &first)); // a second start-up: heard once
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("LowBattery.*refused"));
        QVERIFY(!listeners.add(QZ_LatestReportStage::LowBattery, &second));
        listeners.deliverStored(reportOf("1"));
        QCOMPARE(log, QStringList{"first:1"});
    }
};

QZ_TEST_REGISTER(TstLatestReportListeners)
#include "tst_latestreportlisteners.moc"
