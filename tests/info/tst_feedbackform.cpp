/*
 * Drives the feedback form from its opening by the router to the reply of a simulated device
 * server. Tests of the input rules set login and watch data directly and need no login on the
 * server; the others log in through openLoggedIn(), type with fill() and press the button with
 * submit(). Results are read from three places: the form itself, the toasts and alerts that
 * shown() lists, and the frames the server received. The application is started once, while
 * setUp() and tearDown() surround each test.
 */
#include "AppOnDemoWorld.h"
#include "QZTest.h"
#include "QZ_FeedbackViewController.h"
#include "QZ_InfoScreens.h"
#include "QZ_Reachability.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {
const QString kSenderGuardian = QStringLiteral("13800000000");
const QString kPassword = QStringLiteral("demo1234");
// Used twice: as the placeholder of the empty field and as the alert when it is sent empty.
const QString kPrompt = QStringLiteral("请输入您的建议或遇到的问题");
} // namespace

// The feedback form, opened by the router for function 28: its input rules and checks on the
// phone, and the request against the simulated device server (sent, refused, no connection).
class TstFeedbackForm : public QObject {
    Q_OBJECT

    AppOnDemoWorld app;

    // Registers the screens before the router is asked for one, then looks the form up below the
    // key window. The result is null if no form was opened, so callers check it.
    QZ_FeedbackViewController *open()
    {
        QZ_InfoScreens::registerScreens();
        QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::Feedback, QZ_KeyWindow::window(),
                                                                    QVariant());
        return QZ_KeyWindow::window()->findChild<QZ_FeedbackViewController *>();
    }

    // Null stands for a failed login as well as for a form that did not open.
    QZ_FeedbackViewController *openLoggedIn()
    {
        if (!app.logIn(kSenderGuardian, kPassword))
            return nullptr;
        return open();
    }

    // Presses the button inside the first item at the right of the title bar.
    static void submit(QZ_FeedbackViewController *form)
    {
        const QList<QWidget *> items = form->rightBarItems();
        QVERIFY(!items.isEmpty());
        items.first()->findChild<QPushButton *>()->click();
    }

    static void fill(QZ_FeedbackViewController *form, const QString &content, const QString &contact)
    {
        // The contact below is typed key by key instead, so its field checks each character by
        // itself.
        form->mContentTextview()->insertPlainText(content); // typed as one commit, as an input method does
        QTest::keyClicks(form->mPhoneNumField(), contact);
    }

    // Texts of the notifications of one kind, such as "toast" or "alert", in the order the
    // notifier lists them.
    QStringList shown(const QString &kind) const
    {
        QStringList texts;
        for (const auto &item : app.notifier.shownOfKind(kind))
            texts << item.text;
        return texts;
    }

