/*
 * Drives the voice manager directly, with a link made of three callbacks: one tells whether it is
 * open, the others record the text and binary frames. Outgoing tests call the send methods and
 * feed the server's answers to the parse methods; incoming ones feed announcement, segments and
 * end frame in that order. Results are read from the recorded frames, the published changes, the
 * notifier, the database and the files. Time moves when a test advances QZ_Timing, so time-outs
 * are checked to the millisecond. Voices are decoded on a worker thread, so settle() must run
 * before their outcome is read.
 */
#include "DevServerChat.h"
#include "DeviceChangeCapture.h"
#include "QZTest.h"
#include "QZ_AmrFormat.h"
#include "QZTestWorld.h"
#include "QZ_ApplicationState.h"
#include "QZ_Clock.h"
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "QZ_KeptFile.h"
#include "QZ_SessionNotices.h"
#include "QZ_SocketObject.h"
#include "QZ_Timing.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_VoiceNotices.h"
#include "QZ_VoiceOutbox.h"
#include "QZ_VoiceInbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThreadPool>

namespace {
using State = QZ_LuvetraVoiceMode::State;

const QString kExchangeImei = QStringLiteral("860000000000011");
const QString kWearId = QStringLiteral("7001");

// Payload with a different start in each segment: 10240 * 7 is a multiple of 256, so the i / 10240
// term alone tells segments apart. Byte 0 is 0, byte 10240 is 1 and byte 20480 is 2.
QByteArray exchangeBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 10240) % 256);
    return bytes;
}
} // namespace

// For QCOMPARE's failure messages.
inline char *toString(const QZ_ChatChanged &change)
{
    // The returned array belongs to the caller; the test library releases it with delete[] after
    // printing.
    return QTest::toString(QStringLiteral("{what %1, imei \"%2\", voice \"%3\"}").arg(int(change.what)).arg(change.imei, change.voiceId));
}

// The chat exchange against a recorded link: the one-in-flight queue and its time-outs, answers
// that name other messages, receipt lists, the link going and coming back; incoming announcements
// taken or not, segments that do not fit, writes that fail, idle transfers, and the conversation
// the screens read.
class TstVoiceExchange : public QObject {
    Q_OBJECT

    QZ_VoiceManagerment *voice = nullptr;
    // Read by the link's first callback each time it is asked. Setting it announces nothing, so a
    // test that drops or restores the link also has to publish the matching notice.
    bool open = true;
    QStringList texts;
    QList<QByteArray> binaries;
    QList<QZ_ChatChanged> notices;

