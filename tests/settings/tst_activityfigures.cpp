/*
 * Checks the pure calculations of QZ_ActivityFigures with tables of rows, without page or server.
 * Steps and height give a distance text, that text and the weight give the calories, and steps
 * against target give a percentage text and a ring fraction. The rows sit on band edges, halves,
 * zeros and very large counts, where a small change in the arithmetic shows first.
 */
#include "QZTest.h"
#include "QZ_ActivityFigures.h"

#include <limits>

// The activity page's arithmetic: strides by height, distance and calories as written, the
// rounding of halves away from zero, and the progress that must not overflow.
class TstActivityFigures : public QObject {
    Q_OBJECT

private slots:
    // The upper edge of a band belongs to it: 80 still gives 0.20, and 80.5 already gives 0.22.
    // Height is a float, so values between whole centimetres count.
    void stride_data()
    {
        QTest::addColumn<float>("height");
        QTest::addColumn<double>("stride");
        QTest::newRow("no height") << 0.0f << 0.20;
        QTest::newRow("80 is still the shortest") << 80.0f << 0.20;
        QTest::newRow("80.5 is the next") << 80.5f << 0.22;
        QTest::newRow("120 up to and including") << 120.0f << 0.305;
        QTest::newRow("150") << 150.0f << 0.445;
        QTest::newRow("151 tallest") << 151.0f << 0.48;
    }
    void stride()
    {
        QFETCH(float, height);
        QFETCH(double, stride);
        QCOMPARE(QZ_ActivityFigures::strideForHeight(height), stride);
    }

    // Distance is steps times stride, calories are distance times weight over 1000: 1000 × 0.305 =
    // 305, then 305 × 30 / 1000 = 9.15. A height of zero still gets the shortest stride, 1234 ×
    // 0.20 = 246.8.
    void distanceAndCalories_data()
    {
        QTest::addColumn<qint64>("steps");
        QTest::addColumn<float>("height");
        QTest::addColumn<float>("weight");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("kcal");
        QTest::newRow("1000 steps at 120 cm, 30 kg") << qint64(1000) << 120.0f << 30.0f << "305" << "9.15";
        QTest::newRow("no steps") << qint64(0) << 120.0f << 30.0f << "0" << "0";
        QTest::newRow("no height nor weight") << qint64(1234) << 0.0f << 0.0f << "246.8" << "0";
        QTest::newRow("tall") << qint64(3333) << 160.0f << 41.5f << "1599.84" << "66.39";
    }
    void distanceAndCalories()
    {
        QFETCH(qint64, steps);
        QFETCH(float, height);
        QFETCH(float, weight);
        QFETCH(QString, distance);
        QFETCH(QString, kcal);
        const QString written = QZ_ActivityFigures::getDistanceWithSteps(steps, height);
        QCOMPARE(written, distance);
        // Calories start from the written distance, already rounded, and not from the raw product.
        QCOMPARE(QZ_ActivityFigures::getKcalByDistance(written.toFloat(), weight), kcal);
    }

    // Despite the name RoundBankers, halves go away from zero; rounding to even would turn 0.125
    // into 0.12. As floats, 2.675 and 9.995 lie just below the half, yet they must round as their
    // decimal digits read.
    void rounding_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("exact half goes up, not to even") << 0.125f << "0.13";
        QTest::newRow("negative half goes away from zero") << -0.125f << "-0.13";
        QTest::newRow("decimal half of a binary 2.67499") << 2.675f << "2.68";
        QTest::newRow("below half") << 1.004f << "1";
        QTest::newRow("carry through nines") << 9.995f << "10";
        QTest::newRow("whole number has no point") << 305.0f << "305";
        QTest::newRow("trailing zero dropped") << 1.50f << "1.5";
        QTest::newRow("tiny negative is zero") << -0.001f << "0";
    }
    void rounding()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(QZ_ActivityFigures::RoundBankers(value, 2), text);
    }

    // The percentage may pass 100 while the ring stops at 1. A target of 0 gives 0 instead of a
    // division by zero.
    void progress_data()
    {
        QTest::addColumn<qint64>("steps");
        QTest::addColumn<qint64>("target");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<float>("ring");
        QTest::newRow("over target: full ring") << qint64(2500) << qint64(1000) << "250%" << 1.0f;
        QTest::newRow("truncates") << qint64(999) << qint64(1000) << "99%" << 0.999f;
        QTest::newRow("no target") << qint64(500) << qint64(0) << "0%" << 0.0f;
        // The expected text is the largest multiple of 100 that fits in 64 bits,
        // 9223372036854775800.
        QTest::newRow("absurd count does not overflow")
            << std::numeric_limits<qint64>::max() << qint64(1) << QString::number(std::numeric_limits<qint64>::max() / 100 * 100) + "%" << 1.0f;
        // 30000000 × 100 is 3000000000, more than a signed 32-bit integer holds; divided by 1000
        // it gives 3000000.
        QTest::newRow("beyond 32 bits") << qint64(30000000) << qint64(1000) << "3000000%" << 1.0f;
    }
    void progress()
    {
        QFETCH(qint64, steps);
        QFETCH(qint64, target);
        QFETCH(QString, percent);
        QFETCH(float, ring);
        QCOMPARE(QZ_ActivityFigures::percentText(steps, target), percent);
        QCOMPARE(QZ_ActivityFigures::ringPercent(steps, target), ring);
    }
};

QZ_TEST_REGISTER(TstActivityFigures)
#include "tst_activityfigures.moc"
