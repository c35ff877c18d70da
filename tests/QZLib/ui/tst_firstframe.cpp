/*
 * Checks that work handed to afterFirstPaint runs once, from the event loop after the window's
 * first paint, at once when there is no window, and not at all when the window is destroyed before
 * painting.
 */
#include "QZTest.h"
#include "QZ_FirstFrame.h"

#include <QWidget>

class TstFirstFrame : public QObject {
    Q_OBJECT

private slots:
    void workWaitsForTheFirstPaintAndRunsOnce()
    {
        QWidget window;
        window.resize(100, 100);
        int runs = 0;
        QZ_FirstFrame::afterFirstPaint(&window, [&runs] { ++runs; });
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
        // Rendering the widget into a pixmap counts as its first paint, so the window needs no
        // showing.
        window.grab();
        QCOMPARE(runs, 0); // not inside the paint
        QTRY_COMPARE(runs, 1);
        window.grab();
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
    }

    void withoutAWindowTheWorkRunsAtOnce()
    {
        int runs = 0;
        QZ_FirstFrame::afterFirstPaint(nullptr, [&runs] { ++runs; });
        QCOMPARE(runs, 1);
    }

    void aWindowClosedBeforeItsPaintDropsTheWork()
    {
        int runs = 0;
        {
            QWidget window;
            QZ_FirstFrame::afterFirstPaint(&window, [&runs] { ++runs; });
        }
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
    }
};

QZ_TEST_REGISTER(TstFirstFrame)
#include "tst_firstframe.moc"