private slots:
    void initTestCase() { QVERIFY(app.start()); }
    void init() { app.setUp(); }
    void cleanup() { app.tearDown(); }

    void inputRules()
    {
        QZ_GlobalData::shareQZData()->setMLoginSuccess(true);
        QZ_GlobalData::shareQZData()->saveNewDeviceArray({QVariantMap{{"imei", "860000000000011"}, {"wearName", "小明"}}});
        // The current watch carries the same imei as the stored record, so the two belong
        // together.
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo({{"imei", "860000000000011"}});
        QZ_FeedbackViewController *form = open();
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("意见反馈"));
        QCOMPARE(form->mContentTextview()->placeholderText(), kPrompt);
        QVERIFY(form->mContentTextview()->toPlainText().isEmpty());

        // One key more than the limit: the 21st is dropped and the first 20 stay.
        QTest::keyClicks(form->mPhoneNumField(), QString(21, u'1'));
        QCOMPARE(form->mPhoneNumField()->text(), QString(20, u'1'));
        form->mPhoneNumField()->clear();
        // Just the "&" is refused, and the digit typed after it still arrives.
        QTest::keyClicks(form->mPhoneNumField(), QStringLiteral("138&0"));
        QCOMPARE(form->mPhoneNumField()->text(), QStringLiteral("1380"));

        QPlainTextEdit *text = form->mContentTextview();
        // The content has its own limit of 140, tested with one key more.
        QTest::keyClicks(text, QString(141, u'a'));
        QCOMPARE(text->toPlainText(), QString(140, u'a'));
        text->clear();
        QTest::keyClicks(text, QStringLiteral("a&b"));
        QCOMPARE(text->toPlainText(), QStringLiteral("ab"));
        // Unlike typed keys, which are judged one by one, an insertion is judged as a whole: the
        // result stays "ab" and does not become "abxy".
        text->insertPlainText(QStringLiteral("x&y")); // a paste with "&" is taken back whole
        QCOMPARE(text->toPlainText(), QStringLiteral("ab"));
        QTest::keyClicks(text, QStringLiteral(" "));
        text->selectAll();
        QTest::keyClick(text, Qt::Key_Backspace); // emptying is always allowed
        QVERIFY(text->toPlainText().isEmpty());
        // The blank is refused because the field is empty at that moment; the "x" after it is
        // accepted.
        QTest::keyClicks(text, QStringLiteral(" x")); // no leading blank
        QCOMPARE(text->toPlainText(), QStringLiteral("x"));
    }

    // What the guardian types reads as text, black; the prompt before it pale grey.
    void typedTextIsDarkAndThePromptPale()
    {
        QZ_GlobalData::shareQZData()->setMLoginSuccess(true);
        QZ_GlobalData::shareQZData()->saveNewDeviceArray({QVariantMap{{"imei", "860000000000011"}, {"wearName", "小明"}}});
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo({{"imei", "860000000000011"}});
        QZ_FeedbackViewController *form = open();
        QVERIFY(form);
        // A colour as it shows on the form's white.
        const auto shownGrey = [](const QColor &color) { return 255 - (255 - qGray(color.rgb())) * color.alpha() / 255; };
        for (QWidget *field : QList<QWidget *>{form->mContentTextview(), form->mPhoneNumField()}) {
            // Polishing applies the style to the widget, so the palette is read only after it.
            field->ensurePolished();
            // Transparency counts: black at alpha 128 on white shows as 255 - 255 * 128 / 255 =
            // 127, which would fail as typed text.
            const int text = shownGrey(field->palette().color(QPalette::Text));
            const int prompt = shownGrey(field->palette().color(QPalette::PlaceholderText));
            QVERIFY2(text <= 40, qPrintable(QStringLiteral("%1: typed text grey %2").arg(field->objectName()).arg(text)));
            // The prompt must be at least 80 steps lighter than the text: with text at 40 it has
            // to be 120 or more.
            QVERIFY2(prompt >= text + 80, qPrintable(QStringLiteral("%1: prompt grey %2").arg(field->objectName()).arg(prompt)));
        }
    }

    void emptyFieldsAreRefused_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("alert");
        // The prompt is a placeholder and not content, so an untouched field counts as empty.
        QTest::newRow("untouched prompt") << "" << "13800000000" << kPrompt;
        QTest::newRow("no contact") << "手表很好用" << "" << "请输入您的联系电话";
    }

    void emptyFieldsAreRefused()
    {
        QFETCH(QString, content);
        QFETCH(QString, contact);
        QFETCH(QString, alert);
        QZ_FeedbackViewController *form = openLoggedIn();
        QVERIFY(form);
        app.server.clearReceived();
        // Alerts shown before this point are skipped below, so just those caused by the submit are
        // compared.
        const qsizetype before = shown("alert").size();
        fill(form, content, contact);
        submit(form);
        QCOMPARE(shown("alert").mid(before), QStringList{alert});
        // Sends another query and waits for its answer. A feedback frame sent by the submit would
        // have gone out earlier and be counted by then, so the zero below does not come from
        // looking too soon.
        QVERIFY(app.roundTrip(QStringLiteral("Q_WEARER&20261214000000000"), QStringLiteral("R_Q_WEARER")));
        QCOMPARE(app.server.countOf("C_FEEDBACK"), 0);
    }

    void sentAndClosedByTheReply()
    {
        // A guarded pointer, because the reply closes the form and may delete it; the check near
        // the end accepts a form that is gone or hidden.
        QPointer<QZ_FeedbackViewController> form = openLoggedIn();
        QVERIFY(form);
        fill(form, QStringLiteral("定位\"很准\"，谢谢"), QStringLiteral("13800000000"));
        submit(form);
        QVERIFY(app.server.waitForWord("C_FEEDBACK"));
        QVERIFY(shown("toast").contains("正在发送指令..."));
        const QString payload = app.server.receivedFrames().last().text();
        // The word, a number of 17 digits and a JSON object, joined by "&". The group catches the
        // object, which is parsed below.
        static const QRegularExpression shape(QStringLiteral("^C_FEEDBACK&\\d{17}&(\\{.*\\})$"));
        const QRegularExpressionMatch match = shape.match(payload);
        QVERIFY2(match.hasMatch(), qPrintable(payload));
        const QJsonObject para = QJsonDocument::fromJson(match.captured(1).toUtf8()).object();
        // The content has quotation marks in it, so it comes back unchanged only if it was escaped
        // properly on the way out.
        QCOMPARE(para, (QJsonObject{{"contact", "13800000000"}, {"content", "定位\"很准\"，谢谢"}}));
        QVERIFY(app.waitForRead(QStringLiteral("R_C_FEEDBACK")));
        // Polled, since the form may close a little after the reply has been read.
        QTRY_VERIFY(!form || !form->isVisible());
        QCOMPARE(app.simulation->feedback().received().size(), 1);
    }

    void refusalKeepsTheFormWithTheMessage()
    {
        QZ_FeedbackViewController *form = openLoggedIn();
        QVERIFY(form);
        // Set before the submit, so that the server's answer to it is already the refusal.
        app.simulation->feedback().refuseWith(QStringLiteral("提交过于频繁"));
        fill(form, QStringLiteral("手表很好用"), QStringLiteral("13800000000"));
        submit(form);
        QVERIFY(app.waitForRead(QStringLiteral("R_C_FEEDBACK")));
        QVERIFY(shown("alert").contains("提交过于频繁"));
        QVERIFY(form->isVisible());
        // The text is kept, so the guardian can send it again without typing it anew.
        QCOMPARE(form->mContentTextview()->toPlainText(), QStringLiteral("手表很好用"));
    }

    void noConnectionSendsNothing()
    {
        QZ_FeedbackViewController *form = openLoggedIn();
        QVERIFY(form);
        // Switched off after the login, which itself needs the connection.
        QZ_Reachability::shared()->setForcedReachable(false);
        fill(form, QStringLiteral("手表很好用"), QStringLiteral("13800000000"));
        submit(form);
        QVERIFY(shown("toast").contains("网络连接不可用,请检查设置"));
        // The check for a connection comes before the sending notice, so that one must not show
        // up.
        QVERIFY(!shown("toast").contains("正在发送指令..."));
        QCOMPARE(app.server.countOf("C_FEEDBACK"), 0);
        QVERIFY(form->isVisible());
    }
};

QZ_TEST_REGISTER(TstFeedbackForm)
#include "tst_feedbackform.moc"
