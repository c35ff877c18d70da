/*
 * Draws the kit's screens and overlays into picture files and checks that the view under test can
 * really be seen in them. Most tests put a navigation screen behind the view with
 * screenInNavigation and then hand window and view to capture, which lets animations end, saves
 * the picture, reads it back and passes it to verifyDrawn. The checks ask for colours and contrast
 * and compare with no reference picture, so a shifted layout can still pass.
 */
#include "GVXMedicationRemindActionSheetView.h"
#include "QZTest.h"
#include "QZ_CardAnimation.h"
#include "QZ_AddBtnTableViewCell.h"
#include "QZ_BaseViewController.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_CustomBasePopView.h"
#include "QZ_CustomTabbar.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_ViewStyle.h"
#include "RVZPromptView.h"
#include "ViewTestSupport.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QTextLayout>

using namespace ViewTestSupport;

// Pictures of every kit view, saved under <build>/screenshots/, with Chinese texts drawn from
// real glyphs (a missing glyph would be drawn as a box).
class TstScreenshots : public QObject {
    Q_OBJECT

    static void verifyGlyphs(const QString &text, const QFont &font)
    {
        // Glyph runs exist only after the text is laid out between beginLayout and endLayout. The
        // single line gets no width, so the whole text stays on it.
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            for (quint32 index : run.glyphIndexes()) {
                // Index 0 is the glyph a font draws for characters it lacks.
                QVERIFY2(index != 0, qPrintable("no glyph for a character of " + text));
                ++glyphs;
            }
        }
        // Without the count, a layout with no runs at all would pass the loop. One glyph per
        // character holds for plain Chinese texts like these, not for ligatures or surrogate
        // pairs.
        QCOMPARE(glyphs, text.size());
    }

    // The shown widget's area of the picture is drawn: more than a flat fill, with dark pixels
    // (text, icons) on light ones or the reverse.
    static void verifyDrawn(const QImage &picture, QWidget *widget, QWidget *shown)
    {
        // This check comes first because shown may be null when a lookup found nothing, and the
        // lines below use it. A failed check returns from this helper only, so the caller still
        // runs on.
        QVERIFY2(shown && shown->isVisible(), "the widget to check is not on screen");
        QVERIFY2(shown == widget || widget->isAncestorOf(shown), "the widget to check is not in the picture");
        // mapTo needs widget to be shown itself or one of its ancestors, as checked above. Cutting
        // to the picture keeps pixel() within its bounds.
        const QRect area = QRect(shown->mapTo(widget, QPoint(0, 0)), shown->size()).intersected(picture.rect());
        QVERIFY(!area.isEmpty());
        QSet<QRgb> colours;
        int dark = 0;
        int light = 0;
        // QRect's bottom and right are the last row and column inside it, hence the inclusive
        // loops.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                colours.insert(pixel);
                (qGray(pixel) < 128 ? dark : light)++;
            }
        }
        // A fill with one other colour still counts as blank; smoothed text brings in many shades.
        // Three light greys would pass here and fail the contrast check below.
        QVERIFY2(colours.size() >= 3, qPrintable(shown->metaObject()->className() + QStringLiteral(" is blank")));
        QVERIFY2(dark > 0 && light > 0, qPrintable(shown->metaObject()->className() + QStringLiteral(" has no contrast")));
    }

    // Taken once the longest animation in (a card's pop-in) has ended, before a toast starts to fade.
    void capture(QWidget *widget, const QString &name, QWidget *shown)
    {
        passTime(QZ_CardAnimation::kPopInMsecs);
        const QString path = saveScreenshot(widget, name);
        QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));
        // Read back from disk, so that the saved file is what gets checked and not the widget.
        const QImage picture(path);
        QVERIFY(!picture.isNull());
        // Scaled so that one pixel is one widget unit: in a picture 750 wide of a widget 375 wide,
        // verifyDrawn would otherwise look in the wrong place.
        verifyDrawn(picture.scaled(widget->size()), widget, shown);
    }

    // Fills the window with a navigation controller that has an empty root and a titled screen
    // pushed on it, and returns the controller so that tests can look up the screen or its label.
    QWidget *screenInNavigation(QWidget *window, const QString &title)
    {
        auto *screen = new QZ_BaseViewController;
        screen->setTitle(title);
        auto *label = new QLabel("当前手表：小明的手表\n定位模式：省电模式", screen);
        // navigationAndScreen finds the label by this name.
        label->setObjectName("content");
        label->setFont(QZ_ViewStyle::systemFont(16));
        label->setGeometry(20, 20, 335, 60);
        auto *navi = new QZ_NavigationController(new QZ_BaseViewController, window);
        navi->setGeometry(window->rect());
        navi->show();
        navi->pushViewController(screen);
        screen->createNaviRightBtnWithSelector("保存", {});
        return navi;
    }

