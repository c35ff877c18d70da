// The small play button of match audio: taps in its window ask to play, then to pause; the length
// reads in seconds; the waiting and playing looks replace each other.

#include "QZTest.h"

#include "BTFrameAnimView.h"
#include "BTMatchAudioView.h"
#include "BTNetImageView.h"
#include "QZ_BaseViewController.h"
#include "QZTestWorld.h"
#include "WindowInput.h"

#include <QLabel>

namespace {
// Stands in for the view's delegate and logs each request in arrival order, so one comparison
// checks both the sequence and the number of calls.
class RecordingButton : public matchAdudioViewDelegate {
public:
    QStringList asked;
    void audioPlayBtnPlay() override { asked << "play"; }
    void audioPlayBtnPause() override { asked << "pause"; }
};
} // namespace

class TestMatchAudioView : public QObject {
    Q_OBJECT
private slots:
    void init() { QZTestWorld::reset(); }

    void tapsAlternatePlayAndPause()
    {
        QWidget window;
        window.resize(200, 100);
        RecordingButton delegate;
        // The window owns the view as its Qt parent, so nothing here deletes it.
        auto *view = new BTMatchAudioView(QRect(40, 30, 80, 30), &window);
        view->setDelegate(&delegate);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, QZTest::kEventMsecs));
        // Taps on the view and on its inner button must feed the same toggle: three taps give
        // play, pause, play, which leaves the view playing.
        WindowInput::tap(view);
        WindowInput::tap(view->audioPlayBtn());
        WindowInput::tap(view);
        QCOMPARE(delegate.asked, QStringList({"play", "pause", "play"}));
        QVERIFY(view->isPlaying());
        // Beside the button nothing is asked.
        WindowInput::tap(&window, QPoint(10, 10));
        // The view covers x 40 to 119 and y 30 to 59 of the window, so (10, 10) misses it and the
        // log stays at three.
        QCOMPARE(delegate.asked.size(), 3);
    }

    void theLengthReadsInSeconds()
    {
        BTMatchAudioView view(QRect(0, 0, 80, 30));
        QCOMPARE(view.audioLengthLabel()->text(), QStringLiteral("0\""));
        view.setAudioLength(37);
        // The label is read only after this call, so the test does not pin whether
        // setAudioLength() alone changes the text.
        view.updateView();
        QCOMPARE(view.audioLengthLabel()->text(), QStringLiteral("37\""));
        QCOMPARE(view.audioLengthLabel()->geometry(), QRect(20, 0, 40, 30));
        QCOMPARE(view.audioPlayBtn()->geometry(), QRect(57, 7, 16, 17));
    }

    void waitingThenPlayingThenStopped()
    {
        QWidget window;
        auto *view = new BTMatchAudioView(QRect(0, 0, 80, 30), &window);
        // A child of a hidden window reports isVisible() as false, so the positive visibility
        // checks below need the window shown.
        window.show();
        view->runWatingAnimation();
        QVERIFY(!view->audioPlayBtn()->isVisible());
        QVERIFY(view->activity()->isVisible());

        view->runPlayingAnimation();
        view->runPlayingAnimation(); // one wave animation, not two
        QVERIFY(!view->activity()->isVisible());
        QVERIFY(view->audioPlayBtn()->isVisible());
        // findChildren() also counts children still waiting for deferred deletion, so a replaced
        // animation left to deleteLater() would fail here.
        QCOMPARE(view->audioPlayBtn()->findChildren<BTFrameAnimView *>().size(), 1);
        QVERIFY(view->waveAnimation()->isAnimating());

        view->stopPlayingAnimation();
        // Stopping must leave no animation at all, not merely a paused one.
        QVERIFY(!view->waveAnimation());
        QVERIFY(view->audioPlayBtn()->isVisible());
        QVERIFY(!view->activity()->isVisible());
    }
};

QZ_TEST_REGISTER(TestMatchAudioView)
#include "tst_matchaudioview.moc"
