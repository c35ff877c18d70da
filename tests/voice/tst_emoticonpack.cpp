/*
 * Drives the emoticon pack parser with hand-built server replies and checks what is then on disk,
 * in the preferences and in the posted notification. init() puts a known older state in place,
 * picture old.png with version "2", and captures posted results in one list and outgoing payloads
 * in another. Installs run on a worker queue, so most tests feed a reply, spin the event loop
 * until a result arrives and check the folders after that. Success and failure are told apart by
 * whether the older state was replaced or survived.
 */
#include "DevServerEmoticonPack.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_EmoticonPack.h"
#include "QZ_GlobalData.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Paths.h"
#include "QZ_Preferences.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketPackageSender.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QThreadPool>

using Entries = QList<QPair<QString, QByteArray>>;

namespace {
// Joins the fields with '&' and puts the archive last, raw and unescaped, so zip bytes may
// themselves contain '&'. In the status "0" replies built here, third is the pack version the
// install is expected to store.
QByteArray packReply(const QByteArray &status, const QByteArray &third, const QByteArray &archive)
{
    return "R_GET_ALL_EMOTICON&" + status + "&20260305090708123&" + third + '&' + archive;
}

constexpr int kPictures = 50;

// A pack of its own pictures: "<prefix><n>.png" and ".gif" in both folders.
QByteArray packOf(const QString &prefix, int pictures)
{
    // Every picture yields four entries, two folders times two extensions: packOf("a", 2) holds a0
    // and a1 as .png and .gif in both folders, eight entries in all.
    Entries entries;
    for (int n = 0; n < pictures; ++n)
        for (const char *folder : {"upload_files/tracker/", "upload_files/mobile/"})
            for (const char *extension : {".png", ".gif"})
                entries.append({folder + prefix + QString::number(n) + extension, "GIF89a"});
    return DevServerEmoticonPack::zip(entries);
}

QByteArray withEntry(const QString &name, const QByteArray &bytes = "GIF89a")
{
    // The extra entry joins an otherwise good pack, so when a row expects failure it is this one
    // entry that must bring the whole install down.
    Entries entries = DevServerEmoticonPack::packEntries();
    entries.append({name, bytes});
    return DevServerEmoticonPack::zip(entries);
}
} // namespace

// The emoticon pack reply installed whole or not at all, its version stored only after a complete
// install, and its result posted on the main thread.
class TstEmoticonPack : public QObject {
    Q_OBJECT

    QList<QVariantMap> posted;
    QStringList sent;

    // File names are appended to this directly, so the path has to end in a slash, as documents()
    // ensures for its own.
    QString emoticons() const { return QZ_GlobalData::shareQZData()->getChatEmoPath(); }
    QString documents() const { return QZ_Paths::documentsFolder() + '/'; }

private slots:
    void init()
    {
        // The reset comes first, because the observer, the sink, old.png and version "2" set up
        // below have to outlast it.
        QZTestWorld::reset();
        posted.clear();
        sent.clear();
        QZ_NotificationCenter::defaultCenter()->addObserver(this, QString::fromLatin1(QZ_SocketObject::kSocketReadData),
                                                            [this](const QZ_Notification &n) { posted << n.userInfo; });
        QZ_SocketPackageSender::setSink([this](const QString &payload) {
            sent << payload;
            return true;
        });
        // An installed older pack.
        QFile old(emoticons() + "old.png");
        // The file stays empty, since the tests look at its existence and not its content. QFile
        // creates no folders, so this also requires the emoticon folder to be there already.
        QVERIFY(old.open(QIODevice::WriteOnly));
        QZ_Preferences::standard().setValue(QZ_EmoticonPack::kVersionKey, "2");
    }

    void cleanup()
    {
        // Both lambdas capture this and write to its lists, so they are detached after each test
        // and data row, and init() attaches new ones.
        QZ_NotificationCenter::defaultCenter()->removeObserver(this);
        QZ_SocketPackageSender::setSink({});
    }

