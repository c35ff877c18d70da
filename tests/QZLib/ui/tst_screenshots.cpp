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
#include <QLabel>
#include <QTextLayout>

using namespace ViewTestSupport;

// Pictures of every kit view, saved under <build>/screenshots/, with Chinese texts drawn from
// real glyphs (a missing glyph would be drawn as a box).
class TstScreenshots : public QObject {
    Q_OBJECT

    static void verifyGlyphs(const QString &text, const QFont &font)
    {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            for (quint32 index : run.glyphIndexes()) {
                QVERIFY2(index != 0, qPrintable("no glyph for a character of " + text));
                ++glyphs;
            }
        }
        QCOMPARE(glyphs, text.size());
    }

    // Taken once the longest animation in (a card's pop-in) has ended, before a toast starts to fade.
    void capture(QWidget *widget, const QString &name)
    {
        passTime(QZ_CardAnimation::kPopInMsecs);
        const QString path = saveScreenshot(widget, name);
        QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));
    }

    QWidget *screenInNavigation(QWidget *window, const QString &title)
    {
        auto *screen = new QZ_BaseViewController;
        screen->setTitle(title);
        auto *label = new QLabel("当前手表：小明的手表\n定位模式：省电模式", screen);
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
        verifyGlyphs("确定删除这个手表吗", QZ_ViewStyle::boldSystemFont(16));
    }

    void navigationAndScreen()
    {
        auto window = makeKeyWindow();
        screenInNavigation(window.get(), "手表设置");
        capture(window.get(), "navigation");
    }

    void toast()
    {
        auto window = makeKeyWindow();
        screenInNavigation(window.get(), "消息");
        RVZPromptView::showInfo("设置成功,手表将在下次联网时更新", Qt::black, window.get(), true, 1.0f);
        capture(window.get(), "toast");
    }

    void titleAlert()
    {
        auto window = makeKeyWindow();
        screenInNavigation(window.get(), "添加手表");
        auto *alert = new QZ_CustomTitleAlertView("温馨提示", "请完善宝贝资料,以便更好地为您服务", "取消", {"确定"});
        alert->show();
        capture(window.get(), "title_alert");
    }

    void popUp()
    {
        auto window = makeKeyWindow();
        screenInNavigation(window.get(), "电子围栏");
        auto *pop = new QZ_CustomBasePopView;
        auto *label = new QLabel("请输入围栏名称", pop->mTopView());
        label->setFont(QZ_ViewStyle::boldSystemFont(16));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(0, 20, pop->mTopView()->width(), 30);
        pop->fadeIn();
        capture(window.get(), "pop_up");
    }

    void busyIndicatorAndHint()
    {
        auto window = makeKeyWindow();
        QWidget *navi = screenInNavigation(window.get(), "定位");
        auto *screen = navi->findChildren<QZ_BaseViewController *>().last();
        screen->showHudInViewHint(window.get(), "正在定位...");
        screen->showHint("已复制到剪贴板");
        capture(window.get(), "busy_indicator");
    }

    void tabBar()
    {
        QZ_DeploymentConfig::shared().loadDefaults();
        QZ_CustomTabbarViewController tabs;
        QZ_KeyWindow::setWindow(&tabs);
        tabs.show();
        tabs.mTabBarView()->showRedDotInItem(1);
        capture(&tabs, "tab_bar");
    }

    void weekdaySheet()
    {
        auto window = makeKeyWindow();
        screenInNavigation(window.get(), "免打扰时段");
        auto *sheet = new GVXMedicationRemindActionSheetView(QRect(0, window->height(), window->width(), 344), window.get());
        sheet->show();
        sheet->setDefaultSelect({"2", "3", "4", "5", "6"});
        sheet->showActionSheetView();
        capture(window.get(), "weekday_sheet");
    }

    void addButtonCell()
    {
        auto window = makeKeyWindow();
        QWidget *navi = screenInNavigation(window.get(), "闹钟");
        auto *screen = navi->findChildren<QZ_BaseViewController *>().last();
        auto *cell = new QZ_AddBtnTableViewCell(QSize(375, 50), screen);
        cell->move(0, 100);
        cell->show();
        capture(window.get(), "add_button_cell");
    }
};

QZ_TEST_REGISTER(TstScreenshots)
#include "tst_screenshots.moc"
