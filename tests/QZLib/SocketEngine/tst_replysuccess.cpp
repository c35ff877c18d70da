/*
 * Drives one frame per row through a socket engine and compares the text a subscriber builds from
 * the event's word, success flag and status. init() renews the table and engine and subscribes one
 * QObject to all the words in the list; cleanup() takes that back, because both the router and the
 * subscriber outlive a row. The frame is read only after the subscription is in place.
 */
#include "QZLL_SocketSetting.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_FrameWriter.h"
#include "QZ_ReplyRouter.h"
#include "QZ_SocketAlertArea.h"
#include "QZ_SocketBlueBuddy.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketFamilyNum.h"
#include "QZ_SocketLogin.h"
#include "QZ_SocketSilentTime.h"
#include "QZ_SocketWatchDo.h"

#include <memory>

namespace {
// The words of the rows, one of each way a word carries its status.
const QList<QZ_ReplyWord> kWords{QZ_SocketSilentTime::kSetSilentTimeWord, QZ_SocketFamilyNum::kSaveContactsWord,
                                 QZ_SocketFamilyNum::kContactsPushWord,   QZ_SocketWatchDo::kWatchCommandWord,
                                 QZ_SocketLogin::kToyRegistrationWord,    QZLL_SocketSetting::kHeartCheckWord,
                                 QZ_SocketBlueBuddy::kUpdateWord,         QZ_SocketAlertArea::kFencePushWord};
} // namespace

// Whether a reply succeeded is the rule of its word, declared with the word by its command class:
// its status is the text "0", read where that word carries it (inside para, or beside it). Each
// row is a frame as the server sends it, read through the application's command table; the word's
// subscriber hears "<word>:<done or refused>:<status>".
class TstReplySuccess : public QObject {
    Q_OBJECT

    QZ_SocketCommandTable table;
    std::unique_ptr<QZ_SocketEngine> engine;
    // A member, so it is not destroyed between rows and its subscriptions do not end by
    // themselves; cleanup() has to end them.
    QObject subscriber;
    QStringList heard;

private slots:
    void init()
    {
        QZTestWorld::reset();
        table.clear();
        QZ_SocketCommandRegistry::registerAll(table);
        engine = std::make_unique<QZ_SocketEngine>();
        engine->setCommandTable(&table);
        heard.clear();
        for (const QZ_ReplyWord &word : kWords)
            QZ_ReplyRouter::shared().subscribe(&subscriber, word, [this](const QZ_ReplyEvent &reply) {
                // The flag and the status are recorded separately, so a right status with a wrong
                // verdict still fails: status "E02" must give "R_S_MUTE_RANGE:refused:E02".
                heard << reply.cmd() + (reply.succeeded() ? ":done:" : ":refused:") + reply.status();
            });
    }

    void cleanup()
    {
        // Done before the next init() subscribes the same object again to the same words.
        QZ_ReplyRouter::shared().unsubscribe(&subscriber);
        engine.reset();
    }

    void theReplySaysWhetherItSucceededByItsWordsRule_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("expected");

        QTest::newRow("status in para: done") << "R_S_MUTE_RANGE&0&1&&ok" << "R_S_MUTE_RANGE:done:0";
        QTest::newRow("status in para: refused") << "R_S_MUTE_RANGE&E02&1&refused" << "R_S_MUTE_RANGE:refused:E02";
        QTest::newRow("status beside para (contacts saved): done") << "R_MS_CTTS&0&1" << "R_MS_CTTS:done:0";
        QTest::newRow("status beside para (contacts saved): refused") << "R_MS_CTTS&1&1&full" << "R_MS_CTTS:refused:1";
        // The push has no status section, only its word and a list, yet its event must read as
        // done with status "0". The fence push in the last row follows the same rule.
        QTest::newRow("contacts push: posted done beside para") << "P_CTTS&[]" << "P_CTTS:done:0";
        QTest::newRow("toy registration beside para: done") << "R_C_TELLER_MEMBER&0&1&{}" << "R_C_TELLER_MEMBER:done:0";
        QTest::newRow("toy registration locked: refused with its code")
            << "R_C_TELLER_MEMBER&1&1&locked" << "R_C_TELLER_MEMBER:refused:1";
        // The sections after 8009 differ between the ACM rows: here "x" stands before the imei, in
        // the offline row the imei follows directly. The verdict depends on the second section,
        // "0" or "2".
        QTest::newRow("watch command: done") << "ACM&0&8009&x&860000000000011" << "ACM:done:0";
        QTest::newRow("watch command, watch offline: refused") << "ACM&2&8009&860000000000011" << "ACM:refused:2";
        QTest::newRow("watch command refused with a message") << "ACM&1&8010&busy" << "ACM:refused:1";
        QTest::newRow("heart check: done") << "AM_RT_YN&0&860000000000011" << "AM_RT_YN:done:0";
        // Here the verdict and the status come from different places: the second section, "1",
        // makes it refused, while the reported status is the fourth section, "E7".
        QTest::newRow("heart check refused: its error detail as status")
            << "AM_RT_YN&1&860000000000011&E7&not worn" << "AM_RT_YN:refused:E7";
        QTest::newRow("friend updated: done") << "R_U_FRI&0&1" << "R_U_FRI:done:0";
        QTest::newRow("friend update refused") << "R_U_FRI&E1&1&no such friend" << "R_U_FRI:refused:E1";
        QTest::newRow("fence push: posted done") << "P_ALERT&x&{\"areaID\":5}" << "P_ALERT:done:0";
    }

    void theReplySaysWhetherItSucceededByItsWordsRule()
    {
        QFETCH(QString, payload);
        QFETCH(QString, expected);

        engine->socketReadData(QZ_FrameWriter::frameForPayload(payload.toUtf8()));

        // Comparing the whole list also fails a frame that is heard twice or not at all.
        QCOMPARE(heard, QStringList{expected});
    }
};

QZ_TEST_REGISTER(TstReplySuccess)
#include "tst_replysuccess.moc"