    void requestCarriesTheInstalledVersion()
    {
        // init() stored "2", so the key must go to reach the case of no installed pack, where the
        // request ends in "&0".
        QZ_Preferences::standard().remove(QZ_EmoticonPack::kVersionKey);
        QVERIFY(QZ_EmoticonPack::requestPack());
        // value(0) gives an empty string when nothing was sent, so the check fails instead of
        // reading past the end of the list.
        QVERIFY(sent.value(0).startsWith("GET_ALL_EMOTICON&"));
        QVERIFY(sent.value(0).endsWith("&0"));
        QZ_Preferences::standard().setValue(QZ_EmoticonPack::kVersionKey, "3");
        QVERIFY(QZ_EmoticonPack::requestPack());
        QVERIFY(sent.value(1).endsWith("&3"));
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message"); // the posted msg; "" for none
        QTest::addColumn<bool>("alert");
        using Answer = DevServerEmoticonPack::Answer;
        const QByteArray echo = "20260305090708123";

        QTest::newRow("good pack") << DevServerEmoticonPack::reply(Answer::Pack, echo) << "0" << "" << false;
        QTest::newRow("zip-slip entry") << DevServerEmoticonPack::reply(Answer::Escaping, echo) << "-1" << "表情包安装失败" << false;
        QTest::newRow("absolute entry") << packReply("0", "3", withEntry("/tmp/qz-absolute.png")) << "-1" << "表情包安装失败" << false;
        QTest::newRow("entry that is no picture") << packReply("0", "3", withEntry("upload_files/tracker/run.sh", "#!/bin/sh"))
                                                  << "-1" << "表情包安装失败" << false;
        // The name has an accepted folder and extension, so a check of the name alone would let
        // this entry through.
        QTest::newRow("link entry") << packReply("0", "3", withEntry("upload_files/mobile/link.png", "->/etc/passwd"))
                                    << "-1" << "表情包安装失败" << false;
        QTest::newRow("corrupt archive") << DevServerEmoticonPack::reply(Answer::Corrupt, echo) << "-1" << "表情包安装失败" << false;
        // The server's own status and text reach the notification unchanged, and this is the one
        // row that expects an alert. A pack that fails to install reports "-1" without one.
        QTest::newRow("refused: status 1") << DevServerEmoticonPack::reply(Answer::Refused, echo) << "1"
                                           << DevServerEmoticonPack::kRefusal << true;
        // Zip stores entry names as plain bytes, so this name puts a '&' into the archive field.
        // Splitting the payload at every '&' would cut the archive short.
        QTest::newRow("& inside the archive bytes") << packReply("0", "3", withEntry("upload_files/tracker/a&b.png")) << "0" << ""
                                                    << false;
    }

