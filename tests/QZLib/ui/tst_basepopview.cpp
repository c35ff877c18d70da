/*
 * Follows a pop-up card from fadeIn() to its removal: where it sits, which taps dismiss it and
 * what it answers. The pop-up covers the whole window and the card is a child of it, so a tap
 * beside the card lands on the pop-up itself. Once dismissed it deletes itself after the shrink
 * animation, which is why the tests hold it in a QPointer.
 */
#include "QZTest.h"
#include "QZ_CardAnimation.h"
#include "QZ_CustomBasePopView.h"
#include "ViewTestSupport.h"

#include <QPointer>
#include <QSignalSpy>

using namespace ViewTestSupport;

class TstBasePopView : public QObject {
    Q_OBJECT
private slots:
    void cardSitsSixtyPointsAboveTheMiddle()
    {
        auto window = makeKeyWindow();
        QPointer<QZ_CustomBasePopView> pop = QZ_CustomBasePopView::customPopViewWithDelegateWithImei(nullptr, {});
        pop->fadeIn();
        QCOMPARE(pop->geometry(), window->rect());
        passTime(QZ_CardAnimation::kPopInMsecs);
        QCOMPARE(pop->mTopView()->size(), QSize(window->width() - 40, 200));
        QCOMPARE(pop->mTopView()->geometry().center(), QPoint(window->width() / 2, window->height() / 2 - 60));
        delete pop;
    }

    void tapOnTheCardKeepsItTapBesideDismissesWithTypeFour()
    {
        auto window = makeKeyWindow();
        QPointer<QZ_CustomBasePopView> pop = new QZ_CustomBasePopView;
        pop->setMImei("358688000000158");
        QSignalSpy answers(pop.data(), &QZ_CustomBasePopView::customBasePopViewWithSenderWithBtnTypeWithImeiWithaNumber);
        pop->fadeIn();
        passTime(QZ_CardAnimation::kPopInMsecs);
        QCOMPARE(pop->mTopView()->width(), window->width() - 40); // popped in

        QTest::mouseClick(pop->mTopView(), Qt::LeftButton, {}, QPoint(20, 20));
        passTime(QZ_CardAnimation::kShrinkMsecs);
        QVERIFY(pop);
        QVERIFY(answers.isEmpty());

        // The card is 40 narrower than the window and centred, so its left edge is at 20 and x =
        // 10 falls beside it.
        QTest::mouseClick(pop.data(), Qt::LeftButton, {}, QPoint(10, window->height() - 10));
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().at(1).toInt(), 4);
        QCOMPARE(answers.first().at(2).toString(), QString("358688000000158"));
        // The arguments after the sender are the type, the imei and a number; a dismissal carries
        // no number, so that variant stays invalid.
        QVERIFY(!answers.first().at(3).isValid());
        passTime(QZ_CardAnimation::kShrinkMsecs);
        QVERIFY(!pop);
    }

    void cancelFadesOutWithoutAnswer()
    {
        auto window = makeKeyWindow();
        QPointer<QZ_CustomBasePopView> pop = new QZ_CustomBasePopView;
        QSignalSpy answers(pop.data(), &QZ_CustomBasePopView::customBasePopViewWithSenderWithBtnTypeWithImeiWithaNumber);
        pop->fadeIn();
        pop->cancelBtnAction();
        passTime(QZ_CardAnimation::kShrinkMsecs);
        QVERIFY(!pop);
        QVERIFY(answers.isEmpty());
    }
};

QZ_TEST_REGISTER(TstBasePopView)
#include "tst_basepopview.moc"
