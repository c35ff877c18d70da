#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_KeptFile.h"
#include "QZ_StorageFull.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace {
const QString kStorageFull = QStringLiteral("手机存储空间不足");

QStringList told()
{
    return QZTestWorld::notifier().textsOfKind("alert");
}

// Every entry, broken links included.
QStringList entriesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}
} // namespace

// Kept files on a disk that ran out of space: nothing is left of a write that failed, and the user
// hears of it once.
class TstKeptFile : public QObject {
    Q_OBJECT
private slots:
    void init() { QZTestWorld::reset(); }

    // /dev/full answers every write with ENOSPC: a link to it is a file on a full disk.
    void aFileThatRanOutIsRemoved_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("held in QFile's buffer until written") << 100;
        QTest::newRow("past the buffer, written at once") << 64 * 1024;
    }
    void aFileThatRanOutIsRemoved()
    {
        QFETCH(int, size);
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("this system has no /dev/full");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(!QZ_KeptFile::append(file, QByteArray(size, 'p')));
        QZ_KeptFile::discard(file);
        QVERIFY(entriesIn(dir.path()).isEmpty());
        QCOMPARE(told(), QStringList{kStorageFull});
    }

    // Told once; again only once a write as large as the largest that did not fit went through.
    void theUserIsToldOncePerRunOut_data()
    {
        QTest::addColumn<QList<qint64>>("writes"); // bytes written; negative: that many ran out; 0: a full database
        QTest::addColumn<int>("notices");
        QTest::newRow("run-outs in a row") << QList<qint64>{-100, -50, 0} << 1;
        QTest::newRow("a smaller write went through between") << QList<qint64>{-100, -300, 200, -10} << 1;
        QTest::newRow("space came back between") << QList<qint64>{-100, 100, -10} << 2;
        QTest::newRow("a full database, then any write") << QList<qint64>{0, 1, 0} << 2;
        QTest::newRow("writes before the first run-out") << QList<qint64>{10, 10, -5} << 1;
    }
    void theUserIsToldOncePerRunOut()
    {
        QFETCH(QList<qint64>, writes);
        QFETCH(int, notices);
        for (const qint64 bytes : writes) {
            if (bytes > 0)
                QZ_StorageFull::wrote(bytes);
            else
                QZ_StorageFull::ranOut(-bytes);
            QZTestWorld::notifier().pressAlertButton(0); // read and put away, as a user does
        }
        QCOMPARE(told(), QStringList(notices, kStorageFull));
    }

    // The head images are written on a worker thread: the notice comes on the main one.
    void aRunOutOnAWorkerIsToldOnTheMainThread()
    {
        QScopedPointer<QThread> worker(QThread::create([] { QZ_StorageFull::ranOut(10); }));
        worker->start();
        QVERIFY(worker->wait(QZTest::kEventMsecs));
        QTRY_COMPARE(told(), QStringList{kStorageFull});
    }

    // The same on a real file system filled to the brim, where one can be mounted (as root).
    void aFileSystemFilledToTheBrim()
    {
        QTemporaryDir dir;
        const QByteArray mountPoint = QFile::encodeName(dir.path());
        if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=256k") != 0)
            QSKIP(qPrintable(QStringLiteral("no small file system can be mounted here (%1); the forced-full and "
                                            "/dev/full tests show the same without one")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno)))));
        const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
        QFile filler(dir.filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size()) {
        }
        QCOMPARE(filler.error(), QFileDevice::ResourceError);

        const QByteArray voice(100, 'v'); // under QFile's buffer, written only when it is flushed
        const QByteArray head(20000, 'h');
        QCOMPARE(QZ_KeptFile::writeNew(dir.filePath(QStringLiteral("m1.amr")), voice), QZ_KeptFile::NewFile::Failed);
        QVERIFY(!QZ_KeptFile::write(dir.filePath(QStringLiteral("head.png")), head));
        QCOMPARE(entriesIn(dir.path()), QStringList{"filler"});
        QCOMPARE(told(), QStringList{kStorageFull});

        QVERIFY(filler.resize(0));
        QCOMPARE(QZ_KeptFile::writeNew(dir.filePath(QStringLiteral("m1.amr")), voice), QZ_KeptFile::NewFile::Written);
        QVERIFY(QZ_KeptFile::write(dir.filePath(QStringLiteral("head.png")), head));
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("head.png"))).size(), head.size());
        QCOMPARE(told(), QStringList{kStorageFull});
    }
};

QZ_TEST_REGISTER(TstKeptFile)
#include "tst_keptfile.moc"
