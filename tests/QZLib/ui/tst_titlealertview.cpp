#include "QZTest.h"
#include "QZ_CardAnimation.h"
#include "QZ_CustomTitleAlertView.h"
#include "ViewTestSupport.h"
#include "WindowInput.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

using namespace ViewTestSupport;

class TstTitleAlertView : public QObject {
    Q_OBJECT
private slots:
    void cardHeightFollowsTitleAndMessage_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("height");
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
        QZ_CustomTitleAlertView alert(title, message, "取消", {"确定"}, window.get());
        QCOMPARE(alert.mContentView()->height(), height);
        QCOMPARE(alert.mContentView()->width(), window->width() - 50);
        QCOMPARE(alert.mContentView()->x(), 25);
        QCOMPARE(alert.mContentView()->geometry().center().y(), window->rect().center().y());
    }

    void aLongMessageGrowsTheCard()
    {
        auto window = makeKeyWindow();
        const QString message = QString("手表不在线,请稍后再试。").repeated(6);
        QZ_CustomTitleAlertView alert("提示", message, "确定", {}, window.get());
        QVERIFY(alert.mContentView()->height() > 135);
    }

    void buttonWidthsSplitTheCard_data()
    {
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("one button") << QStringList() << QList<int>{325};
        QTest::newRow("empty other title") << QStringList{QString()} << QList<int>{325};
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
        QCOMPARE(actual, widths);
    }

    void titlesTooLongForARowStand()
    {
        auto window = makeKeyWindow();
        QPointer<QZ_CustomTitleAlertView> alert =
            new QZ_CustomTitleAlertView(QString(), QString(), "Cancel", {"Take a photo", "Choose from the album"}, window.get());
        const QList<QPushButton *> buttons = alert->buttons();
        // Each button the card's width, in order, the cancel button last; the card holds them all.
        for (QPushButton *button : buttons)
            QCOMPARE(button->width(), alert->mContentView()->width());
        QCOMPARE(buttons.at(2)->y(), buttons.at(1)->y() + 50);
        QCOMPARE(buttons.at(0)->y(), buttons.at(2)->y() + 50);
        QCOMPARE(alert->mContentView()->height(), buttons.at(0)->geometry().bottom() + 1);
        // The cancel button, now at the bottom, still answers 0.
        QSignalSpy answers(alert.data(), &QZ_CustomTitleAlertView::QZ_CustomTitleAlertView_SelectButton);
        QTest::mouseClick(buttons.at(0), Qt::LeftButton);
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().first().toInt(), 0);
    }

    // A sheet of choices (the photo source) has no empty band above its buttons: its card is its
    // buttons, and a tap at the card's very top picks the first choice.
    void aSheetOfChoicesIsItsButtons_data()
    {
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("topAnswer");
        QTest::newRow("choices in a row") << QString("取消") << QStringList{"拍照", "相册"} << 50 << 0;
        QTest::newRow("choices standing") << QString("Cancel") << QStringList{"Take a photo", "Choose from album"} << 150 << 1;
    }
    void aSheetOfChoicesIsItsButtons()
    {
        QFETCH(QString, cancel);
        QFETCH(QStringList, choices);
        QFETCH(int, height);
        QFETCH(int, topAnswer);
        auto window = makeKeyWindow();
        QPointer<QZ_CustomTitleAlertView> sheet = new QZ_CustomTitleAlertView(QString(), QString(), cancel, choices);
        sheet->showChoicesOnly();
        sheet->show();
        passTime(QZ_CardAnimation::kPopInMsecs);
        QWidget *card = sheet->mContentView();
        QCOMPARE(card->height(), height);
        QVERIFY(qAbs(card->geometry().center().y() - window->rect().center().y()) <= 1);
        QSignalSpy answers(sheet.data(), &QZ_CustomTitleAlertView::QZ_CustomTitleAlertView_SelectButton);
        WindowInput::tap(card, QPoint(card->width() / 4, 3));
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().first().toInt(), topAnswer);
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
        QCOMPARE(alert->parentWidget(), window.get());
        passTime(QZ_CardAnimation::kPopInMsecs);
        QTest::mouseClick(alert->buttons().at(pressed), Qt::LeftButton);
        QTest::mouseClick(alert->buttons().at(pressed), Qt::LeftButton); // a second tap while hiding
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().at(0).toInt(), pressed);
        passTime(QZ_CardAnimation::kShrinkMsecs);
        QVERIFY(!alert);
    }
};

QZ_TEST_REGISTER(TstTitleAlertView)
#include "tst_titlealertview.moc"
