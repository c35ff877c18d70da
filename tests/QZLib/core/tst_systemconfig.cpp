/*
 * Checks how the edition number sets the hosts, ports, service URLs and name limits of
 * QZ_SystemConfig, and which settings outlast a restart. initTestCase() writes one deployment file
 * with test hosts; init() then resets the world and loads that file, and only after that may a
 * test choose an edition, since the URLs are built from those hosts. Tests of a restart drop the
 * shared object and build it anew, so that just the values kept in QZ_Preferences carry over.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_Preferences.h"
#include "QZ_SystemConfig.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
// Test hosts of every role; H3 carries its own port to show that the rotation follows per-host ports.
const char *kDeployment = R"({
    "hosts": {
        "H1": "h1.test", "H2": "h2.test", "H3": "h3.test:18080", "H4": "192.0.2.4",
        "A1": "a1.test", "T1": "t1.test", "T2": "t2.test", "U1": "u1.test", "U2": "u2.test",
        "S1": "s1.test", "O1": "o1.test", "C3": "c3.test", "C4": "c4.test", "C5": "c5.test"
    },
    "httpScheme": "http"
})";
} // namespace

class TstSystemConfig : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

    static QZ_SystemConfig *config() { return QZ_SystemConfig::shareSystemConfig(); }

    // A new process: the shared object is built again from the preferences.
    static QZ_SystemConfig *restart()
    {
        // This deletes the shared state, so pointers taken from config() earlier must be replaced
        // by the one returned here.
        QZ_SystemConfig::resetShared();
        return config();
    }

private slots:
    void initTestCase()
    {
        QFile file(mDir.filePath("deployment.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file object closes at the end of this function, which flushes the text before the
        // first init() loads it.
        file.write(kDeployment);
    }

    void init()
    {
        QZTestWorld::reset();
        QString error;
        QVERIFY2(QZ_DeploymentConfig::shared().loadFile(mDir.filePath("deployment.json"), &error), qPrintable(error));
    }

    // The edition number is 20001 from the start, but host, port and account URL stay unset until
    // setVersionType() is called, even for that same number.
    void freshConfigurationHasMainEditionDefaultsAndNoHost()
    {
        QZ_SystemConfig *c = config();
        QCOMPARE(c->getVersionType(), 20001);
        QCOMPARE(c->mapType(), 10001);
        QCOMPARE(c->getNimbroseKey(), QString("nimbrose"));
        QVERIFY(c->getSocketUrl().isEmpty());
        QCOMPARE(c->getSocketPortnum(), 0);
        QVERIFY(c->getHttpHostUrl().isEmpty());
        QVERIFY(c->isVedeVeveEnabled());
        QVERIFY(!c->isSDkVersion());
        QCOMPARE(c->mCustomTextBlueColor, QColor(47, 124, 192));
    }

    // One row per edition. An empty URL means that the edition has no such service, as with the
    // upload of 20003 and 20004. Oversea editions allow 20 characters for both names, the others 5
    // for the watch and 4 for the relation.
    void editionTable_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<int>("expectedEdition");
        QTest::addColumn<bool>("storyModule");
        QTest::addColumn<bool>("oversea");
        QTest::addColumn<QString>("socketHost");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("tms");
        QTest::addColumn<QString>("upload");
        QTest::addColumn<QString>("rx27");
        QTest::addColumn<int>("watchNameMax");
        QTest::addColumn<int>("relationNameMax");

        const QString up = "/drovel-resource/file/upImages";
        QTest::newRow("main edition starts on the first listed host")
            << 20001 << 20001 << true << false << "h1.test" << 8080 << "http://a1.test/pacehub/api"
            << "http://t1.test/drovel-tms" << "http://u1.test" + up << "https://s1.test:8443/story-teller/api" << 5 << 4;
        QTest::newRow("oversea edition")
            << 20002 << 20002 << false << true << "o1.test" << 9995 << "http://o1.test:8680/pacehub/api"
            << "http://t2.test:8680/drovel-tms" << "http://u2.test:7280" + up << QString() << 20 << 20;
        QTest::newRow("customer edition 3")
            << 20003 << 20003 << false << true << "c3.test" << 8080 << "http://c3.test:8380/tracker-site/api/"
            << "http://t2.test:8680/drovel-tms" << QString() << QString() << 20 << 20;
        QTest::newRow("customer edition 4")
            << 20004 << 20004 << false << true << "c4.test" << 8080 << "http://c4.test:8380/tracker-site/api/"
            << "http://t2.test:8680/drovel-tms" << QString() << QString() << 20 << 20;
        QTest::newRow("customer edition 5 keeps the story module")
            << 20005 << 20005 << true << false << "c5.test" << 9991 << "http://c5.test:8601/pacehub/api"
            << "http://c5.test:8607/drovel-tms" << "http://c5.test:7180" + up << "https://c5.test:8443/story-teller/api"
            << 5 << 4;
        // An unknown number is replaced, not kept: getVersionType() then answers 20001, and all
        // other columns equal those of the main edition.
        QTest::newRow("20006 falls back to the main edition")
            << 20006 << 20001 << true << false << "h1.test" << 8080 << "http://a1.test/pacehub/api"
            << "http://t1.test/drovel-tms" << "http://u1.test" + up << "https://s1.test:8443/story-teller/api" << 5 << 4;
        QTest::newRow("0 falls back to the main edition")
            << 0 << 20001 << true << false << "h1.test" << 8080 << "http://a1.test/pacehub/api"
            << "http://t1.test/drovel-tms" << "http://u1.test" + up << "https://s1.test:8443/story-teller/api" << 5 << 4;
    }

    void editionTable()
    {
        QFETCH(int, edition);
        QZ_SystemConfig *c = config();
        c->setVersionType(edition);

        // QTEST compares with the column of the given name in the current row, so these names must
        // match those in editionTable_data().
        QTEST(c->getVersionType(), "expectedEdition");
        QTEST(c->isVedeVeveEnabled(), "storyModule");
        QTEST(c->isOverseaType(), "oversea");
        QTEST(c->getSocketUrl(), "socketHost");
        QTEST(c->getSocketPortnum(), "port");
        QTEST(c->getHttpHostUrl(), "account");
        QTEST(c->getHttpTmsUrl(), "tms");
        QTEST(c->getHttpUploadImagesUrl(), "upload");
        QTEST(c->getRX27HttpsHostUrl(), "rx27");
        QTEST(c->getWatchNameMaxLen(), "watchNameMax");
        QTEST(c->getRelationNameMaxLen(), "relationNameMax");
    }

    // Choosing 20001 does not switch the story module on. The main edition's row in the table
    // expects it on only because a fresh configuration starts that way.
    void mainEditionLeavesAStoryModuleSwitchedOffAlone()
    {
        QZ_SystemConfig *c = config();
        c->setIsVedeVeveEnabled(false);
        c->setVersionType(20001);
        QVERIFY(!c->isVedeVeveEnabled());
    }

    // The oversea answer follows the number at once, while the host and the story module stay as
    // 20001 left them. Only setVersionType() brings the rest in line; for 20004 that means the
    // host C4 and no story module.
    void setMVersionTypeChangesTheNumberAlone()
    {
        QZ_SystemConfig *c = config();
        c->setVersionType(20001);
        c->setMVersionType(20004);
        QCOMPARE(c->getVersionType(), 20004);
        QVERIFY(c->isOverseaType());
        QCOMPARE(c->getSocketUrl(), QString("h1.test"));
        QVERIFY(c->isVedeVeveEnabled());
    }

    // Each row lists the start and four moves, one full circle over the four hosts. Index 2 starts
    // on H3 with port 18080, goes on to H4, H1 and H2 with 8080, and returns to H3. An index
    // outside 0 to 3, or one that is no number, starts on H1.
    void hostRotation_data()
    {
        QTest::addColumn<QVariant>("saved");
        QTest::addColumn<QStringList>("hosts"); // the start host, then the answers of checkNextSocketUrl
        QTest::addColumn<QList<int>>("ports");

        const QList<int> fromH1{8080, 8080, 18080, 8080, 8080};
        QTest::newRow("no saved index") << QVariant() << QStringList{"h1.test", "h2.test", "h3.test", "192.0.2.4", "h1.test"}
                                        << fromH1;
        QTest::newRow("saved index 2 starts on H3 and wraps")
            << QVariant(2) << QStringList{"h3.test", "192.0.2.4", "h1.test", "h2.test", "h3.test"}
            << QList<int>{18080, 8080, 8080, 8080, 18080};
        QTest::newRow("saved index past the list") << QVariant(7) << QStringList{"h1.test", "h2.test", "h3.test", "192.0.2.4", "h1.test"}
                                                   << fromH1;
        QTest::newRow("negative saved index") << QVariant(-1) << QStringList{"h1.test", "h2.test", "h3.test", "192.0.2.4", "h1.test"}
                                              << fromH1;
        QTest::newRow("saved index that is no number")
            << QVariant("abc") << QStringList{"h1.test", "h2.test", "h3.test", "192.0.2.4", "h1.test"} << fromH1;
    }

    void hostRotation()
    {
        QFETCH(QVariant, saved);
        QFETCH(QStringList, hosts);
        QFETCH(QList<int>, ports);
        if (saved.isValid())
            QZ_Preferences::standard().setValue("qz_savedsocket", saved);

        QZ_SystemConfig *c = config();
        c->setVersionType(20001);
        // The list holds bare host names: the port written after H3 is split off and shows up only
        // in getSocketPortnum().
        QCOMPARE(c->socketUrlList(), (QStringList{"h1.test", "h2.test", "h3.test", "192.0.2.4"}));
        QCOMPARE(c->getSocketUrl(), hosts.first());
        QCOMPARE(c->getSocketPortnum(), ports.first());
        for (int i = 1; i < hosts.size(); ++i) {
            QCOMPARE(c->checkNextSocketUrl(), hosts.at(i));
            QCOMPARE(c->getSocketUrl(), hosts.at(i));
            QCOMPARE(c->getSocketPortnum(), ports.at(i));
        }
    }

    // Two moves from H1 lead to H3, index 2. The index is stored only by saveAvaibleSocketUrl(),
    // so a host that was merely tried does not become the next start.
    void savedHostIsWhereTheNextStartBegins()
    {
        QZ_SystemConfig *c = config();
        c->setVersionType(20001);
        c->checkNextSocketUrl();
        c->checkNextSocketUrl();
        QVERIFY(!QZ_Preferences::standard().contains("qz_savedsocket")); // moving on alone saves nothing
        c->saveAvaibleSocketUrl();
        QCOMPARE(QZ_Preferences::standard().intValue("qz_savedsocket"), 2);

        c = restart();
        c->setVersionType(20001);
        QCOMPARE(c->getSocketUrl(), QString("h3.test"));
        QCOMPARE(c->currentSocketUrlIndex(), 2);
    }

    // With an empty rotation list the next host is the current one, and its port stays too. Saving
    // must write nothing, or a later main edition would start from an index that was never chosen.
    void singleHostEditionsNeitherRotateNorSave()
    {
        QZ_SystemConfig *c = config();
        c->setVersionType(20002);
        QVERIFY(c->socketUrlList().isEmpty());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(c->checkNextSocketUrl(), QString("o1.test"));
        QCOMPARE(c->getSocketPortnum(), 9995);
        c->saveAvaibleSocketUrl();
        QVERIFY(!QZ_Preferences::standard().contains("qz_savedsocket"));
    }

    // Saving touches only the preference. Even a new object starts with 10001, until start-up code
    // passes the saved type to setMapType().
    void savedMapTypeTakesEffectOnlyAtTheNextStart()
    {
        QZ_SystemConfig *c = config();
        QCOMPARE(c->getSavedMapType(), 10001); // nothing stored: the current type
        c->saveMapType(10002);
        QCOMPARE(c->mapType(), 10001);
        QCOMPARE(c->getSavedMapType(), 10002);

        c = restart();
        QCOMPARE(c->mapType(), 10001);
        c->setMapType(c->getSavedMapType()); // what start-up does
        QCOMPARE(c->mapType(), 10002);
    }

    // A stored text that is no number is treated like a missing entry, not as type 0.
    void unreadableSavedMapTypeKeepsTheCurrentType()
    {
        QZ_Preferences::standard().setValue("qz_mapType", "google");
        QCOMPARE(config()->getSavedMapType(), 10001);
    }

    void clientIdIsReplacedOnlyByANonEmptyText()
    {
        QZ_SystemConfig *c = config();
        c->setNimbroseKey(QString());
        QCOMPARE(c->getNimbroseKey(), QString("nimbrose"));
        c->setNimbroseKey("partner");
        QCOMPARE(c->getNimbroseKey(), QString("partner"));
        c->setNimbroseKey("");
        QCOMPARE(c->getNimbroseKey(), QString("partner"));
    }

    void sdkFlagSurvivesARestart()
    {
        config()->setIsSdkVersion(true);
        QVERIFY(restart()->isSDkVersion());
        config()->setIsSdkVersion(false);
        QVERIFY(!restart()->isSDkVersion());
    }

    // Any other value clears the whole dictionary instead of leaving the old keys in force, so the
    // key read from "um_appkey" becomes null as well.
    void serviceKeysKeepOnlyADictionary()
    {
        QZ_SystemConfig *c = config();
        c->setOtherSDKAppKey(QVariantMap{{"um_appkey", "abc"}, {"amap", "k"}});
        QCOMPARE(c->getUmengAppKey(), QString("abc"));
        QCOMPARE(c->getOtherSDKAppKey().value("amap").toString(), QString("k"));

        c->setOtherSDKAppKey(QVariant("not a dictionary"));
        QVERIFY(c->getOtherSDKAppKey().isEmpty());
        QVERIFY(c->getUmengAppKey().isNull());
    }
};

QZ_TEST_REGISTER(TstSystemConfig)
#include "tst_systemconfig.moc"
