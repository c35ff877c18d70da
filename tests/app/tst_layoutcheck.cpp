/*
 * Checks the layout checker against small hand-built screens. For each data row the test makes a
 * window, has one builder place the widgets that the row's name selects, runs the checker on that
 * window and compares the kinds of its findings with the row's list. A name is therefore the only
 * link between a data row and its branch in the builder, and both must be changed together. Many
 * fixtures come in near pairs, one that must give a finding and one that must not, which pins down
 * where a rule stops.
 */
#include "QZTest.h"
#include "QZ_AppStyle.h"
#include "QZ_CardAnimation.h"
#include "QZ_CustomBasePopView.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_LayoutCheck.h"
#include "QZ_TouchScrolling.h"
#include "QZ_ViewStyle.h"
#include "RVZPromptView.h"
#include "ViewTestSupport.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>

using namespace ViewTestSupport;

// Each row builds a small screen on a phone-sized window and names the findings it must give.
class TstLayoutCheck : public QObject {
    Q_OBJECT

    static QLabel *label(QWidget *parent, const QString &text, const QRect &rect, bool wrap = false)
    {
        // The rectangle is set by hand with no layout involved, so a label can be smaller than its
        // text needs. The explicit show matters because a child added to a parent already on
        // screen stays hidden until it is shown.
        auto *label = new QLabel(text, parent);
        label->setFont(QZ_ViewStyle::systemFont(16));
        label->setWordWrap(wrap);
        label->setGeometry(rect);
        label->show();
        return label;
    }

    static QWidget *box(QWidget *parent, const QRect &rect)
    {
        auto *widget = new QWidget(parent);
        widget->setGeometry(rect);
        widget->show();
        return widget;
    }

    // A list's content: ten rows of 44 points, taller than the lists it is put in.
    static QWidget *tenRows()
    {
        // Returned without a parent: the caller must hand it to a scroll area or a parent widget,
        // which then owns it. The last label runs from 9 * 44 + 7 = 403 to 433, inside the 440 of
        // the content.
        auto *rows = new QWidget;
        rows->resize(375, 440);
        for (int row = 0; row < 10; ++row)
            label(rows, QStringLiteral("第%1个家").arg(row + 1), QRect(20, row * 44 + 7, 200, 30));
        return rows;
    }

    // A toast as it stands at one moment of its fade.
    static void toast(QWidget *window, const QString &text, const QPoint &at, qreal opacity)
    {
        // Relies on the toast having its opacity effect from construction on, as the cast result
        // is used at once. Setting the opacity directly gives a chosen moment of the fade without
        // waiting for it.
        auto *toast = new RVZPromptView(QSizeF(90, 25), Qt::black, text, window);
        qobject_cast<QGraphicsOpacityEffect *>(toast->graphicsEffect())->setOpacity(opacity);
        toast->move(at);
        toast->show();
    }

    // Lets the pop-in time pass before returning, so that a toast added next meets the card after
    // its entry and not part-way through it.
    static void alert()
    {
        (new QZ_CustomTitleAlertView("温馨提示", "确定删除这个手表吗", "取消", {"确定"}))->show();
        passTime(QZ_CardAnimation::kPopInMsecs);
    }

    // Hands the card back after its pop-in time, so the caller can start its fade-out or read
    // where its top view lies.
    static QZ_CustomBasePopView *popUp()
    {
        auto *pop = new QZ_CustomBasePopView;
        pop->fadeIn();
        passTime(QZ_CardAnimation::kPopInMsecs);
        return pop;
    }

