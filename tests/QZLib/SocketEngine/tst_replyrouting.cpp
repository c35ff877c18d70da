/*
 * Feeds framed payloads into a socket engine bound to a freshly filled command table and checks
 * which subscribers of the shared reply router hear a word, for which watch, and what the cache
 * held at that moment. Subscribers append to one shared list, so they have to be registered before
 * the frame is read. Subscriptions hang on QObject owners, and the tests end them by destroying
 * the owner or by an explicit unsubscribe. init() renews the world, the table and the engine, so a
 * row does not depend on the replies of the row before it.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_FrameWriter.h"
#include "QZ_GlobalData.h"
#include "QZ_ReplyRouter.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketReply.h"
#include "QZ_SocketSilentTime.h"
#include "QZ_SocketTLD.h"

#include <memory>
#include <stdexcept>

namespace {
// Two different watches, so that a reply for one can be shown not to reach the subscribers of the
// other.
const QString kWatchA = QStringLiteral("860000000000011");
const QString kWatchB = QStringLiteral("860000000000022");
// A word whose applier posts before it caches: its subscribers must still find the cache written.
constexpr QZ_ReplyWord kPostsFirst{"R_POSTS_FIRST"};
constexpr QZ_ReplyWord kSilentQuery = QZ_SocketSilentTime::kQuerySilentTimeWord;
constexpr QZ_ReplyWord kSilentSave = QZ_SocketSilentTime::kSetSilentTimeWord;
constexpr QZ_ReplyWord kLatest = QZ_SocketTLD::kLatestDataPushWord;

QByteArray replyFrame(const QString &payload)
{
    return QZ_FrameWriter::frameForPayload(payload.toUtf8());
}
} // namespace

// Replies and pushes arrive through the engine's read path and the application's command table;
// each subscriber records what it heard and what the cache held at that moment.
class TstReplyRouting : public QObject {
    Q_OBJECT

    QZ_SocketCommandTable table;
    std::unique_ptr<QZ_SocketEngine> engine;
    QObject owners;
    QStringList heard; // "<subscriber>:<word>:<cache as seen>"

    // What the cache holds for the reply's word and watch when the subscriber hears it.
    static QString cacheSeen(const QZ_ReplyEvent &reply)
    {
        // The word decides which part of the cache is looked at. A word without a branch here,
        // such as R_S_MUTE_RANGE, gives "-", which says nothing about the cache.
        const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        if (reply.cmd() == QLatin1String("R_Q_MUTE_RANGE"))
            return data->getOneDeviceSlientTime(reply.imei()).toList().isEmpty() ? "empty" : "ranges";
        if (reply.cmd() == QLatin1String("TLD") || reply.cmd() == kPostsFirst)
            return data->getOneDeviceLatestData(reply.imei()).isEmpty() ? "empty" : "latest";
        return "-";
    }

    // Subscribes one new owner to all the given words. An empty imei stands for any watch. The
    // owner is a child of `owners`, but a caller may delete it earlier to end its subscriptions.
    QObject *subscriber(const QString &name, const QList<QZ_ReplyWord> &words, const QString &imei)
    {
        auto *owner = new QObject(&owners);
        for (const QZ_ReplyWord &word : words)
            QZ_ReplyRouter::shared().subscribe(owner, word, [this, name](const QZ_ReplyEvent &reply) {
                heard << name + ":" + reply.cmd() + ":" + cacheSeen(reply);
            }, imei);
        return owner;
    }

private slots:
    void init()
    {
        QZTestWorld::reset();
        // The same table object serves all rows, so it is emptied before the words are registered
        // again.
        table.clear();
        QZ_SocketCommandRegistry::registerAll(table);
        table.registerCommand(
            kPostsFirst, [](const QString &payload) { return QZ_SocketDecoded::of({{"imei", payload.section('&', 1, 1)}}); },
            [](const QVariantMap &record) {
                const QString imei = record.value("imei").toString();
                // The post comes before the save on purpose. The subscriber can report "latest"
                // only if delivery waits until this applier has written the cache; immediate
                // delivery would make it report "empty".
                QZ_SocketReply::post(QZ_SocketReply::record(kPostsFirst, {{"imei", imei}}));
                QZ_GlobalData::shareQZData()->saveOneDeviceLatestDataWithImei({{"imei", imei}, {"time", "1"}}, imei);
                return QVariant();
            });
        engine = std::make_unique<QZ_SocketEngine>();
        engine->setCommandTable(&table);
        heard.clear();
        qDeleteAll(owners.children());
    }

    void cleanup()
    {
        engine.reset();
        qDeleteAll(owners.children());
    }

    void onlyTheWordsSubscribersHearIt_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QStringList>("expected");

        const QString ranges = QStringLiteral("[{\"imei\":\"%1\",\"mrs\":[{\"enabled\":1,\"no\":1,\"range\":\"09301015\"}]}]");
        QTest::newRow("reply naming watch A: A's and any watch's subscribers")
            << "R_Q_MUTE_RANGE&0&1&" + ranges.arg(kWatchA)
            << QStringList{"silentA:R_Q_MUTE_RANGE:ranges", "silentAny:R_Q_MUTE_RANGE:ranges"};
        // Expected lists are in sorted order, because the test sorts what was heard: "silentAny"
        // comes before "silentB", and in the row above "silentA:" comes before "silentAny" since
        // ":" sorts before "n".
        QTest::newRow("reply naming watch B: B's and any watch's subscribers")
            << "R_Q_MUTE_RANGE&0&1&" + ranges.arg(kWatchB)
            << QStringList{"silentAny:R_Q_MUTE_RANGE:ranges", "silentB:R_Q_MUTE_RANGE:ranges"};
        // With no watch named in the reply, even saveA, which is bound to watch A, must hear it.
        QTest::newRow("reply naming no watch: every subscriber of the word")
            << QStringLiteral("R_S_MUTE_RANGE&0&1&&ok") << QStringList{"saveA:R_S_MUTE_RANGE:-", "saveAny:R_S_MUTE_RANGE:-"};
        QTest::newRow("push for watch A after its report is cached")
            << "TLD&{\"data\":[{\"imei\":\"" + kWatchA + "\",\"lct\":{\"time\":\"20261214101010\"}}]}"
            << QStringList{"latestA:TLD:latest"};
        QTest::newRow("applier posting before it caches: heard after the cache")
            << kPostsFirst.toString() + "&" + kWatchA << QStringList{"latestA:R_POSTS_FIRST:latest"};
        QTest::newRow("word nobody hears: applied and dropped")
            << QStringLiteral("R_S_FORBID_RANGE&0&1&&ok") << QStringList{};
    }

    void onlyTheWordsSubscribersHearIt()
    {
        QFETCH(QString, payload);
        QFETCH(QStringList, expected);

        subscriber("silentA", {kSilentQuery}, kWatchA);
        subscriber("silentB", {kSilentQuery}, kWatchB);
        subscriber("silentAny", {kSilentQuery}, {});
        subscriber("saveA", {kSilentSave}, kWatchA);
        subscriber("saveAny", {kSilentSave}, {});
        subscriber("latestA", {kLatest, kPostsFirst}, kWatchA);
        subscriber("latestB", {kLatest, kPostsFirst}, kWatchB);
        // This owner asked for all four words and any watch, then dies at once. If its
        // subscriptions outlived it, a "closed:" entry would turn up in the rows whose word has
        // subscribers.
        delete subscriber("closed", {kSilentQuery, kSilentSave, kLatest, kPostsFirst}, {});

        engine->socketReadData(replyFrame(payload));

        // Sorting takes the delivery order out of the comparison, so the test does not fix the
        // order in which subscribers are called.
        heard.sort();
        QCOMPARE(heard, expected);
    }

    void aFailingSubscriberLeavesTheOthersTheirReply()
    {
        QObject first;
        QObject second;
        QZ_ReplyRouter::shared().subscribe(&first, kSilentSave, [](const QZ_ReplyEvent &) { throw std::runtime_error("broken screen"); });
        QZ_ReplyRouter::shared().subscribe(&second, kSilentSave, [this](const QZ_ReplyEvent &reply) { heard << reply.cmd(); });

        // Has to be announced before the frame is read. QtTest also fails the test if the warning
        // never comes, so this line checks that the exception's text is logged together with the
        // word.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("R_S_MUTE_RANGE.*broken screen"));
        engine->socketReadData(replyFrame("R_S_MUTE_RANGE&0&1&&ok"));

        QCOMPARE(heard, QStringList{"R_S_MUTE_RANGE"});
    }

    void aSubscriptionEndsWithItsOwnerOrOnRequest()
    {
        auto *screen = new QObject;
        QObject stays;
        for (QObject *owner : {screen, &stays})
            QZ_ReplyRouter::shared().subscribe(owner, kSilentSave, [this](const QZ_ReplyEvent &) { heard << "heard"; });
        // Shows that both subscriptions existed, so the silence below comes from ending them. One
        // ends by deleting its owner, the other by unsubscribing an owner that is still alive.
        QCOMPARE(QZ_ReplyRouter::shared().subscriberCount("R_S_MUTE_RANGE"), 2);

        delete screen;
        QZ_ReplyRouter::shared().unsubscribe(&stays, "R_S_MUTE_RANGE");
        engine->socketReadData(replyFrame("R_S_MUTE_RANGE&0&1&&ok"));

        QVERIFY(heard.isEmpty());
        QCOMPARE(QZ_ReplyRouter::shared().subscriberCount("R_S_MUTE_RANGE"), 0);
    }
};

QZ_TEST_REGISTER(TstReplyRouting)
#include "tst_replyrouting.moc"