    // States of the incoming or the outgoing messages in the conversation list, in list order.
    // Finished messages have left the list, so an empty result after a transfer means that it was
    // completed, refused or dropped.
    QList<State> statesOf(bool received) const
    {
        QList<State> states;
        for (const QZ_LuvetraVoiceMode &m : voice->voiceInfoArray())
            if (m.mIsRecieved == received)
                states << m.mVoiceState;
        return states;
    }
    void writePhoto(const QString &name, qsizetype size)
    {
        QFile file(QZ_GlobalData::shareQZData()->getLuvetraPhotoPath() + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(exchangeBytes(size));
    }
    // A watch's message through announcement, segments and end frame.
    void receive(const QString &id, const QString &type, const QByteArray &payload, int seconds = 1)
    {
        // Rounded up, so 20000 bytes give 30239 / 10240 = 2 segments, the second of 9760 bytes. An
        // empty payload gives none and goes from the announcement straight to the end frame.
        const qint64 segments = (payload.size() + 10239) / 10240;
        voice->parseRAU(QStringLiteral("RAU&T%1&%2&%3&%4&%5&%6").arg(kExchangeImei, id).arg(payload.size()).arg(segments).arg(seconds).arg(type));
        for (qint64 i = 0; i < segments; ++i)
            voice->parseSAU("SAU&" + id.toUtf8() + '&' + QByteArray::number(i) + '&' + payload.mid(i * 10240, 10240));
        voice->parseSAE("SAE&" + id);
        settle();
    }
    // The voices on the worker thread decoded, and their results handled.
    static void settle()
    {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
    }
    QStringList filesIn(const QString &folder) const { return QDir(folder).entryList(QDir::Files); }

private slots:
    // The world is reset first, so the device list, the singleton and the recorded frames all
    // start afresh. The one device saved here links kExchangeImei to kWearId, and announcements
    // are checked against that list.
    void init()
    {
        QZTestWorld::reset();
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMLoginUidStr(QStringLiteral("10001"));
        data->saveNewDeviceArray({QVariantMap{{"imei", kExchangeImei}, {"wearID", kWearId}, {"wearName", QStringLiteral("小明")}}});
        data->setMCurDeviceInfo(data->getOneDeviceInfoByImei(kExchangeImei));
        open = true;
        texts.clear();
        binaries.clear();
        notices.clear();
        voice = QZ_VoiceManagerment::shareInstance();
        // The callbacks write into this object's members, so the link needs the test object to
        // stay alive as long as the voice manager may send.
        voice->setLink({[this] { return open; }, [this](const QString &t) { texts << t; },
                        [this](const QByteArray &b) { binaries << b; }});
        QZ_AppEvent<QZ_ChatChanged>::subscribe(this, [this](const QZ_ChatChanged &change) { notices << change; });
    }
    // Without this the next init() would subscribe again on top of the old subscription.
    void cleanup() { QZ_AppEvent<QZ_ChatChanged>::unsubscribe(this); }

    void eachMessageGetsItsOwnTimeAfterItsAnnouncement()
    {
        voice->sendText(kExchangeImei, "first", "a");
        writePhoto("p.png", 100);
        voice->sendImage(kExchangeImei, "p.png", "b");
        // The size 31 is that of the JSON payload {"txtType":1,"content":"first"}: 26 bytes of
        // frame around the 5 letters. The photo stays queued and has not been announced.
        QCOMPARE(texts, QStringList{"RAU&T860000000000011&a&31&1&1&PO"});
        QCOMPARE(statesOf(false), (QList<State>{State::Sending, State::Queued}));

        // One millisecond before the limit nothing has changed; at the limit a fails and b is
        // announced in the same step. The failure notice names neither watch nor message.
        QZ_Timing::advance(QZ_VoiceOutbox::kAnswerTimeoutMsecs - 1);
        QCOMPARE(statesOf(false), (QList<State>{State::Sending, State::Queued}));
        QZ_Timing::advance(1);
        QCOMPARE(statesOf(false), (QList<State>{State::Failed, State::Sending}));
        QCOMPARE(notices, QList<QZ_ChatChanged>{{QZ_ChatChanged::What::SendFailed}});
        QCOMPARE(texts.last(), QStringLiteral("RAU&T860000000000011&b&100&1&1&DI"));

        // An answer keeps the message alive for another span.
        QZ_Timing::advance(30000);
        voice->parseARA("ARA&0&b");
        QCOMPARE(binaries.size(), 1);
        // This advance carries b past a full span since its announcement, and it is still sending,
        // because the acceptance started the clock again.
        QZ_Timing::advance(QZ_VoiceOutbox::kAnswerTimeoutMsecs - 1);
        QCOMPARE(statesOf(false), (QList<State>{State::Failed, State::Sending}));
        QZ_Timing::advance(1);
        QCOMPARE(statesOf(false), (QList<State>{State::Failed, State::Failed}));
    }

    // Answers that come late for a message already given up must not touch the one now in flight:
    // they neither send its segments, nor finish it, nor fail it, nor show an alert.
    void answersNamingAnotherMessageChangeNothing()
    {
        voice->sendText(kExchangeImei, "late", "a");
        voice->parseARA("ARA&0&timed-out-one");
        voice->parseASA("ASA&0&timed-out-one");
        voice->parseASA("ASA&1&timed-out-one&0");
        voice->parseARA("ARA&1&timed-out-one&refused");
        QCOMPARE(statesOf(false), QList<State>{State::Sending});
        QVERIFY(binaries.isEmpty());
        QVERIFY(QZTestWorld::notifier().shownOfKind("alert").isEmpty());

        // The acceptance releases the segments and the end frame together; the receipt then takes
        // the message off the list and publishes its id.
        voice->parseARA("ARA&0&a");
        QCOMPARE(binaries.size(), 1);
        QCOMPARE(texts.last(), QStringLiteral("SAE&a"));
        voice->parseASA("ASA&0&a");
        QVERIFY(voice->voiceInfoArray().isEmpty());
        QCOMPARE(notices, (QList<QZ_ChatChanged>{{QZ_ChatChanged::What::SendFinished, kExchangeImei, "a"}}));
        // Opening the conversation again loads it from the database, which shows that the sent
        // text was stored as a row of type TX.
        voice->initDeviceImeiWithWearId(kExchangeImei, kWearId);
        const QList<QZ_LuvetraVoiceMode> stored = voice->getVoiceInfoArray();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().mVoiceState, State::Sent);
        QCOMPARE(stored.first().mSource, QStringLiteral("T"));
        QCOMPARE(stored.first().mSourceType, QStringLiteral("TX"));
    }