    void replies()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, status);
        QFETCH(QString, message);
        QFETCH(bool, alert);
        QZ_EmoticonPack::parseGetAllEmo(payload);
        // The result comes through the main thread's event loop, which this macro keeps running
        // while it waits.
        QTRY_COMPARE(posted.size(), 1);
        const QVariantMap userInfo = posted.first();
        QCOMPARE(userInfo.value("cmd"), QVariant("R_GET_ALL_EMOTICON"));
        QCOMPARE(userInfo.value("id"), QVariant(8077));
        const QVariantMap para = userInfo.value("para").toMap();
        QCOMPARE(para.value("status").toString(), status);
        QCOMPARE(para.value("msg").toString(), message);
        QCOMPARE(!QZTestWorld::notifier().shownOfKind("alert").isEmpty(), alert);

        // One flag drives the checks below: on status "0" the version becomes "3" and old.png is
        // gone, so the new pack replaces the folder and is not merged into it. On any other status
        // version "2" and old.png remain, and the posted version is empty.
        const bool installed = status == "0";
        QCOMPARE(QZ_Preferences::standard().stringValue(QZ_EmoticonPack::kVersionKey), QString(installed ? "3" : "2"));
        QCOMPARE(para.value("version").toString(), QString(installed ? "3" : ""));
        QCOMPARE(QFile::exists(emoticons() + "old.png"), !installed);
        QCOMPARE(QFile::exists(emoticons() + "smile.png"), installed);
        QCOMPARE(QFile::exists(emoticons() + "smile.gif"), installed);
        QCOMPARE(QFile::exists(documents() + "upload_files/tracker/smile.png"), installed);
        QVERIFY(!QFile::exists(documents() + "emoticon.zip"));
        QVERIFY(!QFile::exists(documents() + "escaped.png"));
        QVERIFY(!QFile::exists(QZTestWorld::path() + "/escaped.png"));
        QVERIFY(!QFile::exists("/tmp/qz-absolute.png"));
        // Nothing but the pack's own folders and files is left in the documents folder.
        const QStringList left = QDir(documents()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString &name : left)
            QVERIFY2(QStringList({"qzEmo", "upload_files"}).contains(name), qPrintable(name));
    }

    // Two replies one after another: the last complete pack is the one in place with its version,
    // and a failed one leaves the pack before it whole.
    void overlappingReplies_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("prefix"); // the pictures in place: prefix0 .. prefix49
        const QByteArray a = packReply("0", "3", packOf("a", kPictures));
        const QByteArray b = packReply("0", "4", packOf("b", kPictures));
        // The bytes open with the zip signature but no archive follows, so looking at the first
        // four bytes is not enough to reject it.
        const QByteArray corrupt = packReply("0", "5", "PK\x03\x04 not a zip");
        QTest::newRow("3 then 4") << a << b << "4" << "b";
        // The later reply wins even with a lower version: 3 replaces 4, so the parser must not
        // compare version numbers.
        QTest::newRow("4 then 3") << b << a << "3" << "a";
        QTest::newRow("3 then a corrupt 5") << a << corrupt << "3" << "a";
        QTest::newRow("a corrupt 5 then 4") << corrupt << b << "4" << "b";
    }
    void overlappingReplies()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QString, prefix);
        QZ_EmoticonPack::parseGetAllEmo(first);
        // Waiting here lets the first install finish before the second reply goes in. Fed back to
        // back, the first could be superseded while it waits and would then post no result.
        QTRY_COMPARE_WITH_TIMEOUT(posted.size(), 1, QZTest::kEventMsecs);
        QZ_EmoticonPack::parseGetAllEmo(second);
        QTRY_COMPARE_WITH_TIMEOUT(posted.size(), 2, QZTest::kEventMsecs);
        // QTEST compares with the "version" column of the current row, which is why that column is
        // not fetched above.
        QTEST(QZ_Preferences::standard().stringValue(QZ_EmoticonPack::kVersionKey), "version");
        const QStringList pictures = QDir(emoticons()).entryList(QDir::Files);
        // Fifty pictures in two formats make exactly 100 files, so nothing of the other pack or
        // old.png may remain.
        QCOMPARE(pictures.size(), 2 * kPictures);
        for (int n = 0; n < kPictures; ++n) {
            QVERIFY(pictures.contains(prefix + QString::number(n) + ".png"));
            QVERIFY(pictures.contains(prefix + QString::number(n) + ".gif"));
        }
        QCOMPARE(QDir(documents() + "upload_files/mobile").entryList(QDir::Files).size(), 2 * kPictures);
    }

    // Fifty packs in a row, as a server repeating its reply sends them, while the worker is busy:
    // only the newest waits, and it alone is unpacked and put in place with its version.
    void aFloodOfPacksInstallsTheNewestOnly()
    {
        constexpr int kPacks = 50;
        // The versions run from 3 to 52, so the newest is "52" and its pictures start with "p52-".
        const QByteArray newest = QByteArray::number(2 + kPacks);
        QList<QByteArray> replies;
        for (int version = 3; version <= 2 + kPacks; ++version)
            replies << packReply("0", QByteArray::number(version), packOf(QString("p%1-").arg(version), 2));
        QSemaphore busy;
        QSemaphore release;
        // This job occupies the install queue until release is signalled. It holds both semaphores
        // by reference, so the function must not return while it is blocked; no check that could
        // return early stands before the release.
        QZ_EmoticonPack::installQueue().start([&] {
            busy.release();
            release.acquire();
        });
        // Returns once the blocking job is really running. Without it a reply could be taken up
        // before the queue is held, and more than one pack would be installed.
        busy.acquire();
        for (const QByteArray &reply : std::as_const(replies))
            QZ_EmoticonPack::parseGetAllEmo(reply);
        release.release();
        QTRY_VERIFY_WITH_TIMEOUT(!posted.isEmpty()
                                     && posted.last().value("para").toMap().value("version").toString() == QString::fromLatin1(newest),
                                 QZTest::kEventMsecs);
        // The 49 superseded replies post nothing at all, not even a failure.
        QCOMPARE(posted.size(), 1);
        for (const QVariantMap &result : std::as_const(posted))
            QCOMPARE(result.value("para").toMap().value("status").toString(), QString("0"));
        QCOMPARE(QZ_Preferences::standard().stringValue(QZ_EmoticonPack::kVersionKey), QString::fromLatin1(newest));
        // entryList sorts by name, so the expected list has to be in that order, .gif before .png
        // for each number.
        QCOMPARE(QDir(emoticons()).entryList(QDir::Files),
                 QStringList({"p" + newest + "-0.gif", "p" + newest + "-0.png", "p" + newest + "-1.gif", "p" + newest + "-1.png"}));
    }

    // Staging folders of installs the application's end cut short go with the next install.
    void stagingLeftByAnInterruptedInstallIsRemoved()
    {
        for (int crash = 0; crash < 3; ++crash) {
            // The names match the ".emoticon-staging-*" filter used below, and the nested folders
            // with a file inside mean that removal has to be recursive.
            const QString left = documents() + QString(".emoticon-staging-left%1/unpacked/upload_files/tracker/").arg(crash);
            QVERIFY(QDir().mkpath(left));
            QFile picture(left + "a.png");
            QVERIFY(picture.open(QIODevice::WriteOnly));
            picture.write(QByteArray(4096, 'x'));
        }
        QZ_EmoticonPack::parseGetAllEmo(packReply("0", "3", packOf("a", 2)));
        QTRY_COMPARE_WITH_TIMEOUT(posted.size(), 1, QZTest::kEventMsecs);
        QCOMPARE(posted.first().value("para").toMap().value("status").toString(), QString("0"));
        // Checked without a further wait, so the leftovers must be gone by the time the result is
        // posted. The Hidden flag is needed because the names start with a dot.
        const QStringList left = QDir(documents()).entryList({".emoticon-staging-*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }

    void aReplyWithoutTheArchiveFieldInstallsNothing()
    {
        QZ_EmoticonPack::parseGetAllEmo("R_GET_ALL_EMOTICON&0&1");
        // A plain compare with no waiting: with no archive to install, the result has to be posted
        // before parseGetAllEmo returns.
        QCOMPARE(posted.size(), 1);
        // The whole map is compared, so a version or msg key would fail the test. The status "0"
        // is passed on although nothing was installed, and the stored version stays "2".
        QCOMPARE(posted.first().value("para").toMap(), (QVariantMap{{"status", "0"}}));
        QCOMPARE(QZ_Preferences::standard().stringValue(QZ_EmoticonPack::kVersionKey), QString("2"));
        QZ_EmoticonPack::parseGetAllEmo("R_GET_ALL_EMOTICON&");
        QCOMPARE(posted.size(), 1); // no status: nothing posted
    }
};

QZ_TEST_REGISTER(TstEmoticonPack)
#include "tst_emoticonpack.moc"
