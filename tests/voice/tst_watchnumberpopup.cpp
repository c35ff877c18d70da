#include "AppOnDemoWorld.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_MakePhoneCallPopView.h"
#include "QZ_Reachability.h"
#include "QZ_TextInputFilter.h"

#include <QLineEdit>
#include <QPointer>

namespace {
const QString kImei = QStringLiteral("860000000000011");

bool waitFor(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 10000);
}

QStringList alertTexts()
{
    return QZTestWorld::notifier().textsOfKind(QStringLiteral("alert"));
}
} // namespace

// The watch-number pop-up: what the field takes, which numbers pass in each edition, and the
// U_WEARER it sends to the simulated server, whose reply updates the watch's cached record.
class TstWatchNumberPopup : public QObject {
    Q_OBJECT
    AppOnDemoWorld app;
    QPointer<QZ_MakePhoneCallPopView> pop;

    QStringList wearerUpdates() const
    {
        QStringList frames;
        for (const DevServerFrame &frame : app.server.receivedFrames())
            if (frame.word() == QLatin1String("U_WEARER"))
                frames << QString::fromUtf8(frame.payload);
        return frames;
    }

private slots:
    void initTestCase() { QVERIFY(app.start()); }
    void init()
    {
        app.setUp();
        pop = QZ_MakePhoneCallPopView::customPopViewWithDelegateWithImei(nullptr, kImei);
    }
    void cleanup()
    {
        delete pop.data();
        app.tearDown();
    }

    void fieldTakesDigitsOnlyUpToTwenty_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << "13900000009" << "13900000009";
        QTest::newRow("letters") << "1390abc" << "1390";
        QTest::newRow("plus sign") << "+8613900000009" << "8613900000009";
        QTest::newRow("21 digits") << "123456789012345678901" << "12345678901234567890";
    }
    void fieldTakesDigitsOnlyUpToTwenty()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        pop->mNumberTF()->setFocus();
        QTest::keyClicks(pop->mNumberTF(), typed);
        QCOMPARE(pop->mNumberTF()->text(), kept);
    }

    void numbersByEdition_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::newRow("domestic, 10") << int(QZ_SystemConfig::kEditionMain) << "1390000000" << false;
        QTest::newRow("domestic, 11") << int(QZ_SystemConfig::kEditionMain) << "13900000009" << true;
        QTest::newRow("domestic, 12") << int(QZ_SystemConfig::kEditionMain) << "139000000090" << false;
        QTest::newRow("oversea, any") << int(QZ_SystemConfig::kEditionOversea) << "12" << true;
    }
    void numbersByEdition()
    {
        QFETCH(int, edition);
        QFETCH(QString, number);
        QFETCH(bool, valid);
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
        pop->mNumberTF()->setText(number);
        pop->commitBtnAction();
        QCOMPARE(alertTexts(), valid ? QStringList() : QStringList{QStringLiteral("请输入正确的手表电话号码")});
    }

    void networkOffSendsNothingAndLeavesNothingPending()
    {
        QZ_Reachability::shared()->setForcedReachable(false);
        pop->mNumberTF()->setText("13900000009");
        pop->commitBtnAction();
        const auto toasts = QZTestWorld::notifier().shownOfKind(QStringLiteral("toast"));
        QVERIFY(!toasts.isEmpty());
        QCOMPARE(toasts.last().text, QStringLiteral("网络连接不可用,请检查设置"));
        QVERIFY(QZ_GlobalData::shareQZData()->mNewDeviceInfo().isEmpty());
        QVERIFY(wearerUpdates().isEmpty());
    }

    void validNumberUpdatesTheWatchThroughTheServer()
    {
        QVERIFY(app.logIn("13800000000", "demo1234"));
        // The watch's record as its profile holds it: every field the update carries.
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        QVariantMap profile = data->getOneDeviceInfoByImei(kImei);
        for (const char *key : {"relationShipPic", "birthDay", "weight", "markPicID", "height", "relationShip", "gender"})
            if (!profile.contains(key))
                profile.insert(key, key == QByteArray("birthDay") ? QVariant("20180506") : QVariant(1));
        profile.insert("userMobile", "13800000000");
        data->updateOneDeviceInfoWithImei(profile, kImei);
        pop->mNumberTF()->setText("13900000009");
        pop->commitBtnAction();
        QVERIFY(waitFor([this] { return !wearerUpdates().isEmpty(); }));
        QVERIFY(wearerUpdates().first().contains("\"mobile\":\"13900000009\""));
        QVERIFY(waitFor([] {
            return QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(kImei).value("mobile").toString() == "13900000009";
        }));
        QVERIFY(QZ_GlobalData::shareQZData()->mNewDeviceInfo().isEmpty());
        const auto indicators = QZ_KeyWindow::window()->findChildren<QZ_BusyIndicatorView *>();
        QVERIFY(!indicators.isEmpty());
        QZ_Timing::advance(QZ_MakePhoneCallPopView::kBusyMsecs + QZ_BusyIndicatorView::kAnimationMsecs);
        for (QZ_BusyIndicatorView *indicator : QZ_KeyWindow::window()->findChildren<QZ_BusyIndicatorView *>())
            QVERIFY(!indicator->isShown());
    }
};

QZ_TEST_REGISTER(TstWatchNumberPopup)
#include "tst_watchnumberpopup.moc"
