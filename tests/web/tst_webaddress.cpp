/*
 * Checks how an address string becomes the URL a page loads, or is refused. Each row pairs an
 * address with the encoded URL wanted, and one body runs the rows. The body ties the two outcomes
 * together: a URL comes without a refusal text, an empty URL comes with one.
 */
#include "QZTest.h"
#include "QZ_WebAddress.h"

class TestWebAddress : public QObject {
    Q_OBJECT
private slots:
    void pageUrl_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("loaded"); // empty: not loaded

        QTest::newRow("host and path get http") << "news.example/news/messageList.html"
                                                << "http://news.example/news/messageList.html";
        QTest::newRow("host with port is not a scheme") << "127.0.0.1:8443/a" << "http://127.0.0.1:8443/a";
        // By URL syntax "localhost:" could be a scheme, being letters before a colon; the row
        // wants it read as host and port.
        QTest::newRow("named host with port") << "localhost:8080/a?b=1" << "http://localhost:8080/a?b=1";
        QTest::newRow("https unchanged") << "https://news.example/a.html?x=1#top" << "https://news.example/a.html?x=1#top";
        QTest::newRow("capital scheme is no second scheme") << "HTTPS://news.example/a" << "https://news.example/a";
        QTest::newRow("Chinese and spaces escaped") << "http://news.example/公告 页.html?q=手表"
                                                    << "http://news.example/%E5%85%AC%E5%91%8A%20%E9%A1%B5.html"
                                                       "?q=%E6%89%8B%E8%A1%A8";
        // Escaping the percent signs again would turn %E5 into %25E5; only the space beside them
        // changes.
        QTest::newRow("escapes not escaped twice") << "http://news.example/%E5%85%AC a.html"
                                                   << "http://news.example/%E5%85%AC%20a.html";
        QTest::newRow("escaped slash kept") << "http://news.example/a%2Fb.html" << "http://news.example/a%2Fb.html";
        QTest::newRow("lone percent escaped") << "http://news.example/100%.html" << "http://news.example/100%25.html";
        QTest::newRow("file refused") << "file:///etc/passwd" << "";
        QTest::newRow("javascript refused") << "javascript:alert(1)" << "";
        QTest::newRow("data refused") << "data:text/html,<b>x</b>" << "";
        QTest::newRow("other scheme refused") << "ftp://news.example/a" << "";
        QTest::newRow("no host refused") << "http:///only/a/path" << "";
        QTest::newRow("empty refused") << "  " << "";
    }
    void pageUrl()
    {
        QFETCH(QString, address);
        QFETCH(QString, loaded);
        QString refusal;
        const QUrl url = QZ_WebAddress::pageUrl(address, &refusal);
        // Compared in encoded form, so that the escapes themselves are checked; a refused address
        // gives an empty QUrl, which encodes to nothing and matches the empty column.
        QCOMPARE(QString::fromLatin1(url.toEncoded()), loaded);
        QCOMPARE(refusal.isEmpty(), !loaded.isEmpty());
    }
};

QZ_TEST_REGISTER(TestWebAddress)
#include "tst_webaddress.moc"
