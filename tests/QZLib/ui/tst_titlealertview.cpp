/*
 * Builds alert cards over a test window and checks their size, the place of their buttons and the
 * index a tap answers. Tests of plain layout keep the alert on the stack and measure it without
 * showing it. Those that show it create it on the heap, let the pop-in time pass, and only then
 * measure or tap. In buttons() the cancel button stands at index 0 with the others after it, and
 * the answer signal carries that same index.
 */
#include "QZTest.h"
#include "QZ_CardAnimation.h"
#include "QZ_CustomTitleAlertView.h"
#include "ViewTestSupport.h"
#include "WindowInput.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

using namespace ViewTestSupport;

// QtTest runs a slot once for each row that the slot of the same name ending in _data puts in its
// table, so the columns and the QFETCH names must match in name and type.
class TstTitleAlertView : public QObject {
    Q_OBJECT
private slots:
    void cardHeightFollowsTitleAndMessage_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("height");
        // A title and a one-line message each add 20: 95 with neither, 95 + 20 = 115 with one of
        // them, 95 + 20 + 20 = 135 with both.
        QTest::newRow("no title, empty message") << QString() << QString() << 95;
        QTest::newRow("title, empty message") << QString("提示") << QString() << 115;
        QTest::newRow("no title, one-line message") << QString() << QString("确定删除?") << 115;
        QTest::newRow("title, one-line message") << QString("提示") << QString("确定删除?") << 135;
    }
    void cardHeightFollowsTitleAndMessage()
    {
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(int, height);
        auto window = makeKeyWindow();
        // Declared after the window, so it is destroyed first: a stack object must not be left for
        // its window to delete.
        QZ_CustomTitleAlertView alert(title, message, "取消", {"确定"}, window.get());
        QCOMPARE(alert.mContentView()->height(), height);
        QCOMPARE(alert.mContentView()->width(), window->width() - 50);
        QCOMPARE(alert.mContentView()->x(), 25);
        // Comparing centres lets one check serve all four heights.
        QCOMPARE(alert.mContentView()->geometry().center().y(), window->rect().center().y());
    }

    void aLongMessageGrowsTheCard()
    {
        auto window = makeKeyWindow();
        // Twelve characters six times over make 72, which must wrap, so the card has to pass the
        // 135 of a title with a one-line message.
        const QString message = QString("手表不在线,请稍后再试。").repeated(6);
        QZ_CustomTitleAlertView alert("提示", message, "确定", {}, window.get());
        QVERIFY(alert.mContentView()->height() > 135);
    }

    void buttonWidthsSplitTheCard_data()
    {
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QList<int>>("widths");
        // Widths come in the order of buttons() and add up to the card's 325, the window's width
        // less 50.
        QTest::newRow("one button") << QStringList() << QList<int>{325};
        // A title that is empty makes no button, so the cancel button keeps the whole width.
        QTest::newRow("empty other title") << QStringList{QString()} << QList<int>{325};
        // 325 does not halve evenly: the cancel button gets 162 and the other takes the odd pixel,
        // 163.
        QTest::newRow("two buttons") << QStringList{"确定"} << QList<int>{162, 163};
    }
    void buttonWidthsSplitTheCard()
    {
        QFETCH(QStringList, others);
        QFETCH(QList<int>, widths);
        auto window = makeKeyWindow();
        QZ_CustomTitleAlertView alert("提示", "内容", "取消", others, window.get());
        QList<int> actual;
        for (QPushButton *button : alert.buttons()) {
            actual.append(button->width());
            QCOMPARE(button->height(), 50);
        }
        // Comparing whole lists also fails when there is a button too many or too few.
        QCOMPARE(actual, widths);
    }

    // As on a phone: two buttons share a row while their titles fit it; three or more, or two
    // whose titles do not fit, stand one under another, the cancel button last, in either language.
    void buttonsShareARowOnlyInPairs_data()
    {
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<bool>("stacked");
        QTest::newRow("two, Chinese") << QString("取消") << QStringList{"确定"} << false;
        QTest::newRow("two, English") << QString("Cancel") << QStringList{"OK"} << false;
        QTest::newRow("two too long for a row") << QString("Cancel") << QStringList{"Choose from the album and crop it"} << true;
        QTest::newRow("three short, Chinese") << QString("取消") << QStringList{"智能手表", "VYX"} << true;
        QTest::newRow("three, English") << QString("Cancel") << QStringList{"Take a photo", "Choose from the album"} << true;
    }
    void buttonsShareARowOnlyInPairs()
    {
        QFETCH(QString, cancel);
        QFETCH(QStringList, others);
        QFETCH(bool, stacked);
        auto window = makeKeyWindow();
        // Made without a parent, as show() finds the window itself. The alert deletes itself once
        // answered, and the QPointer then turns null instead of dangling.
        QPointer<QZ_CustomTitleAlertView> alert = new QZ_CustomTitleAlertView("添加类型", QString(), cancel, others);
        alert->show();
        // The card must be past its pop-in before its geometry is read or a tap is aimed at it.
        passTime(QZ_CardAnimation::kPopInMsecs);
        const QList<QPushButton *> buttons = alert->buttons();
        // A mismatch ends the test here, which keeps the fixed indexes below within the list.
        QCOMPARE(buttons.size(), others.size() + 1);
        const int cardWidth = alert->mContentView()->width();
        if (stacked) {
            // Each the card's width, in order under one another, the cancel button last.
            for (int i = 1; i < buttons.size(); ++i) {
                QCOMPARE(buttons.at(i)->width(), cardWidth);
                // Rows are 50 high: with two others starting at y, they stand at y and y + 50, and
                // the cancel button at y + 100.
                QCOMPARE(buttons.at(i)->y(), buttons.at(1)->y() + (i - 1) * 50);
            }
            QCOMPARE(buttons.at(0)->width(), cardWidth);
            QCOMPARE(buttons.at(0)->y(), buttons.last()->y() + 50);
            // QRect::bottom() is the last row of pixels inside the button, so one more gives the
            // height: nothing is left under the cancel button.
            QCOMPARE(alert->mContentView()->height(), buttons.at(0)->geometry().bottom() + 1);
        } else {
            // One row, the cancel button on the left.
            for (QPushButton *button : buttons)
                QCOMPARE(button->y(), buttons.at(0)->y());
            QCOMPARE(buttons.at(0)->x(), 0);
            QCOMPARE(buttons.at(1)->x(), buttons.at(0)->width());
            // The right edge is inclusive too: in a card 325 wide it is pixel 324.
            QCOMPARE(buttons.at(1)->geometry().right(), cardWidth - 1);
        }
        // A tap on the cancel button where it shows still answers 0.
        QSignalSpy answers(alert.data(), &QZ_CustomTitleAlertView::QZ_CustomTitleAlertView_SelectButton);
        // The tap goes to a point of the card, not to the button itself, so it fails if something
        // else lies over the button there.
        WindowInput::tap(alert->mContentView(), buttons.at(0)->geometry().center());
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().first().toInt(), 0);
    }

    // A sheet of choices (the photo source) is an action sheet as phones show it: at the window's
    // foot, its choices full width one under another from the card's very top, and the cancel
    // button apart under them, in either language.
    void aSheetOfChoicesStandsAtTheFoot_data()
    {
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<bool>("tapCancel");
        QTest::newRow("Chinese, the first choice") << QString("取消") << QStringList{"拍照", "从相册中选择"} << false;
        QTest::newRow("English, the cancel") << QString("Cancel") << QStringList{"Take a photo", "Choose from album"} << true;
    }
    void aSheetOfChoicesStandsAtTheFoot()
    {
        QFETCH(QString, cancel);
        QFETCH(QStringList, choices);
        QFETCH(bool, tapCancel);
        auto window = makeKeyWindow();
        QPointer<QZ_CustomTitleAlertView> sheet = new QZ_CustomTitleAlertView(QString(), QString(), cancel, choices);
        // Chosen before show(), so that the card comes up as a sheet from the start.
        sheet->showChoicesOnly();
        sheet->show();
        passTime(QZ_CardAnimation::kPopInMsecs);
        QWidget *card = sheet->mContentView();
        // The card's own position is relative to its parent; mapping it gives the place in the
        // window, where the margins are measured.
        const QRect inWindow(card->mapTo(window.get(), QPoint(0, 0)), card->size());
        // Subtracting 1 turns the height into the window's last row of pixels, so the difference
        // is the count of free rows under the card.
        QCOMPARE(window->height() - 1 - inWindow.bottom(), QZ_CustomTitleAlertView::kSheetMargin);
        QCOMPARE(inWindow.width(), window->width() - 2 * QZ_CustomTitleAlertView::kSheetMargin);
        const QList<QPushButton *> buttons = sheet->buttons();
        int top = 0;
        for (int i = 1; i < buttons.size(); ++i) {
            // Starting from top = 0 leaves no room for a title or message; each choice must begin
            // right where the one before it ends.
            QCOMPARE(buttons.at(i)->geometry(), QRect(0, top, card->width(), QZ_CustomTitleAlertView::kSheetRowHeight));
            top += QZ_CustomTitleAlertView::kSheetRowHeight;
        }
        const QRect cancelRect = buttons.first()->geometry();
        // After the loop top is the foot of the last choice, two row heights down for two choices;
        // a cancel button starting exactly there would be touching it.
        QVERIFY2(cancelRect.top() > top, "the cancel button stands apart from the choices");
        QCOMPARE(cancelRect.width(), card->width());
        QCOMPARE(cancelRect.bottom(), card->height() - 1);
        QSignalSpy answers(sheet.data(), &QZ_CustomTitleAlertView::QZ_CustomTitleAlertView_SelectButton);
        // Three pixels below the card's top edge and off its middle: only a first choice that
        // truly reaches the top and spans the width answers 1 here.
        WindowInput::tap(card, tapCancel ? cancelRect.center() : QPoint(card->width() / 4, 3));
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().first().toInt(), tapCancel ? 0 : 1);
    }

    void tappingAButtonAnswersItsIndexAndRemovesTheAlert_data()
    {
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<int>("pressed");
        QTest::newRow("single button answers 0") << QStringList() << 0;
        QTest::newRow("cancel answers 0") << QStringList{"确定"} << 0;
        QTest::newRow("other answers 1") << QStringList{"确定"} << 1;
    }
    void tappingAButtonAnswersItsIndexAndRemovesTheAlert()
    {
        QFETCH(QStringList, others);
        QFETCH(int, pressed);
        auto window = makeKeyWindow();
        QPointer<QZ_CustomTitleAlertView> alert = new QZ_CustomTitleAlertView("提示", "确定删除?", "取消", others);
        QSignalSpy answers(alert.data(), &QZ_CustomTitleAlertView::QZ_CustomTitleAlertView_SelectButton);
        alert->show();
        // show() has put the parentless alert on the key window.
        QCOMPARE(alert->parentWidget(), window.get());
        passTime(QZ_CardAnimation::kPopInMsecs);
        QTest::mouseClick(alert->buttons().at(pressed), Qt::LeftButton);
        QTest::mouseClick(alert->buttons().at(pressed), Qt::LeftButton); // a second tap while hiding
        // The alert is still there during the shrink, as the second click reaches its buttons, yet
        // only the first click may answer.
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().at(0).toInt(), pressed);
        passTime(QZ_CardAnimation::kShrinkMsecs);
        // Once the shrink time has passed the alert has deleted itself, which the QPointer shows
        // by being null.
        QVERIFY(!alert);
    }
};

QZ_TEST_REGISTER(TstTitleAlertView)
#include "tst_titlealertview.moc"
