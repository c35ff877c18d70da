/*
 * Drives the share service through its three ways of answering: a scripted code, the clipboard, or
 * no answer when the presenting object is gone. Answers are awaited through the event loop, and
 * the recorded shares, clipboard and notifier show what each share did.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_ShareService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <memory>

// The share sheet's answer is what a test scripts, once; the content is kept for reading back.
class TestShareService : public QObject {
    Q_OBJECT
private slots:
    // The service is shared by all the tests, so the test world is reset before each one.
    void init() { QZTestWorld::reset(); }

    void shareCompletesWithTheScriptedCodeOnce()
    {
        QZ_ShareService *service = QZ_ShareService::shared();
        QObject presenter;
        QList<int> codes;
        const QVariantMap content{{"title", "露维塔"}};
        service->scriptShareResponse(QZ_ShareService::kResponseSuccess);
        service->presentSnsIconSheetView(&presenter, "key", "text", "icon.png", {"sina"}, content,
                                         [&codes](int code) { codes.append(code); });
        // The same call again, with the script used up by the first: the answer falls back to
        // kResponseUnavailable.
        service->presentSnsIconSheetView(&presenter, "key", "text", "icon.png", {"sina"}, content,
                                         [&codes](int code) { codes.append(code); });
        QTRY_COMPARE(codes.size(), 2);
        QCOMPARE(codes, (QList<int>{QZ_ShareService::kResponseSuccess, QZ_ShareService::kResponseUnavailable}));
        // Both shares are recorded, the unavailable one too, and the content map comes back
        // unchanged under "content".
        QCOMPARE(service->shares().size(), 2);
        QCOMPARE(service->shares().first().value("content").toMap(), content);
    }

    void aDesktopSharesThroughTheClipboardUnlessScripted()
    {
        QZ_ShareService *service = QZ_ShareService::shared();
        service->setSharesThroughClipboard(true);
        QObject presenter;
        QList<int> codes;
        const auto record = [&codes](int code) { codes.append(code); };
        const QVariantMap content{{"wechatSessionUrl", "http://www.example.com"}};
        service->presentSnsIconSheetView(&presenter, "key", "一款应用", "icon.png", {"sina"}, content, record);
        QTRY_COMPARE(codes, QList<int>{QZ_ShareService::kResponseSuccess});
        // The text argument and the content's link, joined by a space; the user is told by a
        // single toast.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("一款应用 http://www.example.com"));
        QCOMPARE(QZTestWorld::notifier().shownOfKind("toast").size(), 1);

        // Emptied so that the last check can tell whether the second share wrote to the clipboard.
        // A scripted code wins over clipboard sharing, so it must stay empty.
        QGuiApplication::clipboard()->clear();
        service->scriptShareResponse(QZ_ShareService::kResponseUnavailable);
        service->presentSnsIconSheetView(&presenter, "key", "一款应用", "icon.png", {"sina"}, content, record);
        QTRY_COMPARE(codes.size(), 2);
        QCOMPARE(codes.last(), QZ_ShareService::kResponseUnavailable);
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }

    void goneScreenGetsNoAnswer()
    {
        int calls = 0;
        auto presenter = std::make_unique<QObject>();
        QZ_ShareService::shared()->presentSnsIconSheetView(presenter.get(), "key", "text", "icon.png", {}, {},
                                                           [&calls](int) { ++calls; });
        // Destroyed after the request but before the event loop runs. An answer given inside the
        // call would already have been counted, so the zero below also shows that answers come
        // later.
        presenter.reset();
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
    }
};

QZ_TEST_REGISTER(TestShareService)
#include "tst_shareservice.moc"
