/*
 * Checks the size, place and lifetime of the toasts made by RVZPromptView::showInfo, alone and
 * beside alerts, pop-ups and busy indicators. Each test opens its own key window, shows the views
 * in a chosen order and compares their geometries. Whichever view comes first, it is the toast
 * that has to give way to a card. The one test of lifetime moves time on with passTime and watches
 * the toasts through QPointer.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_CardAnimation.h"
#include "QZ_CustomBasePopView.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_ViewStyle.h"
#include "RVZPromptView.h"
#include "ViewTestSupport.h"

#include <QFontMetricsF>
#include <QPointer>

using namespace ViewTestSupport;

class TstPromptView : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // what another left behind.
    void init() { QZTestWorld::reset(); }

    void oneWordToastIsMeasuredWidthTimesOnePointTwo()
    {
        auto window = makeKeyWindow();
        RVZPromptView *toast = RVZPromptView::showInfo("已发送", Qt::black, window.get(), true, 1.0f);
        QVERIFY(toast);
        // Measured with the same font and wrapping box as the toast is expected to use, so the
        // test holds whatever font is installed.
        const QSizeF measured = QFontMetricsF(QZ_ViewStyle::systemFont(16))
                                    .boundingRect(QRectF(0, 0, 300, 100), Qt::TextWordWrap, "已发送")
                                    .size();
        // The 15 of padding is added to the height alone and before the factor: a text of 48 by 21
        // gives ceil(57.6) = 58 by ceil(36 * 1.2) = 44.
        QCOMPARE(toast->width(), qCeil(measured.width() * 1.2));
        QCOMPARE(toast->height(), qCeil((measured.height() + 15) * 1.2));
        QCOMPARE(toast->geometry().center(), window->rect().center());
    }

    void longTextIsMeasuredToAtMostOneHundredPointsHigh()
    {
        auto window = makeKeyWindow();
        const QString text = QString("网络连接不可用,请检查设置").repeated(20);
        RVZPromptView *toast = RVZPromptView::showInfo(text, Qt::black, window.get(), true, 1.0f);
        // The text box has the padding but not the 1.2 factor, so a capped text gives 115 here and
        // not 138.
        QCOMPARE(toast->textBox().height(), 100.0 + 15);
        QVERIFY(toast->textBox().width() <= 300);
    }

    void notCentredSitsEightyPointsAboveTheBottom_data()
    {
        // Both rows expect the same place: with centring off, the vertical value must change
        // nothing.
        QTest::addColumn<float>("vertical");
        QTest::newRow("vertical 1.0") << 1.0f;
        QTest::newRow("vertical ignored") << 0.2f;
    }
    void notCentredSitsEightyPointsAboveTheBottom()
    {
        QFETCH(float, vertical);
        auto window = makeKeyWindow();
        RVZPromptView *toast = RVZPromptView::showInfo("设置成功", Qt::black, window.get(), false, vertical);
        const QRectF frame = toast->geometry();
        // It is the toast's centre, not its lower edge, that sits 80 up. One pixel of slack covers
        // odd sizes, whose centre falls on a half pixel.
        QVERIFY(qAbs(frame.center().y() - (window->height() - 80)) <= 1);
        QVERIFY(qAbs(frame.center().x() - window->width() / 2.0) <= 1);
    }

    // One toast at a time: a new one takes the place of one still fading at once, and keeps its
    // own 2.5 s.
    void aNewToastReplacesTheOneShowing()
    {
        auto window = makeKeyWindow();
        QPointer<RVZPromptView> first = RVZPromptView::showInfo("第一条", Qt::black, window.get(), true, 1.0f);
        // Half of the 2500 ms, so the first toast is still alive when the second arrives.
        passTime(1250);
        QPointer<RVZPromptView> second = RVZPromptView::showInfo("第二条", Qt::black, window.get(), true, 1.0f);
        QVERIFY(second && second->isVisible());
        // Either deleted already or only hidden and waiting to be deleted; both count as replaced.
        QVERIFY(!first || !first->isVisible());
        // One step short of the end and then the last millisecond: a timer inherited from the
        // first toast would have ended the second after 1250.
        passTime(2500 - 1);
        QVERIFY(second);
        passTime(1);
        QVERIFY(!second);
        QVERIFY(window->findChildren<RVZPromptView *>().isEmpty());
    }

    // An open alert keeps its card clear: the toast moves below it (above it when there is no
    // room below), and a busy indicator shown after the alert stays under it.
    void toastsAndBusyViewsLeaveAnOpenAlertClear_data()
    {
        QTest::addColumn<bool>("centred");
        QTest::addColumn<QString>("message");
        QTest::newRow("centred toast, short alert") << true << "确定清除缓存吗?";
        QTest::newRow("lower toast, long alert") << false << QString("该手表不在线,请稍后再试。").repeated(12);
    }
    void toastsAndBusyViewsLeaveAnOpenAlertClear()
    {
        QFETCH(bool, centred);
        QFETCH(QString, message);
        auto window = makeKeyWindow();
        auto *alert = new QZ_CustomTitleAlertView("提示", message, "取消", {"确定"});
        alert->show();
        // value(0) gives an empty rectangle when no card is open, which the next check catches.
        const QRect card = QZ_CustomTitleAlertView::openCardsOver(window.get()).value(0);
        QVERIFY(!card.isEmpty());
        RVZPromptView *toast = RVZPromptView::showInfo("已清除", Qt::black, window.get(), centred, 1.0f);
        QVERIFY(!toast->geometry().intersects(card));
        // Being clear of the card is not enough, as a toast pushed out of the window would be
        // clear of it too.
        QVERIFY(window->rect().contains(toast->geometry()));

        auto *busy = new QZ_BusyIndicatorView(window.get());
        busy->showAnimated(false);
        // childAt returns the innermost child at that point, so the hit may be the alert or
        // something inside it.
        QWidget *onTop = window->childAt(card.center());
        QVERIFY(onTop == alert || alert->isAncestorOf(onTop));
    }

    void aToastShowingMovesClearOfAnAlertOpenedOverIt()
    {
        auto window = makeKeyWindow();
        RVZPromptView *toast = RVZPromptView::showInfo("验证码已发送", Qt::black, window.get(), true, 1.0f);
        auto *alert = new QZ_CustomTitleAlertView("提示", "两次密码输入不一致,请重新输入", "确定", {});
        alert->show();
        const QRect card = QZ_CustomTitleAlertView::openCardsOver(window.get()).value(0);
        QVERIFY(!card.isEmpty());
        QVERIFY(!toast->geometry().intersects(card));
        QVERIFY(window->rect().contains(toast->geometry()));
    }

    void aToastLeavesAPopUpsCardClear()
    {
        auto window = makeKeyWindow();
        RVZPromptView *toast = RVZPromptView::showInfo("小明:早上已到达学校", Qt::black, window.get(), true, 1.0f);
        auto *pop = new QZ_CustomBasePopView;
        pop->fadeIn();
        // This place is relative to the card's parent, so comparing it with the toast's needs both
        // parents to share one origin.
        const QRect card = pop->mTopView()->geometry();
        QVERIFY(!toast->geometry().intersects(card));
        RVZPromptView *later = RVZPromptView::showInfo("蓝牙连接成功", Qt::black, window.get(), true, 1.0f);
        QVERIFY(!later->geometry().intersects(card));
    }

    void aToastArrivingWhileACardPopsInLeavesItsPlaceClear()
    {
        auto window = makeKeyWindow();
        auto *alert = new QZ_CustomTitleAlertView("添加类型", QString(), "取消", {"智能手表", "VYX"});
        alert->show();
        QTest::qWait(30); // the card is still small
        // The place the card will have once its animation ends; its geometry at this moment would
        // be too small to test against.
        const QRect laidOut = QZ_CardAnimation::restingGeometry(alert->mContentView());
        RVZPromptView *toast = RVZPromptView::showInfo("您收到来自小明的一条语音。", Qt::black, window.get(), true, 1.0f);
        // Proves the card was still growing when the toast was placed; without it the test could
        // pass on a finished animation.
        QVERIFY(alert->mContentView()->width() < laidOut.width());
        QVERIFY(!toast->geometry().intersects(laidOut));
    }

    void aViewlessToastShowsNothing()
    {
        // With no window to show in, the result is null and not a toast without a parent.
        QVERIFY(!RVZPromptView::showInfo("无处显示", Qt::black, nullptr, true, 1.0f));
    }
};

QZ_TEST_REGISTER(TstPromptView)
#include "tst_promptview.moc"
