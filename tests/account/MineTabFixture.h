/*
 * Sets up the Mine tab for one edition and login state and records the screens it opens. The order
 * is setUp(), show(), then taps and checks, then tearDown(); login data can still be changed
 * between the first two. A tap reaches the tab's cell, and if that opens a registered screen, the
 * factory calls record(), whose entries openedNames() reads back.
 */
#pragma once

#include "HomeTabFixture.h"
#include "QZLib.h"
#include "QZTestWorld.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_MineFunctionCell.h"
#include "QZ_MineViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SystemConfig.h"

#include <QPointer>
#include <QWidget>
#include <memory>

// The Mine tab as a tab's root in a phone-sized window, for an edition and a login state, with
// the password change (function 27), the about page (by name) and the web page registered as
// OpenedScreens; the push-message list stays unregistered.
class MineTabFixture {
public:
    // LoggedOut must stay 0 only by convention of this enum; setUp() maps the values to the
    // application's login type itself.
    enum Login { LoggedOut = 0, OwnAccount = 1, WeChat = 2 };

    std::unique_ptr<QWidget> window;
    QPointer<QZ_NavigationController> navigation;
    QPointer<QZ_MineViewController> mine;
    QList<QPointer<OpenedScreen>> opened;

    void setUp(int edition, Login login)
    {
        QZTestWorld::reset();
        QZLib::shareQZ(); // its start sets the edition
        // Must follow shareQZ(), whose start would otherwise overwrite the edition.
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
        opened.clear();
        QZ_ScreenFactoryTable &table = QZ_ScreenFactoryTable::shared();
        // The factories capture this fixture, so it has to outlive their use. The device passed in
        // is dropped: the screen is recorded with empty arguments.
        table.registerFunctionScreen({QZ_FunctionId::Password, {}, [this](const QVariantMap &) {
                                          return record(QStringLiteral("function 27"), {});
                                      }});
        table.registerNamedScreen(QStringLiteral("QZ_AboutViewController"),
                                  [this](const QVariantMap &args) { return record(QStringLiteral("about"), args); });
        table.registerWebPage([this](const QZ_WebPage &page) {
            // Named by newsPage, unlike the home tab's fixture, which names its pages by url.
            return record(QStringLiteral("page ") + page.newsPage, {{"title", page.title}});
        });
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMLoginSuccess(login != LoggedOut);
        // WeChat gives type 2 and the other two states type 1. Logged out therefore also has type
        // 1, and differs by the false success flag and the empty uid.
        data->setMLoginType(login == WeChat ? 2 : 1);
        data->setMLoginUidStr(login == LoggedOut ? QString() : QStringLiteral("10001"));
        window = std::make_unique<QWidget>();
        window->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(window.get());
        window->show();
    }

    void show()
    {
        mine = new QZ_MineViewController;
        navigation = new QZ_NavigationController(mine);
        navigation->presentIn(window.get());
    }

    void tearDown()
    {
        // Deleted before the window that it is presented in; a null pointer is harmless here.
        delete navigation.data();
        QZ_KeyWindow::setWindow(nullptr);
        window.reset();
    }

    // The row ids, sections joined by "|": "0|4,3,1,5|6,8,7|9".
    QString sectionIds() const
    {
        // Keeps the table's order, so a moved row changes the result as much as a missing one. A
        // section without rows leaves nothing between its bars.
        QStringList sections;
        for (const QVariant &section : mine->mTableData()) {
            QStringList ids;
            for (const QVariant &row : section.toList())
                ids << row.toMap().value("id").toString();
            sections << ids.join(',');
        }
        return sections.join('|');
    }

    // Taps the row with this id; false when the list has none.
    bool tap(int rowId)
    {
        for (int s = 0; s < mine->numberOfSectionsInTableView(); ++s) {
            for (int r = 0; r < mine->tableViewNumberOfRowsInSection(s); ++r) {
                // The table data and the cells share the same section and row indexes, so the id
                // found here belongs to the cell fetched below.
                if (mine->mTableData().at(s).toList().at(r).toMap().value("id").toInt() != rowId)
                    continue;
                QZ_MineFunctionCell *cell = mine->cellForRowAtIndexPath(s, r);
                // Sends a real mouse click to the middle of the cell, so the cell's own event
                // handling is tested too.
                QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(cell->width() / 2, cell->height() / 2));
                return true;
            }
        }
        return false;
    }

    QStringList openedNames() const { return openedScreenNames(opened); }

private:
    // The list only watches the screen through a QPointer; a screen deleted later shows up as
    // "<released>" in openedNames().
    OpenedScreen *record(const QString &name, const QVariantMap &args)
    {
        auto *screen = new OpenedScreen(name, args);
        opened << screen;
        return screen;
    }
};
