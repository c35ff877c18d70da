/*
 * Drives the watch-number pop-up against a simulated server and checks what the user sees, what is
 * sent and what stays in the global data. The server is started once, while each test row gets a
 * fresh app state and its own pop-up. A case enters a number, calls the commit action and then
 * reads the recorded alerts and toasts, the frames the server received, the pending record and the
 * cached record. Cases that need a cached watch or a reply log in first, and any replacement
 * server answer is installed before the commit.
 */
#include "AppOnDemoWorld.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_MakePhoneCallPopView.h"
#include "QZ_Reachability.h"
#include "QZ_TextInputFilter.h"

#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace {
// Ties together the pop-up, the cache lookups and the imei expected in the sent frame, so it has
// to be a watch that the logged-in account's list contains.
const QString kPopupImei = QStringLiteral("860000000000011");

// Processes events while it polls, so replies can arrive during the wait, and gives false once the
// time is up. The condition may run many times and should only read state.
bool waitForServer(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, QZTest::kEventMsecs);
}

QStringList alertsShown()
{
    return QZTestWorld::notifier().textsOfKind(QStringLiteral("alert"));
}
} // namespace

// The watch-number pop-up: what the field takes, which numbers pass in each edition, and the
// U_WEARER it sends to the simulated server, whose reply updates the watch's cached record.
class TstWatchNumberPopup : public QObject {
    Q_OBJECT
    AppOnDemoWorld app;
    // A QPointer turns null if the pop-up is destroyed during a test, so the delete in cleanup
    // then does nothing instead of deleting twice.
    QPointer<QZ_MakePhoneCallPopView> pop;

    // Filters by command word, because the server also records other traffic such as the login.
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
    // Runs before every data row, not just every slot, so text or an edition from one row does not
    // carry over through the pop-up.
    void init()
    {
        app.setUp();
        pop = QZ_MakePhoneCallPopView::customPopViewWithDelegateWithImei(nullptr, kPopupImei);
    }
    void cleanup()
    {
        // The pop-up goes before the app state it was built on is torn down.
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
        // Keys arrive one at a time, so a refused character is dropped and its neighbours stay:
        // +8613900000009 leaves 8613900000009, and the 21st digit is lost.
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
        // Two digits are enough here, while the domestic rows accept exactly 11.
        QTest::newRow("oversea, any") << int(QZ_SystemConfig::kEditionOversea) << "12" << true;
    }
    void numbersByEdition()
    {
        QFETCH(int, edition);
        QFETCH(QString, number);
        QFETCH(bool, valid);
        // The pop-up already exists at this point, so the rows hold only if it looks up the
        // edition after construction.
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
        pop->mNumberTF()->setText(number);
        pop->commitBtnAction();
        // Compares the whole list, so a wrong number must raise exactly one alert and a valid one
        // none.
        QCOMPARE(alertsShown(), valid ? QStringList() : QStringList{QStringLiteral("请输入正确的手表电话号码")});
    }

    void networkOffSendsNothingAndLeavesNothingPending()
    {
        QZ_Reachability::shared()->setForcedReachable(false);
        pop->mNumberTF()->setText("13900000009");
        pop->commitBtnAction();
        const auto toasts = QZTestWorld::notifier().shownOfKind(QStringLiteral("toast"));
        QVERIFY(!toasts.isEmpty());
        QCOMPARE(toasts.last().text, QStringLiteral("网络连接不可用,请检查设置"));
        // No reply will come for an update that was not sent, so nothing may be left waiting for
        // one.
        QVERIFY(QZ_GlobalData::shareQZData()->mNewDeviceInfo().isEmpty());
        QVERIFY(wearerUpdates().isEmpty());
    }

