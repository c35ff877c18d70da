// The phone's user acceleration from a plain accelerometer: gravity filtered out, m/s² in g, and
// QtSensors' stand-in backend counted as no sensor.

#include "QZTest.h"

#include "QZ_UserAcceleration.h"

class TestUserAcceleration : public QObject {
    Q_OBJECT

private slots:
    void measuringSensors_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("measures");
        QTest::newRow("the stand-in that reports a phone lying still") << "dummy.accelerometer" << false;
        QTest::newRow("no backend") << "" << false;
        QTest::newRow("the generic backend") << "generic.accelerometer" << true;
        QTest::newRow("the sensor proxy") << "iio-sensor-proxy.accelerometer" << true;
    }
    void measuringSensors()
    {
        QFETCH(QString, identifier);
        QFETCH(bool, measures);
        QCOMPARE(QZ_UserAcceleration::isMeasuringSensor(identifier), measures);
    }

    void gravityIsFilteredOutAndASquatStandsOut()
    {
        QZ_UserAcceleration filter(20, true);
        // A phone held upright: gravity on y.
        for (int i = 0; i < 100; ++i) {
            const QZ_MotionSample still = filter.sample(0.1, 9.8, 0.2);
            QVERIFY(qAbs(still.x) < 0.01 && qAbs(still.y) < 0.01 && qAbs(still.z) < 0.01);
        }
        // Coming up from a squat: 0.6 g more upwards for 100 ms, then still again.
        QList<double> ups;
        for (int i = 0; i < 5; ++i)
            ups << filter.sample(0.1, 9.8 + 0.6 * QZ_UserAcceleration::kStandardGravity, 0.2).y;
        QVERIFY2(ups.first() > 0.5 && ups.last() > 0.4, qPrintable(QString::number(ups.last())));
        double after = 1;
        for (int i = 0; i < 50; ++i)
            after = filter.sample(0.1, 9.8, 0.2).y;
        QVERIFY(qAbs(after) < 0.05);
    }

    void aSensorsOwnUserModeIsOnlyConverted()
    {
        QZ_UserAcceleration filter(20, false);
        const QZ_MotionSample sample = filter.sample(0, QZ_UserAcceleration::kStandardGravity / 2, -QZ_UserAcceleration::kStandardGravity);
        QCOMPARE(sample.y, 0.5);
        QCOMPARE(sample.z, -1.0);
    }
};

QZ_TEST_REGISTER(TestUserAcceleration)
#include "tst_useracceleration.moc"
