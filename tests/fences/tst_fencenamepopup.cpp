/*
 * Types into the naming pop-ups and taps their buttons, then checks the alert shown or the answer
 * handed to the delegate. init sets the key window before a test makes a pop-up, since the
 * functions that make them take a delegate and an imei but no parent. Each test moves the clock on
 * by a second before typing, so that the pop-up has finished opening, and then reads the outcome
 * from NameAnswers, which only records what it is told.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_AreaAlertName.h"
#include "QZ_ArrivalMarkName.h"
#include "QZ_KeyWindow.h"
#include "QZ_Timing.h"
#include "TypeText.h"
#include "WindowInput.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>

// Hears the pop-ups' answers as the fence screen does.
class NameAnswers : public QObject {
    Q_OBJECT
public:
    struct Answer {
        int type;
        QVariant number;
    };
    QList<Answer> answers;

public slots:
    // NameAnswers derives from QObject alone, so a pop-up can reach this slot only through the
    // meta object. Its name and parameter types must therefore match what the pop-up invokes, and
    // a mismatch shows at run time, not when compiling.
    void customBasePopViewWithSenderWithBtnTypeWithImeiWithaNumber(QZ_CustomBasePopView *, int btnType, const QString &,
                                                                 const QVariant &number)
    {
        answers << Answer{btnType, number};
    }
};

// The naming pop-ups, typed into and tapped on the window: what a name may hold, and what each
// answer tells the screen.
class TstFenceNamePopup : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> mWindow;
    std::unique_ptr<NameAnswers> mDelegate;

    QPushButton *button(QZ_NamePopView *pop, const char *name) const
    {
        // Gives null when the card has no button with that object name.
        return pop->mTopView()->findChild<QPushButton *>(QLatin1String(name));
    }
    void type(QZ_NamePopView *pop, const QString &text)
    {
        pop->mNameTF()->setFocus();
        typeText(pop->mNameTF(), text);
    }

private slots:
    void init()
    {
        QZTestWorld::reset();
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(mWindow.get());
        mWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get(), QZTest::kEventMsecs));
        mDelegate = std::make_unique<NameAnswers>();
    }
    void cleanup()
    {
        // Cleared first so that the key window never points at a deleted widget. The delegate goes
        // last because a pop-up may still hold it.
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
        mDelegate.reset();
    }

    void fenceName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name"); // empty: refused, the pop-up stays
        QTest::newRow("a name") << "学校" << "学校";
        QTest::newRow("spaces only are cleaned and refused") << "   " << "";
        QTest::newRow("spaces around are trimmed") << "  家 " << "家";
        QTest::newRow("& cannot be typed") << "a&b" << "ab";
        QTest::newRow("typing stops at 50") << QString(60, u'x') << QString(50, u'x');
    }
    void fenceName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QZ_AreaAlertName *pop = QZ_AreaAlertName::customPopViewWithDelegateWithImei(mDelegate.get(), QString());
        QZ_Timing::advance(1000);
        type(pop, typed);
        WindowInput::tap(button(pop, "commitBtn"));
        if (name.isEmpty()) {
            QVERIFY(mDelegate->answers.isEmpty());
            QCOMPARE(QZTestWorld::notifier().shownOfKind("alert").size(), 1);
            QCOMPARE(QZTestWorld::notifier().shownOfKind("alert").first().text, QStringLiteral("请输入电子栅栏名字"));
            // Gives a closing pop-up time to go, so being visible afterwards means it stayed.
            QZ_Timing::advance(1000);
            QVERIFY(pop->isVisible());
            return;
        }
        QCOMPARE(mDelegate->answers.size(), 1);
        QCOMPARE(mDelegate->answers.first().type, QZ_AreaAlertName::kConfirmed);
        QCOMPARE(mDelegate->answers.first().number.toString(), name);
        // The pop-up may delete itself on closing, so it is watched through a QPointer; gone and
        // hidden both count as closed.
        QPointer<QZ_AreaAlertName> closing(pop);
        QZ_Timing::advance(1000);
        QTRY_VERIFY(!closing || !closing->isVisible());
    }

    void cancelHandsOverTheTextTyped()
    {
        QZ_AreaAlertName *pop = QZ_AreaAlertName::customPopViewWithDelegateWithImei(mDelegate.get(), QString());
        QZ_Timing::advance(1000);
        type(pop, "公园");
        WindowInput::tap(button(pop, "cancelBtn"));
        QCOMPARE(mDelegate->answers.size(), 1);
        // A tap beside the card answers with the same type 4; only the text handed over tells the
        // two apart.
        QCOMPARE(mDelegate->answers.first().type, 4);
        QCOMPARE(mDelegate->answers.first().number.toString(), QStringLiteral("公园"));
    }

    void aTapBesideTheCardCancelsWithoutText()
    {
        QZ_AreaAlertName *pop = QZ_AreaAlertName::customPopViewWithDelegateWithImei(mDelegate.get(), QString());
        QZ_Timing::advance(1000);
        type(pop, "公园");
        // Halfway across and 20 points above the pop-up's bottom edge, a spot the card does not
        // cover.
        WindowInput::tap(pop, QPoint(pop->width() / 2, pop->height() - 20));
        QCOMPARE(mDelegate->answers.size(), 1);
        QCOMPARE(mDelegate->answers.first().type, 4);
        QVERIFY(mDelegate->answers.first().number.isNull());
    }

    void thePlaceNameAnswersType3()
    {
        QZ_ArrivalMarkName *pop = QZ_ArrivalMarkName::customPopViewWithDelegateWithImei(mDelegate.get(), "860000000000011");
        QZ_Timing::advance(1000);
        WindowInput::tap(button(pop, "commitBtn"));
        QCOMPARE(QZTestWorld::notifier().shownOfKind("alert").first().text, QStringLiteral("请输入常用位置名称"));
        type(pop, "奶奶家");
        WindowInput::tap(button(pop, "commitBtn"));
        // One answer after two taps on the button: the refused first tap sent none.
        QCOMPARE(mDelegate->answers.size(), 1);
        QCOMPARE(mDelegate->answers.first().type, QZ_ArrivalMarkName::kConfirmed);
        QCOMPARE(mDelegate->answers.first().number.toString(), QStringLiteral("奶奶家"));
    }
};

QZ_TEST_REGISTER(TstFenceNamePopup)
#include "tst_fencenamepopup.moc"