    // The watch's record exactly as the login's wearer list stored it (no "markPicID", no
    // "userMobile"): the update leaves with it, and the server's answer decides.
    void validNumberUpdatesTheWatchThroughTheServer_data()
    {
        QTest::addColumn<QString>("refusal"); // the server's text; empty: it takes the update
        QTest::newRow("taken") << "";
        QTest::newRow("refused") << "手表号码已被使用";
    }
    void validNumberUpdatesTheWatchThroughTheServer()
    {
        QFETCH(QString, refusal);
        // Login fills the cache with the watch's record, which the lookups below read.
        QVERIFY(app.logIn("13800000000", "demo1234"));
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        const QVariantMap cached = data->getOneDeviceInfoByImei(kPopupImei);
        QVERIFY(!cached.contains("markPicID"));
        // Read before the commit, since an accepted update replaces it.
        const QString oldMobile = cached.value("mobile").toString();
        if (!refusal.isEmpty()) {
            // Replaces the server's answer for the refused row only; the taken row keeps the
            // default one. The text is captured by value because the handler runs later, when the
            // frame arrives.
            app.server.on("U_WEARER", [refusal](const DevServerFrame &frame) {
                return QByteArrayList{"R_U_WEARER&E302&" + frame.field(1).toUtf8() + '&' + refusal.toUtf8()};
            });
        }
        pop->mNumberTF()->setText("13900000009");
        pop->commitBtnAction();
        QVERIFY(waitForServer([this] { return !wearerUpdates().isEmpty(); }));
        const QString sent = wearerUpdates().first();
        QVERIFY(sent.contains("\"mobile\":\"13900000009\""));
        // The cached record has no picture id, so the frame must carry 0 for it rather than leave
        // the key out.
        QVERIFY(sent.contains("\"markPicId\":0"));
        QVERIFY(sent.contains("\"imei\":\"" + kPopupImei + "\""));
        // The pending record has to be cleared whether the server accepts or refuses.
        QVERIFY(waitForServer([] { return QZ_GlobalData::shareQZData()->mNewDeviceInfo().isEmpty(); }));
        const QString mobile = data->getOneDeviceInfoByImei(kPopupImei).value("mobile").toString();
        if (refusal.isEmpty()) {
            // Looks the number up again on each poll, since the copy in mobile was taken once and
            // would not show a later cache change.
            QVERIFY(waitForServer([] {
                return QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(kPopupImei).value("mobile").toString() == "13900000009";
            }));
            QVERIFY(alertsShown().isEmpty());
        } else {
            QVERIFY(waitForServer([&] { return alertsShown().contains(refusal); }));
            QCOMPARE(mobile, oldMobile);
        }
        // Indicators may still exist as hidden children, so the check is on being shown, not on
        // being absent.
        for (QZ_BusyIndicatorView *indicator : QZ_KeyWindow::window()->findChildren<QZ_BusyIndicatorView *>())
            QVERIFY(!indicator->isShown());
    }

    void theBusyIndicatorGoesAfterFiveSecondsWithoutAReply()
    {
        QVERIFY(app.logIn("13800000000", "demo1234"));
        // An empty list means the server receives the update but sends nothing back.
        app.server.on("U_WEARER", [](const DevServerFrame &) { return QByteArrayList{}; });
        pop->mNumberTF()->setText("13900000009");
        pop->commitBtnAction();
        // Makes sure the update has reached the server before the indicator is checked, so what
        // follows really is the wait for a reply.
        QVERIFY(waitForServer([this] { return !wearerUpdates().isEmpty(); }));
        const auto shown = [] {
            const auto indicators = QZ_KeyWindow::window()->findChildren<QZ_BusyIndicatorView *>();
            return std::any_of(indicators.cbegin(), indicators.cend(), [](auto *indicator) { return indicator->isShown(); });
        };
        QVERIFY(shown());
        // Adds the animation's length to the busy time, so a hide that starts when the busy time
        // ends has also finished by the next check.
        QZ_Timing::advance(QZ_MakePhoneCallPopView::kBusyMsecs + QZ_BusyIndicatorView::kAnimationMsecs);
        QVERIFY(!shown());
        // Giving up on the reply must also drop the pending record.
        QVERIFY(QZ_GlobalData::shareQZData()->mNewDeviceInfo().isEmpty());
    }
};

QZ_TEST_REGISTER(TstWatchNumberPopup)
#include "tst_watchnumberpopup.moc"
