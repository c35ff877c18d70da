#include "QZTest.h"
#include "QZ_NewestFrameMailbox.h"

#include <QThread>

namespace {
QImage numbered(int n)
{
    QImage frame(4, 4, QImage::Format_RGB32);
    frame.fill(QColor::fromRgb(n, 0, 0));
    return frame;
}
} // namespace

// Pictures from a streaming thread to a receiver that falls behind: only the newest waits.
class TstNewestFrameMailbox : public QObject {
    Q_OBJECT

private slots:
    void receiverBehindGetsOnlyTheNewest_data()
    {
        QTest::addColumn<int>("offered");
        QTest::newRow("one picture") << 1;
        QTest::newRow("a burst of 200 while the receiver is busy") << 200;
    }
    void receiverBehindGetsOnlyTheNewest()
    {
        QFETCH(int, offered);
        QObject context;
        QList<int> delivered;
        QZ_NewestFrameMailbox mailbox(&context, [&delivered](const QImage &frame) { delivered.append(qRed(frame.pixel(0, 0))); });
        // The receiver's thread runs no events while the streaming thread sends.
        QThread *streaming = QThread::create([&mailbox, offered] {
            for (int n = 1; n <= offered; ++n)
                mailbox.offer(numbered(n));
        });
        streaming->start();
        QVERIFY(streaming->wait());
        delete streaming;
        QCoreApplication::sendPostedEvents(&context);
        QCOMPARE(delivered, QList<int>{offered});
        // The next picture is delivered again.
        mailbox.offer(numbered(7));
        QCoreApplication::sendPostedEvents(&context);
        QCOMPARE(delivered, (QList<int>{offered, 7}));
    }

    // A receiver gone before its delivery runs gets nothing, and nothing crashes.
    void contextGoneDropsTheDelivery()
    {
        auto *context = new QObject;
        int delivered = 0;
        QZ_NewestFrameMailbox mailbox(context, [&delivered](const QImage &) { ++delivered; });
        mailbox.offer(numbered(1));
        delete context;
        QCoreApplication::sendPostedEvents();
        QCOMPARE(delivered, 0);
    }
};

QZ_TEST_REGISTER(TstNewestFrameMailbox)
#include "tst_newestframemailbox.moc"
