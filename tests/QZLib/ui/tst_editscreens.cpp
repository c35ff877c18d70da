/*
 * Exercises text entry on screens and the network waiting state that goes with them. A probe
 * screen counts the keyboard callbacks of its base class while fields gain and lose focus, through
 * real clicks, the return key and navigation. The network tests watch indicators and requests
 * through guarded pointers, since the screen replaces and removes them itself. The last group
 * needs no screen: it installs the typing filter on a bare line edit and feeds it keys, pastes and
 * input method events.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_BaseEditViewController.h"
#include "QZ_BaseHttpViewController.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_KeyboardDismissal.h"
#include "QZ_NavigationController.h"
#include "QZ_NewsDateCheck.h"
#include "QZ_SystemConfig.h"
#include "QZ_TextInputFilter.h"
#include "ViewTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace ViewTestSupport;

namespace {
// A screen with two fields and a button that counts keyboard callbacks. Only the first field is
// adopted, so only that one is handed to the base class by the probe itself.
class ProbeEditScreen : public QZ_BaseHttpViewController {
public:
    QLineEdit *field = new QLineEdit(this);
    QLineEdit *other = new QLineEdit(this);
    QPushButton *button = new QPushButton("保存", this);
    int shows = 0;
    int hides = 0;
    ProbeEditScreen()
    {
        field->setGeometry(20, 20, 200, 30);
        other->setGeometry(20, 60, 200, 30);
        button->setGeometry(20, 200, 100, 40);
        adoptTextField(field);
    }

protected:
    void handleKeyboardShow() override { ++shows; }
    void handleKeyboardHide() override { ++hides; }
};

// A widget gets the focus only in the active window, so the window is activated first. A failed
// QTRY_VERIFY returns from this helper alone: the test is marked as failed but still runs on.
void focus(QWidget *window, QWidget *field)
{
    QApplication::setActiveWindow(window);
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
}
} // namespace

class TstEditScreens : public QObject {
    Q_OBJECT
private slots:
    void init() { QZTestWorld::reset(); }

    void endOfEditingNormalisesTheText_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // The full-width letters and the full-width comma all become their ASCII forms, and the
        // space at the end is removed.
        QTest::newRow("full-width letters, trailing space") << 20001 << QString::fromUtf8("ＡＢ，ＣＤ ") << QString("AB,CD");
        QTest::newRow("emoji deleted") << 20001 << QString::fromUtf8("小明😀 ") << QString("小明");
        QTest::newRow("emoji deleted in an oversea edition") << 20002 << QString::fromUtf8("Tom😀") << QString("Tom");
        // The same text loses its emoji under 20002, so the edition decides, and it must be set
        // before editing ends.
        QTest::newRow("emoji kept in 20004") << 20004 << QString::fromUtf8("Tom😀") << QString::fromUtf8("Tom😀");
        QTest::newRow("tabs and no-break spaces trimmed")
            << 20001 << QString::fromUtf8("\t\u00a0学校 ") << QString("学校");
    }
    void endOfEditingNormalisesTheText()
    {
        QFETCH(int, edition);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
        auto window = makeKeyWindow();
        auto *screen = new ProbeEditScreen;
        auto *navi = new QZ_NavigationController(screen, window.get());
        navi->setGeometry(window->rect());
        navi->show();
        focus(window.get(), screen->field);
        screen->field->setText(typed);
        QTest::keyClick(screen->field, Qt::Key_Return); // ends editing and gives up the focus
        QCOMPARE(screen->field->text(), kept);
        QVERIFY(!screen->field->hasFocus());
    }

    void tapAnywhereEndsEditingAndTheTapStillWorks()
    {
        auto window = makeKeyWindow();
        auto *screen = new ProbeEditScreen;
        auto *navi = new QZ_NavigationController(screen, window.get());
        navi->setGeometry(window->rect());
        navi->show();
        QVERIFY(screen->isDismissKeyboardInstalled());
        focus(window.get(), screen->field);
        QCOMPARE(screen->shows, 1);
        focus(window.get(), screen->other); // moving between fields keeps the keyboard up
        QCOMPARE(screen->shows, 1);
        QCOMPARE(screen->hides, 0);

        // A tap on the bare screen ends editing.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(300, 400));
        QVERIFY(!screen->other->hasFocus());
        QCOMPARE(screen->hides, 1);

        // A tap on a button ends editing and still presses the button.
        focus(window.get(), screen->field);
        int saved = 0;
        connect(screen->button, &QPushButton::clicked, [&] { ++saved; });
        // The click is sent to the window handle, so the button's centre is mapped to window
        // coordinates and Qt finds the widget under it, as for a real tap.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          screen->button->mapTo(window.get(), screen->button->rect().center()));
        QVERIFY(!screen->field->hasFocus());
        QCOMPARE(saved, 1);
        QCOMPARE(screen->hides, 2);

        // Reappearing installs the dismissal once, never twice.
        navi->pushViewController(new QZ_BaseViewController);
        // The dismissal is tied to the screen being on top: pushing another screen removes it and
        // popping back installs it again.
        QVERIFY(!screen->isDismissKeyboardInstalled());
        navi->popViewController();
        QVERIFY(screen->isDismissKeyboardInstalled());
        focus(window.get(), screen->field);
        // The shows so far are the first focus, the one before the button tap and this one. Moving
        // to the other field added none, and counting this focus twice would give 4.
        QCOMPARE(screen->shows, 3);
    }

    void dismissalForAnyViewTakesTheTap()
    {
        auto window = makeKeyWindow();
        auto *field = new QLineEdit(window.get());
        auto *button = new QPushButton("确定", window.get());
        button->setGeometry(0, 100, 80, 40);
        field->show();
        button->show();
        QZ_KeyboardDismissal::setupForDismissKeyboard(window.get());
        int pressed = 0;
        connect(button, &QPushButton::clicked, [&] { ++pressed; });
        focus(window.get(), field);
        // Clicked the way the platform delivers it: through the window.
        const QPoint onButton = button->geometry().center();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, onButton);
        QVERIFY(!field->hasFocus());
        // Unlike on the edit screen, the tap that ends editing is used up and does not reach the
        // button. With no field focused any more, the second tap presses it.
        QCOMPARE(pressed, 0);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, onButton);
        QCOMPARE(pressed, 1);
    }

    void networkBusyIndicatorShownTwiceKeepsOnlyTheSecond()
    {
        auto window = makeKeyWindow();
        auto *screen = new ProbeEditScreen;
        auto *navi = new QZ_NavigationController(screen, window.get());
        navi->show();
        QPointer<QZ_BusyIndicatorView> first = screen->showNetWaitProgress();
        QPointer<QZ_BusyIndicatorView> second = screen->showNetWaitProgress();
        QVERIFY(first != second);
        passTime(QZ_BusyIndicatorView::kAnimationMsecs); // the first fades out and goes
        QVERIFY(!first);
        // The screen must already point to the second indicator, and the first one going must not
        // clear that.
        QCOMPARE(screen->mHttpHud(), second.data());
        QVERIFY(second->isVisible());

        navi->pushViewController(new QZ_BaseViewController); // disappearing hides it
        passTime(QZ_BusyIndicatorView::kAnimationMsecs);
        QVERIFY(!second);
    }

    void networkBusyIndicatorHidesItselfAfterSixtySeconds()
    {
        auto window = makeKeyWindow();
        ProbeEditScreen screen;
        QPointer<QZ_BusyIndicatorView> hud = screen.showNetWaitProgress();
        // One millisecond short of the timeout the indicator must still be there. The next step
        // adds that millisecond and then the fade, after which the indicator is deleted.
        passTime(QZ_BaseHttpViewController::kNetWaitTimeoutMsecs - 1);
        QVERIFY(hud && hud->isVisible());
        passTime(1 + QZ_BusyIndicatorView::kAnimationMsecs);
        QVERIFY(!hud);
    }

    // A screen has one request in flight: the next one drops it, and so does the screen going.
    void requestInFlightIsDroppedByTheNextAndWithTheScreen()
    {
        auto *screen = new ProbeEditScreen;
        QPointer<QZ_HttpJob> first = new QZ_NewsDateCheck;
        first->forceResult(R"({"data":{"lastDate":1}})");
        // The spy is attached before the request starts, so even a result delivered at once would
        // be recorded.
        QSignalSpy firstFinished(first.data(), &QZ_HttpJob::finished);
        screen->startRequest(first);
        QPointer<QZ_HttpJob> second = new QZ_NewsDateCheck;
        second->forceResult(R"({"data":{"lastDate":2}})");
        QSignalSpy secondFinished(second.data(), &QZ_HttpJob::finished);
        screen->startRequest(second);
        QCOMPARE(screen->mHttpHandler(), second.data());
        // Waiting runs the event loop, which lets the dropped job be deleted and the second one
        // deliver its result. The test deletes no job itself.
        QTRY_VERIFY(!first);
        QVERIFY(firstFinished.isEmpty());
        QCOMPARE(secondFinished.size(), 1);

        QPointer<QZ_HttpJob> third = new QZ_NewsDateCheck;
        third->forceResult(R"({"data":{"lastDate":3}})");
        QSignalSpy thirdFinished(third.data(), &QZ_HttpJob::finished);
        screen->startRequest(third);
        delete screen;
        QTRY_VERIFY(!third);
        // The spy outlives the job it watched, so it can still show that the job never reported
        // before it went.
        QVERIFY(thirdFinished.isEmpty());
        QVERIFY(!second); // the third dropped it
    }

    void typingFilterRefusesWhatTheFieldMustNotTake_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("secure");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("ampersand refused") << QString("ab") << false << QString("&") << QString("ab");
        QTest::newRow("leading space refused") << QString() << false << QString(" ") << QString();
        QTest::newRow("space in a password refused") << QString("ab") << true << QString(" ") << QString("ab");
        // The maximum is 5: "e" makes the fifth character and "f" is refused.
        QTest::newRow("letters up to the maximum") << QString("abcd") << false << QString("ef") << QString("abcde");
    }
    void typingFilterRefusesWhatTheFieldMustNotTake()
    {
        QFETCH(QString, start);
        QFETCH(bool, secure);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QLineEdit field(start);
        field.setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
        QZ_TextInputFilter::install(&field, 5);
        QTest::keyClicks(&field, typed);
        QCOMPARE(field.text(), result);
        QTest::keyClick(&field, Qt::Key_Backspace); // deletions always pass
        // chopped() must not be asked to remove more than there is, so an empty result is chopped
        // by 0 and others by 1.
        QCOMPARE(field.text(), result.chopped(qMin<qsizetype>(1, result.size())));
    }

    void pastingPastTheMaximumIsRefused()
    {
        QLineEdit field("abc");
        QZ_TextInputFilter::install(&field, 5);
        QGuiApplication::clipboard()->setText("defg");
        QTest::keySequence(&field, QKeySequence::Paste);
        // "abc" and "defg" make 7 characters, over the 5 allowed, and the paste is refused as a
        // whole, not cut to "abcde". The shorter paste below fits exactly.
        QCOMPARE(field.text(), QString("abc"));
        QGuiApplication::clipboard()->setText("de");
        QTest::keySequence(&field, QKeySequence::Paste);
        QCOMPARE(field.text(), QString("abcde"));
    }

    void compositionIsNeverBlockedAndCutAfterwards()
    {
        QLineEdit field("abcd");
        QZ_TextInputFilter::install(&field, 5);
        // This text is only being composed: it is shown in the field but is not part of text(),
        // which stays "abcd" until the commit.
        QInputMethodEvent composing("xiao", {});
        QApplication::sendEvent(&field, &composing);
        QVERIFY(QZ_TextInputFilter::isMarkedTextPending(&field));
        QZ_CommonViewMethod::limitInputWithField(5, &field); // nothing cut while composing
        QInputMethodEvent commit;
        commit.setCommitString("小明");
        QApplication::sendEvent(&field, &commit);
        QVERIFY(!QZ_TextInputFilter::isMarkedTextPending(&field));
        // The commit passes although it makes 6 characters, one over the maximum.
        // limitInputWithField() has to be called afterwards to cut the text to 5.
        QCOMPARE(field.text(), QString("abcd小明"));
        QZ_CommonViewMethod::limitInputWithField(5, &field);
        QCOMPARE(field.text(), QString("abcd小"));
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QZ_TEST_REGISTER(TstEditScreens)
#include "tst_editscreens.moc"