    // Picks the branch by the exact row name. The widgets become descendants of the window or, for
    // alerts and pop-ups, are created without naming a parent here.
    static void build(const QString &fixture, QWidget *window)
    {
        if (fixture == "label that fits") {
            label(window, "宝贝信息", QRect(20, 100, 200, 30));
        } else if (fixture == "peer's markup on a label") {
            // The text holds a tag but the label's format is left alone and no finding is
            // expected; the next fixture sets rich text explicitly and must be reported.
            label(window, "<img src=\"/local/file.png\">学校", QRect(10, 100, 355, 30));
        } else if (fixture == "label set to read markup") {
            label(window, "学校", QRect(20, 100, 200, 30))->setTextFormat(Qt::RichText);
        } else if (fixture == "label narrower than its text") {
            label(window, "Smart watch", QRect(20, 100, 60, 30));
        } else if (fixture == "label elided on purpose") {
            // Same 60-pixel width as the fixture before, but the text ends in an ellipsis and the
            // property declares the shortening intended, so nothing is to be reported.
            label(window, "Smart watch…", QRect(20, 100, 60, 30))->setProperty(QZ_LayoutIntent::kElidesProperty, true);
        } else if (fixture == "wrapped text taller than its label") {
            // Thirty Chinese characters at about 16 pixels each need some 480 pixels, more than
            // three lines at a width of 150, while a height of 24 has room for one.
            label(window, "设置成功,手表将在下次联网时更新设置成功,手表将在下次联网时更新", QRect(20, 100, 150, 24), true);
        } else if (fixture == "wrapped English word wider than its label") {
            // Wrapping breaks between words, so a single long word still sticks out at 50 pixels.
            // The height of 200 is ample, which leaves the width as the only cause.
            label(window, "Notifications", QRect(20, 100, 50, 200), true);
        } else if (fixture == "caption one character a line") {
            // A width of 20 takes one character of about 16 pixels but not two, giving four lines.
            // They fit in the height of 200, so the finding is about the wrapping and not about
            // cut text.
            label(window, "宝贝信息", QRect(20, 100, 20, 200), true);
        } else if (fixture == "caption wrapped after two characters") {
            // Two characters take about 32 of the 36 pixels and a third does not fit, so even two
            // a line counts as a bad wrap.
            label(window, "我是宝贝的:", QRect(20, 100, 36, 200), true);
        } else if (fixture == "paragraph wrapped evenly") {
            // The counterpart to the two narrow captions: about twelve characters fit on a line of
            // 200 pixels, so this wrapping is accepted.
            label(window, "请完善宝贝资料,以便更好地为您服务,手表将在下次联网时更新", QRect(20, 100, 200, 200), true);
        } else if (fixture == "label with no height" || fixture == "label with no width") {
            label(window, "宝贝信息", fixture.endsWith("height") ? QRect(20, 100, 200, 0) : QRect(20, 100, 0, 30));
        } else if (fixture == "labels in a collapsed row") {
            // The label keeps a healthy size of 200 by 30; it is the parent's height of 0 that
            // clips it away, so its own geometry is not enough to judge it by.
            QWidget *row = box(window, QRect(0, 100, 375, 0));
            label(row, "宝贝信息", QRect(20, 7, 200, 30));
        } else if (fixture == "label hanging past its row's edge" || fixture == "label past its row's edge") {
            // In a row 44 high, a label from 30 to 60 loses its lower 16 pixels, and one from 50
            // to 80 lies wholly outside. Both are expected as cut text.
            QWidget *row = box(window, QRect(0, 100, 375, 44));
            label(row, "宝贝信息", fixture.startsWith("label hanging") ? QRect(20, 30, 200, 30) : QRect(20, 50, 200, 30));
        } else if (fixture == "label wider than its row, text inside") {
            // The label reaches x = 320 in a row 200 wide, but its four characters end near x =
            // 84. What counts is where the text lies, not the label's rectangle.
            QWidget *row = box(window, QRect(0, 100, 200, 44));
            label(row, "宝贝信息", QRect(20, 7, 300, 30));
        } else if (fixture == "option row squeezed to 15 px") {
            // A tappable row of a title and a wrapped description, pinned lower than its texts.
            QWidget *column = box(window, QRect(0, 64, 375, 603));
            auto *columnLayout = new QVBoxLayout(column);
            auto *button = new QPushButton;
            auto *rowLayout = new QHBoxLayout(button);
            rowLayout->setContentsMargins(16, 10, 16, 10);
            auto *texts = new QVBoxLayout;
            texts->addWidget(new QLabel("普通模式"));
            auto *note = new QLabel("来电时手表响铃并振动,适合在户外等嘈杂的环境中使用");
            note->setWordWrap(true);
            texts->addWidget(note);
            // The two labels have no parent until this call; adding their layout to the button's
            // layout makes them children of the button.
            rowLayout->addLayout(texts, 1);
            // The margins alone take 10 + 10 = 20 pixels, so a height fixed at 15 leaves the texts
            // nothing. Both labels collapse, which is why this row expects the same kind twice.
            button->setFixedHeight(15);
            columnLayout->addWidget(button);
            columnLayout->addStretch(1);
            column->show();
            button->show();
            // Layout work is posted as events; delivering them here gives the widgets their final
            // geometry before the check reads it.
            QCoreApplication::sendPostedEvents();
        } else if (fixture == "sheet parked below the screen") {
            QWidget *screen = box(window, QRect(0, 64, 375, 603));
            // The sheet starts at y = 603, exactly the lower edge of its 603-pixel screen, so none
            // of it shows. The overlay property marks the placement as meant.
            QWidget *sheet = box(screen, QRect(0, 603, 375, 200));
            sheet->setProperty(QZ_LayoutIntent::kOverlayProperty, true);
            label(sheet, "周日", QRect(30, 35, 200, 34));
        } else if (fixture == "row scrolled partly out of its list") {
            auto *list = new QScrollArea(window);
            list->setGeometry(0, 100, 375, 200);
            list->setWidget(tenRows());
            list->show();
            // Set after the content, since a scroll bar clamps its value to a range that comes
            // from the content's height. The first label then runs from 7 - 20 = -13 to 17, cut by
            // the list's top edge, which is normal for a scrolled list.
            list->verticalScrollBar()->setValue(20);
        } else if (fixture == "list pulled past its end") {
            // A scroll area shifts its own viewport by the pull while the finger is down.
            auto *list = new QScrollArea(window);
            list->setGeometry(0, 100, 375, 200);
            list->setWidget(tenRows());
            list->show();
            list->viewport()->move(0, -60);
        } else if (fixture == "button narrower than its text") {
            auto *button = new QPushButton("Take a photo", window);
            button->setFont(QZ_ViewStyle::systemFont(16));
            button->setGeometry(20, 100, 40, 40);
            button->show();
        } else if (fixture == "siblings overlapping") {
            label(window, "当前手表", QRect(20, 100, 150, 30));
            // Shares x 120 to 170 and y 110 to 130 with the label, a partial overlap in which
            // neither widget contains the other.
            box(window, QRect(120, 110, 100, 40));
        } else if (fixture == "labels on a backdrop") {
            // The card spans 10 to 310 by 90 to 190 and so encloses the sibling label completely,
            // which reads as a background. The card's own label starts at y = 90 + 50 = 140 in the
            // window, below the first one's end at 130.
            QWidget *card = box(window, QRect(10, 90, 300, 100));
            label(window, "当前手表", QRect(20, 100, 150, 30));
            label(card, "定位模式", QRect(10, 50, 150, 30));
        } else if (fixture == "label drawn over a label") {
            label(window, "当前手表：小明的手表", QRect(20, 100, 300, 30));
            // Lies wholly inside the first label's rectangle, as a label on a backdrop would, yet
            // must be reported because the widget beneath carries text too.
            label(window, "定位", QRect(40, 100, 100, 30));
        } else if (fixture == "badge over an icon") {
            box(window, QRect(20, 100, 40, 40));
            // Covers the icon's corner by 10 by 11 pixels; the overlay property declares that
            // intended.
            box(window, QRect(50, 95, 16, 16))->setProperty(QZ_LayoutIntent::kOverlayProperty, true);
        } else if (fixture == "round buttons meeting at their corners" || fixture == "round buttons overlapping") {
            // The 55-pixel squares overlap in both cases, so only their roundness tells them
            // apart. With a gap of 46 the centres are about 65 apart, more than the diameter of
            // 55, and the circles stay clear; with 30 they are about 42 apart and overlap.
            const int gap = fixture == "round buttons overlapping" ? 30 : 46;
            for (const QPoint &at : {QPoint(20, 100), QPoint(20 + gap, 100 + gap)})
                box(window, QRect(at, QSize(55, 55)))->setProperty(QZ_LayoutIntent::kRoundProperty, true);
        } else if (fixture == "widget past the right edge") {
            // Ends at x = 340 + 60 = 400, past the 375 that full-width fixtures here use.
            label(window, "保存", QRect(340, 10, 60, 30));
        } else if (fixture == "row scrolled out of its clipped list") {
            auto *list = new QScrollArea(window);
            list->setGeometry(0, 100, 375, 200);
            list->setWidget(tenRows());
            list->show();
            // The maximum is about 440 - 200 = 240, so the first five labels, the last ending at 4
            // * 44 + 37 = 213, are scrolled wholly out of view without being a fault of the
            // screen.
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        } else if (fixture == "ten rows in a plain widget" || fixture == "ten rows a scroller moves"
                   || fixture == "ten rows under their own drag") {
            QWidget *list = box(window, QRect(0, 100, 375, 200));
            QWidget *rows = tenRows();
            rows->setParent(list);
            // Changing a widget's parent hides it, so it has to be shown again.
            rows->show();
            // The geometry is the same in all three fixtures, 440 pixels of rows in a 200-pixel
            // box; they differ only in whether something can move them. Asking for the scroller is
            // enough to create it for the list.
            if (fixture == "ten rows a scroller moves")
                QScroller::scroller(list);
            else if (fixture == "ten rows under their own drag")
                QZ_TouchScrolling::keepOwnDrag(list);
        } else if (fixture == "backdrop larger than its bar") {
            // Starts 20 pixels above the bar and ends level with it, since -20 + 64 = 44. It holds
            // no text and no finding is expected.
            box(box(window, QRect(0, 20, 375, 44)), QRect(0, -20, 375, 64));
        } else if (fixture == "rows above a plain widget's top") {
            QWidget *list = box(window, QRect(0, 100, 375, 200));
            QWidget *rows = tenRows();
            rows->setParent(list);
            // Places the rows from -200 to 240 in a list 200 high, so most of the hidden part is
            // above the top, where a plain widget offers no way back to it.
            rows->move(0, -200);
            rows->show();
        } else if (fixture.startsWith("map ")) {
            // A screen under a 44-point bar, its map figured one way or another.
            QWidget *screen = box(window, QRect(0, 44, 375, 623));
            // In a screen 623 high, 603 leaves a strip of 20, 300 leaves 323, and 623 leaves
            // nothing; only the bare strip is a finding. A new map fixture needs its own case
            // here, because a name not listed gets the full height instead of reaching the failure
            // at the end.
            const int mapHeight = fixture == "map 20 px short of its screen's bottom" || fixture == "map over a bar at its screen's foot"
                                      ? 603
                                      : fixture == "map half its screen's height" ? 300 : 623;
            box(screen, QRect(0, 0, 375, mapHeight));
            // Fills the strip from 603 to 623, so the same short map is then accepted.
            if (fixture == "map over a bar at its screen's foot")
                box(screen, QRect(0, 603, 375, 20));
        } else if (fixture == "caption in 9 px type" || fixture == "caption in 11 px type") {
            // Replaces the 16-pixel font that the helper set. The pair brackets the smallest
            // accepted size: 9 is reported and 11 is not.
            label(window, "设为管理员", QRect(20, 100, 100, 20))->setFont(QZ_ViewStyle::systemFont(fixture.contains("9") ? 9 : 11));
        } else if (fixture == "button in 9 px type") {
            auto *button = new QPushButton("解绑", window);
            button->setFont(QZ_ViewStyle::systemFont(9));
            button->setGeometry(20, 100, 60, 40);
            button->show();
        } else if (fixture == "two toasts") {
            // The toasts stand 260 pixels apart, so it is their both being visible that counts,
            // not their touching.
            toast(window, "密码已重置", QPoint(130, 300), 1.0);
            toast(window, "登录成功", QPoint(130, 560), 1.0);
        } else if (fixture == "new toast over one faded out") {
            // At an opacity of 0.02 the old toast is all but gone, and the new one in the same
            // place must not count as a second.
            toast(window, "密码已重置", QPoint(130, 300), 0.02);
            toast(window, "登录成功", QPoint(130, 300), 1.0);
        } else if (fixture == "toast over an alert") {
            alert();
            toast(window, "设置成功", QPoint(130, 320), 1.0);
        } else if (fixture == "toast over a pop-up card" || fixture == "toast over a pop-up card shrinking away") {
            // No time passes after the fade-out starts, so the check meets a card that is leaving
            // but not yet gone, and must no longer hold the toast against it.
            QZ_CustomBasePopView *pop = popUp();
            if (fixture.endsWith("away"))
                pop->fadeOut();
            // The toast's top left corner goes to the card's centre, so the two are sure to
            // overlap whatever the card's size.
            toast(window, "蓝牙连接成功", pop->mTopView()->geometry().center(), 1.0);
        } else if (fixture == "toast beside an alert") {
            alert();
            toast(window, "设置成功", QPoint(130, 560), 1.0);
        } else {
            // Ends only this builder, not the calling test, which goes on to the check with the
            // row already marked as failed.
            QFAIL(qPrintable("no fixture " + fixture));
        }
    }

private slots:
    // Screens are checked in the application's own look.
    void initTestCase() { QZ_AppStyle::install(); }