private slots:
    void chineseTextsHaveGlyphs()
    {
        verifyGlyphs("温馨提示资讯发现我的周日至周六添加取消", QZ_ViewStyle::systemFont(16));
        // Bold is checked apart, since a bold face can cover other characters than the regular
        // one.
        verifyGlyphs("确定删除这个手表吗", QZ_ViewStyle::boldSystemFont(16));
    }

    void navigationAndScreen()
    {
        auto window = makeKeyWindow();
        QWidget *navi = screenInNavigation(window.get(), "手表设置");
        capture(window.get(), "navigation", navi->findChild<QLabel *>("content"));
    }

    void toast()
    {
        auto window = makeKeyWindow();
        screenInNavigation(window.get(), "消息");
        QWidget *toast = RVZPromptView::showInfo("设置成功,手表将在下次联网时更新", Qt::black, window.get(), true, 1.0f);
        capture(window.get(), "toast", toast);
    }

    void titleAlert()
    {
        auto window = makeKeyWindow();
        screenInNavigation(window.get(), "添加手表");
        auto *alert = new QZ_CustomTitleAlertView("温馨提示", "请完善宝贝资料,以便更好地为您服务", "取消", {"确定"});
        alert->show();
        capture(window.get(), "title_alert", alert);
    }

    void popUp()
    {
        auto window = makeKeyWindow();
        screenInNavigation(window.get(), "电子围栏");
        auto *pop = new QZ_CustomBasePopView;
        // Added before fadeIn, so the label appears together with its card; a child added to a
        // visible parent stays hidden until it is shown itself.
        auto *label = new QLabel("请输入围栏名称", pop->mTopView());
        label->setFont(QZ_ViewStyle::boldSystemFont(16));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(0, 20, pop->mTopView()->width(), 30);
        pop->fadeIn();
        capture(window.get(), "pop_up", label);
    }

    void busyIndicatorAndHint()
    {
        auto window = makeKeyWindow();
        QWidget *navi = screenInNavigation(window.get(), "定位");
        // Relies on the pushed screen coming after the root among the children.
        auto *screen = navi->findChildren<QZ_BaseViewController *>().last();
        screen->showHudInViewHint(window.get(), "正在定位...");
        screen->showHint("已复制到剪贴板");
        // value(0) is null when no indicator was made, and verifyDrawn then reports it.
        capture(window.get(), "busy_indicator", window->findChildren<QZ_BusyIndicatorView *>().value(0));
    }

    void tabBar()
    {
        QZ_DeploymentConfig::shared().loadDefaults();
        QZ_CustomTabbarViewController tabs;
        QZ_KeyWindow::setWindow(&tabs);
        tabs.show();
        // Turned on by hand, so the picture has the dot without waiting for a reply about news.
        tabs.mTabBarView()->showRedDotInItem(1);
        capture(&tabs, "tab_bar", tabs.mTabBarView());
    }

    void weekdaySheet()
    {
        auto window = makeKeyWindow();
        screenInNavigation(window.get(), "免打扰时段");
        // Starts with its top at the window's bottom edge, so none of it is in sight until
        // showActionSheetView. A sheet that failed to come up would have an empty area in
        // verifyDrawn.
        auto *sheet = new GVXMedicationRemindActionSheetView(QRect(0, window->height(), window->width(), 344), window.get());
        sheet->show();
        sheet->setDefaultSelect({"2", "3", "4", "5", "6"});
        sheet->showActionSheetView();
        capture(window.get(), "weekday_sheet", sheet);
    }

    void addButtonCell()
    {
        auto window = makeKeyWindow();
        QWidget *navi = screenInNavigation(window.get(), "闹钟");
        auto *screen = navi->findChildren<QZ_BaseViewController *>().last();
        auto *cell = new QZ_AddBtnTableViewCell(QSize(375, 50), screen);
        // Below the screen's label, which ends at 20 + 60 = 80.
        cell->move(0, 100);
        // The screen is already visible, so a child added now needs its own show().
        cell->show();
        capture(window.get(), "add_button_cell", cell);
    }
};

QZ_TEST_REGISTER(TstScreenshots)
#include "tst_screenshots.moc"
