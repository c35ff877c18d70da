// The web view's failure codes: the engine's error domain and number in, the code the screens
// tell apart out.

#include "QZTest.h"

#include "QZ_WebView.h"

// Several engine numbers share one result, as -102, -109 and -104 all give -1004, while failures
// that the screens do not tell apart give -1.
class TestWebLoadError : public QObject {
    Q_OBJECT
private slots:
    void fromEngine_data()
    {
        using Domain = QZ_WebLoadError::Domain;
        // The domain travels as an int and is cast back in fromEngine(). Each row therefore casts
        // its enumerator too, because QTest rejects a value whose type differs from its column's.
        QTest::addColumn<int>("domain");
        QTest::addColumn<int>("engineCode");
        QTest::addColumn<int>("code");
        QTest::newRow("connection refused") << int(Domain::Connection) << -102 << -1004;
        QTest::newRow("address unreachable") << int(Domain::Connection) << -109 << -1004;
        QTest::newRow("connection failed") << int(Domain::Connection) << -104 << -1004;
        QTest::newRow("internet disconnected") << int(Domain::Connection) << -106 << -1009;
        QTest::newRow("name not resolved") << int(Domain::Connection) << -105 << -1003;
        QTest::newRow("resolver failed") << int(Domain::Dns) << -800 << -1003;
        QTest::newRow("unknown scheme") << int(Domain::Http) << -302 << 101;
        QTest::newRow("disallowed scheme") << int(Domain::Http) << -301 << 101;
        QTest::newRow("invalid address") << int(Domain::Http) << -300 << 101;
        QTest::newRow("aborted") << int(Domain::Internal) << -3 << -999;
        // A timeout can come from two domains: -7 from Internal and -118 from Connection both have
        // to give -1001.
        QTest::newRow("timed out") << int(Domain::Internal) << -7 << -1001;
        QTest::newRow("connection timed out") << int(Domain::Connection) << -118 << -1001;
        QTest::newRow("connection reset") << int(Domain::Connection) << -101 << -1;
        QTest::newRow("untrusted certificate") << int(Domain::Certificate) << -202 << -1;
        QTest::newRow("server status") << int(Domain::HttpStatus) << 404 << -1;
        QTest::newRow("no error domain") << int(Domain::NoError) << 0 << -1;
        // The number alone must not decide: -302 gives 101 in the Http domain but -1 here, so a
        // look-up that ignored the domain would fail this row.
        QTest::newRow("an unknown scheme number in another domain") << int(Domain::Connection) << -302 << -1;
    }
    void fromEngine()
    {
        QFETCH(int, domain);
        QFETCH(int, engineCode);
        QFETCH(int, code);
        QCOMPARE(QZ_WebLoadError::fromEngine(QZ_WebLoadError::Domain(domain), engineCode), code);
    }
};

QZ_TEST_REGISTER(TestWebLoadError)
#include "tst_webloaderror.moc"