    // The server lists missing segments as indexes joined by "-". The photo has four segments, so
    // 0 to 3 are valid; a repeated index, one past the last, an empty list or something that is
    // not a number makes the whole list unusable and the message fails.
    void incompleteReceipts_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QList<qint64>>("resent"); // empty: the message fails
        QTest::newRow("1-3") << "1-3" << QList<qint64>{1, 3};
        QTest::newRow("the last one") << "3" << QList<qint64>{3};
        QTest::newRow("repeated index") << "1-1" << QList<qint64>{};
        QTest::newRow("index past the last") << "4" << QList<qint64>{};
        QTest::newRow("no list") << "" << QList<qint64>{};
        QTest::newRow("not numbers") << "1-x" << QList<qint64>{};
    }
    void incompleteReceipts()
    {
        QFETCH(QString, list);
        QFETCH(QList<qint64>, resent);
        writePhoto("p.png", 3 * 10240 + 5);
        voice->sendImage(kExchangeImei, "p.png", "a");
        voice->parseARA("ARA&0&a");
        QCOMPARE(binaries.size(), 4);
        // The first pass sent all four segments. Clearing them leaves the resent ones alone in the
        // list.
        binaries.clear();
        voice->parseASA("ASA&1&a&" + list);
        if (resent.isEmpty()) {
            QCOMPARE(statesOf(false), QList<State>{State::Failed});
            QVERIFY(binaries.isEmpty());
            return;
        }
        const QByteArray payload = exchangeBytes(3 * 10240 + 5);
        QCOMPARE(binaries.size(), resent.size());
        // Each resent frame must carry its original index and bytes. Index 3 is the short last
        // segment: it starts at 30720 and holds the remaining 5 bytes.
        for (int i = 0; i < resent.size(); ++i)
            QCOMPARE(binaries.at(i), "SAU&a&" + QByteArray::number(resent.at(i)) + '&' + payload.mid(resent.at(i) * 10240, 10240));
        QCOMPARE(texts.last(), QStringLiteral("SAE&a"));
        QCOMPARE(statesOf(false), QList<State>{State::Sending});
    }

    // A server that asks for the same segments again and again: resent up to the bound, then
    // the message fails as an unanswered one does.
    void resendsAreBoundedPerMessage()
    {
        writePhoto("p.png", 3 * 10240 + 5);
        voice->sendImage(kExchangeImei, "p.png", "a");
        voice->parseARA("ARA&0&a");
        binaries.clear();
        // Time is never advanced here, so the failure comes from counting rounds and not from a
        // time-out. The limit of 2000 ends the loop even if the message never failed, and the
        // comparison below then reports it.
        for (int round = 0; round < 2000 && statesOf(false) == QList<State>{State::Sending}; ++round)
            voice->parseASA("ASA&1&a&0-1-2-3");
        // Every round asks for all four segments, so the number of binary frames is four times the
        // allowed rounds.
        QCOMPARE(binaries.size(), 4 * QZ_VoiceOutbox::kMaxResendRounds);
        QCOMPARE(statesOf(false), QList<State>{State::Failed});
        QCOMPARE(notices, QList<QZ_ChatChanged>{{QZ_ChatChanged::What::SendFailed}});

        // The next message has its own rounds.
        writePhoto("q.png", 100);
        voice->sendImage(kExchangeImei, "q.png", "b");
        voice->parseARA("ARA&0&b");
        binaries.clear();
        voice->parseASA("ASA&1&b&0");
        QCOMPARE(binaries.size(), 1);
    }

    // The refusal text comes either after the message's id or directly in its place. In the second
    // form no id is given and the refusal applies to the message in flight.
    void refusalsShowTheirTextAndDropPictures_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("photo");
        QTest::addColumn<QList<State>>("states");
        QTest::newRow("photo, text after the id") << "ARA&1&a&手表不在线" << true << QList<State>{State::Sending};
        QTest::newRow("text, text in place of the id")
            << "ARA&1&手表不在线" << false << QList<State>{State::Failed, State::Sending};
    }
    // Whichever form the refusal has, the queue moves on at once: b is announced in the same step.
    // The refused photo is gone from the list, whereas the refused text stays as failed.
    void refusalsShowTheirTextAndDropPictures()
    {
        QFETCH(QString, answer);
        QFETCH(bool, photo);
        writePhoto("p.png", 10);
        if (photo)
            voice->sendImage(kExchangeImei, "p.png", "a");
        else
            voice->sendText(kExchangeImei, "hello", "a");
        voice->sendText(kExchangeImei, "next", "b");
        voice->parseARA(answer);
        QTEST(statesOf(false), "states");
        const auto alerts = QZTestWorld::notifier().shownOfKind("alert");
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().text, QStringLiteral("手表不在线"));
        QVERIFY(alerts.first().title.isEmpty());
        QCOMPARE(texts.last(), QStringLiteral("RAU&T860000000000011&b&30&1&1&PO"));
    }

    // Losing the link fails just the message in flight, since its answer can no longer come.
    // Waiting messages, and those written while the link is down, stay queued.
    void aLostLinkFailsTheMessageBeingSentAndTheQueueWaitsForLogin()
    {
        voice->sendText(kExchangeImei, "one", "a");
        voice->sendText(kExchangeImei, "two", "b");
        // The flag has to change before the notice is published, because the manager may ask the
        // link whether it is open while handling the notice.
        open = false;
        QZ_SessionNotices::publish(QZ_LinkDropped{});
        QCOMPARE(statesOf(false), (QList<State>{State::Failed, State::Queued}));
        voice->sendText(kExchangeImei, "three", "c");
        QCOMPARE(statesOf(false), (QList<State>{State::Failed, State::Queued, State::Queued}));
        // Queued messages have no clock running, so even ten spans without a link do not fail
        // them.
        QZ_Timing::advance(10 * QZ_VoiceOutbox::kAnswerTimeoutMsecs);
        QCOMPARE(statesOf(false), (QList<State>{State::Failed, State::Queued, State::Queued}));
        QCOMPARE(texts.size(), 1);

        open = true;
        // An ARE answer with status 0 starts the queue again with its oldest waiting message, b; c
        // goes on waiting and the failed a is not sent again.
        QZ_SocketObject::postSocketReadNotification({{"cmd", "ARE"}, {"para", QVariantMap{{"status", "0"}}}});
        QCOMPARE(statesOf(false), (QList<State>{State::Failed, State::Sending, State::Queued}));
        QVERIFY(texts.last().startsWith("RAU&T860000000000011&b&"));
    }

    // Fields are separated by "&", so an id or IMEI containing one would shift the fields after
    // it. An id already in flight is turned down because answers are matched to messages by id.
    void inputThatMakesNoMessage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QString>("id");
        QTest::newRow("empty text") << "emptyText" << kExchangeImei << "x";
        QTest::newRow("id with &") << "text" << kExchangeImei << "x&RAU";
        QTest::newRow("imei with &") << "text" << kExchangeImei + "&x" << "x";
        QTest::newRow("id already sending") << "text" << kExchangeImei << "a";
        QTest::newRow("position without address") << "position" << kExchangeImei << "x";
        QTest::newRow("photo that is not there") << "photo" << kExchangeImei << "x";
        QTest::newRow("photo outside its folder") << "escapingPhoto" << kExchangeImei << "x";
        QTest::newRow("voice whose WAV is not there") << "voice" << kExchangeImei << "x";
    }
    void inputThatMakesNoMessage()
    {
        QFETCH(QString, kind);
        QFETCH(QString, imei);
        QFETCH(QString, id);
        // A message in flight gives the rejected id "a" something to clash with. It is also the
        // single entry that may remain at the end.
        voice->sendText(kExchangeImei, "in flight", "a");
        if (kind == "emptyText")
            voice->sendText(imei, "", id);
        else if (kind == "text")
            voice->sendText(imei, "hi", id);
        else if (kind == "position")
            voice->sendPosition(imei, {{"lat", 22.5}, {"lon", 113.9}}, id);
        else if (kind == "photo")
            voice->sendImage(imei, "none.png", id);
        else if (kind == "escapingPhoto")
            voice->sendImage(imei, "../preferences.ini", id);
        else
            voice->sendVoiceTo(imei, "none.wav", id, 3);
        QCOMPARE(voice->voiceInfoArray().size(), 1);
    }

    // The sender is T with an IMEI or M with a wearer id, and either has to belong to a device of
    // this account. The oversize row's 293 segments agree with its 3000000 bytes, so the size
    // alone is the reason for turning it down.
    void announcementsTakenOrNot_data()
    {
        QTest::addColumn<QString>("announcement");
        QTest::addColumn<QString>("acceptance"); // empty: none
        QTest::newRow("the watch by IMEI") << "RAU&T860000000000011&m1&5&1&1&PO" << "ARA&0&m1";
        QTest::newRow("the watch by wearer id") << "RAU&M7001&m1&5&1&1&PO" << "ARA&0&m1";
        QTest::newRow("another account's watch") << "RAU&T869999999999999&m1&5&1&1&PO" << "";
        QTest::newRow("an unknown wearer id") << "RAU&M9999&m1&5&1&1&PO" << "";
        QTest::newRow("short") << "RAU&T860000000000011&m1&5&1&1" << "";
        QTest::newRow("oversize") << "RAU&T860000000000011&m1&3000000&293&1&DF" << "";
    }
    void announcementsTakenOrNot()
    {
        QFETCH(QString, announcement);
        QFETCH(QString, acceptance);
        // A turned-down announcement gets no answer at all, not even a refusal.
        voice->parseRAU(announcement);
        QCOMPARE(texts, acceptance.isEmpty() ? QStringList{} : QStringList{acceptance});
        if (acceptance.isEmpty())
            return;
        voice->parseSAU("SAU&m1&0&hello");
        voice->parseSAE("SAE&m1");
        QCOMPARE(texts.last(), QStringLiteral("ASA&0&m1"));
        voice->initDeviceImeiWithWearId(kExchangeImei, kWearId);
        QCOMPARE(voice->getVoiceInfoArray().size(), 1);
        // The row carries the IMEI even when the watch gave its wearer id, so both forms end in
        // the same conversation.
        QCOMPARE(voice->getVoiceInfoArray().first().mImei, kExchangeImei);
    }

    // 10245 bytes are one full segment and 5 bytes more. A segment past the last index, one that
    // is too long or one of an unknown transfer is ignored without an answer.
    void segmentsThatDoNotFitAreDropped()
    {
        voice->parseRAU("RAU&T860000000000011&m1&10245&2&1&DI");
        voice->parseSAU("SAU&m1&0&" + exchangeBytes(10240));
        voice->parseSAU("SAU&m1&2&stray");             // index past the last
        voice->parseSAU("SAU&m1&1&" + exchangeBytes(10241)); // over a segment
        voice->parseSAU("SAU&m2&1&other");             // no such transfer
        voice->parseRAU("RAU&T860000000000011&m1&10245&2&1&DI"); // a repeat keeps what came
        voice->parseSAE("SAE&m1");
        // The missing list names segment 1 alone: the overlong segment was dropped, not cut to
        // size, and the repeated announcement was accepted again without discarding segment 0.
        QCOMPARE(texts, (QStringList{"ARA&0&m1", "ARA&0&m1", "ASA&1&m1&1"}));
        voice->parseSAU("SAU&m1&1&abcde");
        voice->parseSAE("SAE&m1");
        voice->parseSAE("SAE&m2");
        QCOMPARE(texts.last(), QStringLiteral("ASA&0&m1"));
        // Four frames in all, so the end frame of the unknown m2 was left unanswered.
        QCOMPARE(texts.size(), 4);
        const QString photo
            = QZ_FMDBEngine::shareQZFMDBEngine()->getLuvetraVoiceWithWearIDWithImei(kWearId, kExchangeImei).value(0).mVoiceAmrPath;
        QFile file(QZ_GlobalData::shareQZData()->getLuvetraPhotoPath() + photo);
        QVERIFY(photo.endsWith(".jpg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), exchangeBytes(10240) + "abcde");
    }

    // A receipt tells the watch that the message is kept, so none may go out when the file could
    // not be written. The transfer remains open with its segments, and a later end frame is enough
    // to finish it.
    void aFailedWriteSendsNoReceiptAndKeepsTheSegments()
    {
        const QString folder = QZ_GlobalData::shareQZData()->getLuvetraVoicePath();
        QVERIFY(QDir(folder).removeRecursively());
        // The folder's path ends with a slash; chopping it off gives the name under which the
        // blocking file takes the folder's place.
        QFile blocker(folder.chopped(1));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        receive("m1", "DF", "#!AMR\n");
        QCOMPARE(texts, QStringList{"ARA&0&m1"});
        QCOMPARE(statesOf(true), QList<State>{State::Receiving});
        QCOMPARE(QZTestWorld::notifier().shownOfKind("toast").size(), 0);

        QVERIFY(blocker.remove());
        voice->parseSAE("SAE&m1");
        settle();
        QCOMPARE(texts.last(), QStringLiteral("ASA&0&m1"));
        QVERIFY(statesOf(true).isEmpty());
    }

    // Pushed while the phone's storage is full, a voice and a photo leave no file without its row
    // and get no receipt; the user is told once. Sent again once there is room, both are kept.
    void aFullStorageKeepsNothingAndTellsOnce()
    {
        const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        const QByteArray amr = DevServerChat::amrTone(1);
        const QByteArray photo = exchangeBytes(20000); // past QFile's write buffer
        QZ_KeptFile::setForcedFull(true);
        receive("m1", "DF", amr);
        receive("m2", "DI", photo);
        QCOMPARE(texts, (QStringList{"ARA&0&m1", "ARA&0&m2"}));
        QVERIFY(filesIn(data->getLuvetraVoicePath()).isEmpty());
        QVERIFY(filesIn(data->getLuvetraPhotoPath()).isEmpty());
        QCOMPARE(QZTestWorld::notifier().textsOfKind("alert"), QStringList{"手机存储空间不足"});
        QVERIFY(notices.isEmpty());

        QZ_KeptFile::setForcedFull(false);
        receive("m1", "DF", amr);
        receive("m2", "DI", photo);
        // The first two frames are the acceptances from the full storage. After them each message
        // is accepted anew and gets its receipt.
        QCOMPARE(texts.mid(2), (QStringList{"ARA&0&m1", "ASA&0&m1", "ARA&0&m2", "ASA&0&m2"}));
        const auto rows = QZ_FMDBEngine::shareQZFMDBEngine()->getLuvetraVoiceWithWearIDWithImei(kWearId, kExchangeImei);
        QCOMPARE(rows.size(), 2);
        QStringList named;
        QString photoName;
        for (const QZ_LuvetraVoiceMode &row : rows) {
            named << row.mVoiceAmrPath << row.mVoiceWavPath;
            if (row.mSourceType == "DI")
                photoName = row.mVoiceAmrPath;
        }
        // The photo's row contributes its name twice, while each file appears once on disk.
        // Duplicates are removed and both lists sorted so that they can be compared as sets.
        named.removeDuplicates();
        QStringList stored = filesIn(data->getLuvetraVoicePath()) + filesIn(data->getLuvetraPhotoPath());
        named.sort();
        stored.sort();
        QCOMPARE(stored, named);
        QFile kept(data->getLuvetraPhotoPath() + photoName);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), photo);
        QCOMPARE(QZTestWorld::notifier().textsOfKind("alert").size(), 1);
    }

    // A voice is decoded before it is taken; past the longest voice it is refused whole.
    void voicesPastTheLongestAreRefused_data()
    {
        QTest::addColumn<QByteArray>("amr");
        QTest::addColumn<bool>("taken");
        const QByteArray magic("#!AMR\n");
        // 0x7c holds type 15 in bits 3 to 6 and the quality flag in bit 2. Such frames grow
        // enormously when decoded: the last row's 2097146 frames would become 671086720 bytes of
        // samples.
        const char noData = '\x7c'; // frame type 15: one byte a frame, 160 samples decoded
        QTest::newRow("1-byte frames up to the limit") << magic + QByteArray(QZ_AmrFormat::kMaxFrames, noData) << true;
        QTest::newRow("1-byte frames, one past it") << magic + QByteArray(QZ_AmrFormat::kMaxFrames + 1, noData) << false;
        QTest::newRow("2 MiB of 1-byte frames") << magic + QByteArray(2 * 1024 * 1024 - 6, noData) << false;
    }
    void voicesPastTheLongestAreRefused()
    {
        QFETCH(QByteArray, amr);
        QFETCH(bool, taken);
        receive("m1", "DF", amr, 5);
        const auto rows = QZ_FMDBEngine::shareQZFMDBEngine()->getLuvetraVoiceWithWearIDWithImei(kWearId, kExchangeImei);
        QVERIFY(statesOf(true).isEmpty());
        const QString folder = QZ_GlobalData::shareQZData()->getLuvetraVoicePath();
        if (!taken) {
            // The refusal is an ASA&1 with an empty list: it asks for no segment, it rejects the
            // voice as a whole.
            QCOMPARE(texts, (QStringList{"ARA&0&m1", "ASA&1&m1&"}));
            QVERIFY(rows.isEmpty());
            QVERIFY(filesIn(folder).isEmpty());
            QVERIFY(notices.isEmpty());
            QCOMPARE(QZTestWorld::notifier().shownOfKind("toast").size(), 0);
            voice->parseSAE("SAE&m1"); // its end frame again: no longer in flight, not taken
            QCOMPARE(texts.size(), 2);
            return;
        }
        QCOMPARE(texts.last(), QStringLiteral("ASA&0&m1"));
        QCOMPARE(rows.size(), 1);
        // A frame of 160 samples takes 320 bytes in the WAV file, after the 48-byte header.
        QCOMPARE(QFileInfo(folder + rows.first().mVoiceWavPath).size(), qint64(48 + QZ_AmrFormat::kMaxFrames * 320));
        QCOMPARE(notices, (QList<QZ_ChatChanged>{{QZ_ChatChanged::What::ReceiveFinished, kExchangeImei, "m1"}}));
    }

    // The watch missed the receipt and repeats a message that was taken: the receipt again, one
    // notice in all.
    void aRepeatedFinishedTransferNotifiesOnce_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("wholeTransfer"); // else only its end frame
        const QByteArray amr = DevServerChat::amrTone(1);
        const QByteArray text = "{\"txtType\":1,\"content\":\"hi\"}";
        QTest::newRow("voice, transfer again") << "DF" << amr << true;
        QTest::newRow("voice, end frame again") << "DF" << amr << false;
        QTest::newRow("text, transfer again") << "PO" << text << true;
        QTest::newRow("text, end frame again") << "PO" << text << false;
    }
    // The message may come back as a complete transfer or as its end frame alone. Both get the
    // receipt again, since the watch is still waiting for it, but add no row, voice file, toast or
    // change notice.
    void aRepeatedFinishedTransferNotifiesOnce()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, payload);
        QFETCH(bool, wholeTransfer);
        // Stands before the first transfer so that its shortcut change is captured; a second one
        // caused by the repeat would raise the count to 2.
        DeviceChangeCapture changes;
        receive("m1", type, payload);
        const QStringList voiceFiles = filesIn(QZ_GlobalData::shareQZData()->getLuvetraVoicePath());
        if (wholeTransfer) {
            receive("m1", type, payload);
        } else {
            voice->parseSAE("SAE&m1");
            settle();
        }
        QCOMPARE(texts.count("ASA&0&m1"), 2);
        QCOMPARE(texts.last(), QStringLiteral("ASA&0&m1"));
        QCOMPARE(notices, (QList<QZ_ChatChanged>{{QZ_ChatChanged::What::ReceiveFinished, kExchangeImei, "m1"}}));
        QCOMPARE(QZTestWorld::notifier().shownOfKind("toast").size(), 1);
        QCOMPARE(changes.whats().count(QZ_DeviceChanged::What::Shortcut), 1);
        QCOMPARE(QZ_FMDBEngine::shareQZFMDBEngine()->getLuvetraVoiceWithWearIDWithImei(kWearId, kExchangeImei).size(), 1);
        QCOMPARE(filesIn(QZ_GlobalData::shareQZData()->getLuvetraVoicePath()), voiceFiles);
        QVERIFY(statesOf(true).isEmpty());
    }

    // File names start with the time of completion, which the fixed clock makes identical for all
    // four: 20261214081500123. The two voices and the two photos would each share one name, and
    // the later file would replace the earlier, if nothing else told them apart.
    void completionsInOneMillisecondGetTheirOwnFiles()
    {
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 14), QTime(8, 15, 0, 123)));
        receive("m1", "DF", "#!AMR\n");
        receive("m2", "DF", "#!AMR\n");
        receive("m3", "DI", "jpeg one");
        receive("m4", "DI", "jpeg two");
        const auto rows = QZ_FMDBEngine::shareQZFMDBEngine()->getLuvetraVoiceWithWearIDWithImei(kWearId, kExchangeImei);
        QCOMPARE(rows.size(), 4);
        QSet<QString> names;
        for (const QZ_LuvetraVoiceMode &row : rows) {
            QVERIFY(row.mVoiceAmrPath.startsWith("20261214081500123"));
            names << row.mVoiceAmrPath;
        }
        QCOMPARE(names.size(), 4);
        // Rows come in the order of completion here, so index 3 is m4. Its bytes show that it has
        // a file of its own.
        QFile second(QZ_GlobalData::shareQZData()->getLuvetraPhotoPath() + rows.at(3).mVoiceAmrPath);
        QVERIFY(second.open(QIODevice::ReadOnly));
        QCOMPARE(second.readAll(), QByteArray("jpeg two"));
    }

    // Transfers that are announced and never finished: bounded per watch, in all and in the
    // bytes they hold; the oldest one still receiving is refused as broken to make room.
    void openTransfersAreBounded_data()
    {
        QTest::addColumn<int>("watches");
        QTest::addColumn<int>("perWatch");
        QTest::addColumn<qint64>("size"); // of each message, all of its segments sent
        QTest::addColumn<int>("open");    // transfers left open
        const int perWatch = QZ_VoiceInbox::kMaxOpenPerWatch;
        const int inAll = QZ_VoiceInbox::kMaxOpenInAll;
        // Messages of 5 bytes have one segment each, so these rows run into the limits on the
        // number of transfers and not into the one on bytes.
        QTest::newRow("one watch, one past its bound") << 1 << perWatch + 1 << qint64(5) << perWatch;
        QTest::newRow("one watch, 300 transfers") << 1 << 300 << qint64(5) << perWatch;
        QTest::newRow("every watch at its bound, one past the bound in all")
            << inAll / perWatch + 1 << perWatch << qint64(5) << inAll;
        // 2097151 bytes take 205 segments, the last of 8191 bytes. Twelve such messages are sent,
        // and as many stay open as fit whole into the buffer limit.
        const qint64 big = 2 * 1024 * 1024 - 1;
        QTest::newRow("the bytes held") << 4 << 3 << big << int(QZ_VoiceInbox::kMaxBufferedBytes / big);
    }
    void openTransfersAreBounded()
    {
        QFETCH(int, watches);
        QFETCH(int, perWatch);
        QFETCH(qint64, size);
        QFETCH(int, open);
        QVariantList devices;
        // Counting from 1000 keeps the changing part at four digits, so each IMEI has 15. The
        // watches must be in the device list before they announce anything, or they would be
        // ignored.
        for (int w = 0; w < watches; ++w)
            devices << QVariantMap{{"imei", QString("86000000000%1").arg(1000 + w)}, {"wearID", 7100 + w}, {"wearName", "w"}};
        QZ_GlobalData::shareQZData()->saveNewDeviceArray(devices);
        const qint64 segments = (size + 10239) / 10240;
        const QByteArray segment = exchangeBytes(10240);
        QStringList ids;
        // The watches take turns, one message each per round, so the oldest transfers are spread
        // over different watches and are not all those of the first.
        for (int n = 0; n < perWatch; ++n) {
            for (int w = 0; w < watches; ++w) {
                const QString id = QString("w%1n%2").arg(w).arg(n);
                ids << id;
                voice->parseRAU(QString("RAU&T86000000000%1&%2&%3&%4&1&DI").arg(1000 + w).arg(id).arg(size).arg(segments));
                for (qint64 i = 0; i < segments; ++i)
                    voice->parseSAU("SAU&" + id.toUtf8() + '&' + QByteArray::number(i) + '&'
                                    + segment.left(int(std::min<qint64>(10240, size - i * 10240))));
            }
        }
        QCOMPARE(statesOf(true).size(), open);
        // The ones refused were the oldest, each told once as broken; the newest are open.
        QStringList refused;
        // No end frame has been sent yet, so an ASA&1 cannot be a request for missing segments:
        // each one stands for a transfer given up to make room.
        for (const QString &text : std::as_const(texts))
            if (text.startsWith("ASA&1&"))
                refused << text;
        QCOMPARE(refused.size(), ids.size() - open);
        QStringList openIds;
        for (const QZ_LuvetraVoiceMode &m : voice->voiceInfoArray())
            openIds << m.mVoiceId;
        for (const QString &id : std::as_const(openIds))
            QVERIFY2(!refused.contains("ASA&1&" + id + "&"), qPrintable(id));
        // The newcomer is never the one given up: the transfer announced last is still open.
        QCOMPARE(openIds.last(), ids.last());
        // An open one is still taken whole.
        voice->parseSAE("SAE&" + ids.last());
        // The payload is a photo, which needs no decoding on a worker, so the receipt is there as
        // soon as parseSAE returns and no settle() is needed.
        QCOMPARE(texts.last(), "ASA&0&" + ids.last());
    }

    // Each segment restarts the idle clock: the transfer survives two spans less a millisecond
    // each, because one segment came in between, and goes when a full span has passed without any.
    void anIdleTransferIsDropped()
    {
        voice->parseRAU("RAU&T860000000000011&m1&20000&2&5&DF");
        QZ_Timing::advance(QZ_VoiceInbox::kIdleTimeoutMsecs - 1);
        voice->parseSAU("SAU&m1&0&" + exchangeBytes(10240));
        QZ_Timing::advance(QZ_VoiceInbox::kIdleTimeoutMsecs - 1);
        QCOMPARE(statesOf(true), QList<State>{State::Receiving});
        QZ_Timing::advance(1);
        QVERIFY(statesOf(true).isEmpty());
        voice->parseSAE("SAE&m1");
        // The transfer is dropped silently: neither the drop nor the end frame that comes
        // afterwards sends the watch anything.
        QCOMPARE(texts, QStringList{"ARA&0&m1"});
    }

    // A PO payload is stored as TX when its txtType is 1 and as PO otherwise, which includes bytes
    // that cannot be read as JSON.
    void noticesByTypeInFrontAndBehind_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("background");
        QTest::addColumn<QString>("storedType");
        QTest::addColumn<QString>("notice");
        QTest::newRow("text, in front") << "PO" << QByteArray("{\"txtType\":1,\"content\":\"hi\"}") << false << "TX"
                                        << "您收到来自小明的一条文字信息。";
        QTest::newRow("position, behind") << "PO" << QByteArray("{\"txtType\":0,\"lat\":1,\"lon\":2,\"address\":\"x\"}") << true
                                          << "PO" << "您收到来自小明的一条位置信息。";
        QTest::newRow("position not UTF-8") << "PO" << QByteArray("\xff\xfe") << false << "PO" << "您收到来自小明的一条位置信息。";
        QTest::newRow("emoticon") << "EI" << QByteArray("gif") << false << "EI" << "您收到来自小明的一个表情。";
        QTest::newRow("snapshot, behind") << "DI" << QByteArray("jpg") << true << "DI" << "您收到来自小明的一张快照。";
    }
    // In front the user gets a toast, behind a local notification with the same wording, and never
    // both. The change notices are the same either way.
    void noticesByTypeInFrontAndBehind()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, payload);
        QFETCH(bool, background);
        QFETCH(QString, notice);
        QZ_ApplicationState::shared()->setForcedBackground(background);
        DeviceChangeCapture changes;
        receive("m1", type, payload);
        const auto rows = QZ_FMDBEngine::shareQZFMDBEngine()->getLuvetraVoiceWithWearIDWithImei(kWearId, kExchangeImei);
        QCOMPARE(rows.size(), 1);
        QTEST(rows.first().mSourceType, "storedType");
        const auto toasts = QZTestWorld::notifier().shownOfKind("toast");
        const auto scheduled = QZTestWorld::notifier().shownOfKind("local");
        QCOMPARE(background ? scheduled.value(0).text : toasts.value(0).text, notice);
        QCOMPARE(background ? toasts.size() : scheduled.size(), 0);
        QCOMPARE(changes.whats().count(QZ_DeviceChanged::What::Shortcut), 1);
        QCOMPARE(notices, (QList<QZ_ChatChanged>{{QZ_ChatChanged::What::ReceiveFinished, kExchangeImei, "m1"}}));
    }

    void theConversationAndItsUnreadCount()
    {
        receive("m1", "PO", "{\"txtType\":1,\"content\":\"one\"}");
        // Setting the clock back gives m0 an earlier time than m1 although it arrives later, so
        // the order of the list shows whether rows are sorted by time or by arrival.
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        receive("m0", "PO", "{\"txtType\":1,\"content\":\"older by the watch's time\"}");
        voice->sendText(kExchangeImei, "sending", "a");
        // Announced but never finished, so m2 is still being received when the conversation is
        // read.
        voice->parseRAU("RAU&T860000000000011&m2&20000&2&5&DF&0&{\"t\":\"20200101000000\"}");
        voice->initDeviceImeiWithWearId(kExchangeImei, kWearId);
        QStringList ids;
        for (const QZ_LuvetraVoiceMode &m : voice->getVoiceInfoArray())
            ids << m.mVoiceId;
        // Stored rows come first, sorted by time, and the messages in progress follow. That is why
        // m2 is last even though its announcement carries a time in 2020.
        QCOMPARE(ids, (QStringList{"m0", "m1", "a", "m2"}));

        // m0 and m1 count as unread. The phone's own text and the voice still being received do
        // not, and an empty wearer id finds no messages.
        QCOMPARE(voice->getUnreadMsgCount(kExchangeImei, kWearId), 2);
        QCOMPARE(voice->getUnreadMsgCount(kExchangeImei, ""), 0);
        voice->signAreadyRead("m1");
        voice->signAreadyRead("m2"); // still being received: not stored
        QCOMPARE(voice->getUnreadMsgCount(kExchangeImei, kWearId), 1);
    }
};

QZ_TEST_REGISTER(TstVoiceExchange)
#include "tst_voiceexchange.moc"