    void findsWhatAReviewerSees_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("kinds");
        // Uses one string both as the row's tag and as the fixture to build, so a failure names
        // the screen that caused it.
        const auto row = [](const char *fixture, const QStringList &kinds) {
            QTest::newRow(fixture) << QString::fromUtf8(fixture) << kinds;
        };
        row("label that fits", {});
        row("peer's markup on a label", {});
        row("label set to read markup", {"reads markup"});
        row("label narrower than its text", {"text cut"});
        row("label elided on purpose", {});
        row("wrapped text taller than its label", {"text cut"});
        row("wrapped English word wider than its label", {"text cut"});
        row("caption one character a line", {"bad wrap"});
        row("caption wrapped after two characters", {"bad wrap"});
        row("paragraph wrapped evenly", {});
        row("label with no height", {"collapsed text"});
        row("label with no width", {"collapsed text"});
        row("labels in a collapsed row", {"collapsed text"});
        row("label hanging past its row's edge", {"text cut"});
        row("label past its row's edge", {"text cut"});
        row("label wider than its row, text inside", {});
        row("option row squeezed to 15 px", {"collapsed text", "collapsed text"});
        row("row scrolled partly out of its list", {});
        row("list pulled past its end", {});
        row("sheet parked below the screen", {});
        row("button narrower than its text", {"text cut"});
        row("siblings overlapping", {"overlap"});
        row("labels on a backdrop", {});
        row("label drawn over a label", {"overlap"});
        row("badge over an icon", {});
        row("round buttons meeting at their corners", {});
        row("round buttons overlapping", {"overlap"});
        row("widget past the right edge", {"outside the window"});
        row("row scrolled out of its clipped list", {});
        row("ten rows in a plain widget", {"cannot scroll"});
        row("rows above a plain widget's top", {"cannot scroll"});
        row("backdrop larger than its bar", {});
        row("ten rows a scroller moves", {});
        row("ten rows under their own drag", {});
        row("map 20 px short of its screen's bottom", {"band below"});
        row("map down to its screen's bottom", {});
        row("map over a bar at its screen's foot", {});
        row("map half its screen's height", {});
        row("caption in 9 px type", {"small text"});
        row("caption in 11 px type", {});
        row("button in 9 px type", {"small text"});
        row("two toasts", {"two toasts"});
        row("new toast over one faded out", {});
        row("toast over an alert", {"toast over an alert"});
        row("toast beside an alert", {});
        row("toast over a pop-up card", {"toast over an alert"});
        row("toast over a pop-up card shrinking away", {});
    }

    void findsWhatAReviewerSees()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, kinds);
        // Each row gets a window of its own, so widgets placed in it by one fixture cannot turn up
        // in another's findings.
        auto window = makeKeyWindow();
        build(fixture, window.get());
        QStringList found;
        QStringList described;
        for (const QZ_LayoutCheck::Finding &finding : QZ_LayoutCheck::check(window.get())) {
            found << QZ_LayoutCheck::kindName(finding.kind);
            described << finding.toString();
        }
        // Compares whole lists, so number and order count as well as kind: an extra finding fails
        // a row just as a missing one does. The full descriptions appear only in the failure
        // message.
        QVERIFY2(found == kinds, qPrintable(described.join("; ")));
    }

    void hiddenWindowHasNoFindings()
    {
        // The window is never shown, and showing the label inside it does not change that. At 10
        // by 10 the label is far too small for its text, so an empty result comes from the window
        // being hidden and not from a sound layout.
        QWidget window;
        label(&window, "Smart watch", QRect(20, 100, 10, 10));
        QVERIFY(QZ_LayoutCheck::check(&window).isEmpty());
    }
};

QZ_TEST_REGISTER(TstLayoutCheck)
#include "tst_layoutcheck.moc"
