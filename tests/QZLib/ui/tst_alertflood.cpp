#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_AlertEnigne.h"
#include "QZ_CardAnimation.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_DesktopNotifications.h"
#include "QZ_FrameWriter.h"
#include "QZ_GlobalData.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_WidgetNotifier.h"
#include "ViewTestSupport.h"

#include <QDBusConnection>
#include <QPushButton>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of live heap bytes; freed blocks held in its quarantine are not in it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

using namespace ViewTestSupport;

namespace {
const QString kImei = "860000000000011";
// Far below what one alert card per reply costs (the unbounded notifier held hundreds of MiB).
constexpr qint64 kHeapGrowthBound = 4 * 1024 * 1024;

qint64 liveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#endif
}

// The latest-data status with 85 % battery, the belt alarm on and the watch taken off.
QString takenOffStatus()
{
    return QStringLiteral("000000000000") + "085" + "000" + "0" + "10" + "1" + "1" + "0";
}
} // namespace

// A server flooding the guardian with failure replies, fed through the socket engine in process
// to the application's own notifier: one card on screen, a bounded queue, and the drop alarm
// raised in the middle of it still reaches the guardian and is answered.
class TstAlertFlood : public QObject {
    Q_OBJECT

    QZ_SocketCommandTable table;

    void feed(QZ_SocketEngine &engine, const QStringList &payloads)
    {
        QByteArray bytes;
        for (const QString &payload : payloads)
            bytes += QZ_FrameWriter::frameForText(payload);
        engine.socketReadData(bytes);
        // Each read comes in a turn of the event loop of its own, as a socket's reads do; the
        // engine counts the frames it handles per turn.
        QCoreApplication::sendPostedEvents(&engine, QEvent::MetaCall);
    }

    static QList<QZ_CustomTitleAlertView *> cards(QWidget *window)
    {
        return window->findChildren<QZ_CustomTitleAlertView *>();
    }

private slots:
    void init()
    {
        QZTestWorld::reset();
        table.clear();
        QZ_SocketCommandRegistry::registerAll(table);
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->mLoginUidStr = "10001";
        data->saveNewDeviceArray({QVariantMap{{"wearID", 5001}, {"imei", kImei}, {"wearName", "小明"}}});
        QZ_AlertEnigne::shareQZAlert()->initWatchDropInfo({QVariantMap{{"imei", kImei}}});
    }

    void cleanup()
    {
        QZ_Notifier::setInstance(nullptr);
        QZ_AlertEnigne::destroyShareQZAlert();
    }

    void failureFloodShowsOneCardAndKeepsTheDropAlarm()
    {
        auto window = makeKeyWindow();
        QZ_WidgetNotifier notifier(new QZ_DesktopNotifications(QDBusConnection(QString()), this));
        QZ_Notifier::setInstance(&notifier);
        QZ_SocketEngine engine;
        engine.setCommandTable(&table);

        const qint64 heapBefore = liveHeapBytes();
        for (int read = 0; read < 10; ++read)
            feed(engine, QStringList(500, QStringLiteral("ACM&1&8010&设置失败")));
        QCOMPARE(cards(window.get()).size(), 1);
        QCOMPARE(notifier.alerts().waiting().size(), 0); // every repeat merged into the card shown

        QStringList different;
        for (int i = 0; i < 5000; ++i) {
            different << QStringLiteral("ACM&1&8010&设置失败 %1").arg(i);
            if (i == 2500) { // the drop alarm: the belt switch from a reply, then the push
                different << QStringLiteral(R"(R_Q_TLD&0&20261213083000123&[{"imei":"%1","st":"%2"}])").arg(kImei, takenOffStatus());
                different << QStringLiteral(R"(TLD&{"data":[{"imei":"%1","st":"%2"}]})").arg(kImei, takenOffStatus());
            }
            if (different.size() >= 500) {
                feed(engine, different);
                different.clear();
            }
        }
        feed(engine, different);
        const qint64 growth = liveHeapBytes() - heapBefore;
        QVERIFY2(growth < kHeapGrowthBound, qPrintable(QString("heap grew by %1 bytes").arg(growth)));

        QCOMPARE(cards(window.get()).size(), 1);
        const QZ_AlertQueue &alerts = notifier.alerts();
        QCOMPARE(alerts.waitingPlainCount(), QZ_AlertQueue::kPlainAlertBound);
        QCOMPARE(alerts.current()->message, QString("设置失败"));
        QStringList messages{alerts.current()->message};
        for (const QZ_AlertQueue::Alert &alert : alerts.waiting())
            messages << alert.message;
        QCOMPARE(messages.removeDuplicates(), 0);
        QVERIFY(messages.contains("\"小明\"的手表脱落了"));
        // The newest plain alerts are kept, the oldest were dropped.
        QCOMPARE(messages.last(), QString("设置失败 4999"));

        const auto dropEntry = [] {
            return QZ_AlertEnigne::shareQZAlert()->watchDropInfo().value(kImei).toMap();
        };
        QCOMPARE(dropEntry().value("alertIsOn"), QVariant(true));
        // The guardian answers the cards in turn until the drop alarm is up, then answers it.
        int answered = 0;
        while (notifier.alerts().current()->message != "\"小明\"的手表脱落了") {
            QVERIFY(answered++ < QZ_AlertQueue::kPlainAlertBound + 1);
            QTest::mouseClick(cards(window.get()).first()->buttons().first(), Qt::LeftButton);
            passTime(QZ_CardAnimation::kShrinkMsecs);
            QCOMPARE(cards(window.get()).size(), 1);
        }
        QTest::mouseClick(cards(window.get()).first()->buttons().first(), Qt::LeftButton);
        QCOMPARE(dropEntry().value("alertIsOn"), QVariant(false));
    }
};

QZ_TEST_REGISTER(TstAlertFlood)
#include "tst_alertflood.moc"
