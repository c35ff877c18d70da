#pragma once

#include "QZLib.h"
#include "QZTestDeployment.h"
#include "QZTestWorld.h"
#include "RecordingSecondFamily.h"
#include "ScriptedStoryToy.h"
#include "QZ_BaseViewController.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeSecondFamilyPanel.h"
#include "QZ_HomeStoryToyPanel.h"
#include "QZ_KeyWindow.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_Preferences.h"
#include "QZ_ScreenFactoryTable.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <memory>

// A screen the home tab opens by name, function id or as a page: it remembers how it was made.
class OpenedScreen : public QZ_BaseViewController {
    Q_OBJECT
public:
    OpenedScreen(const QString &name, const QVariantMap &args) : name(name), args(args) {}
    QString name;
    QVariantMap args;
};

// The names of the screens made, "<released>" for those gone.
inline QStringList openedScreenNames(const QList<QPointer<OpenedScreen>> &opened)
{
    QStringList names;
    for (const auto &screen : opened)
        names << (screen ? screen->name : QStringLiteral("<released>"));
    return names;
}

// The home tab on a tab's navigation stack in a phone-sized window, with the second family and
// the story toy scripted and every screen it may open registered as an OpenedScreen: function
// screens as "function <id>", named screens by name, the login screen as "login" and pages as
// "page <url>".
class HomeTabFixture {
public:
    std::unique_ptr<QWidget> window;
    QPointer<QZ_NavigationController> navigation;
    QPointer<QZ_MainViewController> home;
    RecordingSecondFamily family;
    ScriptedStoryToy toy;
    QList<QPointer<OpenedScreen>> opened;

    static inline const QString kVq71 = QStringLiteral("861000000000001");
    static inline const QString kP3708 = QStringLiteral("861000000000002");
    static inline const QString kVq18w = QStringLiteral("861000000000003");

    // The shipped deployment with the news host (the ad banner's service) on a loopback port
    // where nothing listens: the banner's request fails at once and leaves the default picture.
    static QJsonObject testDeployment()
    {
        QFile file(QZ_SOURCE_DIR "/resources/deployment.json");
        file.open(QIODevice::ReadOnly);
        QJsonObject deployment = QJsonDocument::fromJson(file.readAll()).object();
        QJsonObject hosts = deployment.value("hosts").toObject();
        hosts.insert("N1", "127.0.0.1:9");
        deployment.insert("hosts", hosts);
        return deployment;
    }

    void setUp()
    {
        QZTestWorld::reset();
        loadTestDeployment(QZTestWorld::path(), testDeployment());
        QZLib::shareQZ(); // its start sets the edition, which a test may change after
        family = RecordingSecondFamily();
        toy = ScriptedStoryToy();
        QZ_SecondFamily::install(&family);
        QZ_StoryToy::install(&toy);
        opened.clear();
        window = std::make_unique<QWidget>();
        window->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(window.get());
        window->show();
        registerScreens();
        // A returning guardian: the guide of a first start would cover the tab.
        QZ_HomeGuideView::markShown();
    }

    // The next home tab is the first of this version.
    static void forgetGuide() { QZ_Preferences::standard().setValue(QStringLiteral("qz_everLaunchedMain"), false); }

    void tearDown()
    {
        delete navigation.data();
        QZ_KeyWindow::setWindow(nullptr);
        window.reset();
    }

    void show()
    {
        home = new QZ_MainViewController;
        navigation = new QZ_NavigationController(home);
        navigation->presentIn(window.get());
    }

    static QVariantMap watch(const QString &imei, const QString &productId, int wearId, const QString &name)
    {
        return {{"imei", imei}, {"wearID", wearId}, {"wearName", name}, {"productId", productId}, {"sVer", "V_sv80_x"}};
    }

    static QVariantList demoWatches()
    {
        return {watch(kVq71, "vq71", 11, "小明"), watch(kP3708, "p3708", 12, "小红"), watch(kVq18w, "vq18w", 13, "小刚")};
    }

    static void logIn(const QVariantList &watches)
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMLoginSuccess(true);
        data->saveNewDeviceArray(watches);
    }

    QList<QPushButton *> tabs() const
    {
        return home->mIconScrollview() ? home->mIconScrollview()->buttons() : QList<QPushButton *>();
    }

    // The names the label shows for each tab, tapped in turn.
    QStringList tabNames() const
    {
        QStringList names;
        for (QPushButton *tab : tabs()) {
            tab->click();
            names << home->mDeviceNameLabel()->text();
        }
        return names;
    }

    QStringList openedNames() const { return openedScreenNames(opened); }

private:
    void registerScreens()
    {
        QZ_ScreenFactoryTable &table = QZ_ScreenFactoryTable::shared();
        for (int id : {1, 2, 5, 6, 8, 17}) {
            table.registerFunctionScreen({QZ_FunctionId(id), {}, [this, id](const QVariantMap &device) {
                                              return record(QStringLiteral("function %1").arg(id), device);
                                          }});
        }
        for (const char *name : {"QZ_RX27RelationViewController", "QZ_RX27MsgViewController", "QZ_RX27SettingViewController",
                                 "QZ_RX27HabitListViewController", "QZ_RX27OperateLogViewController",
                                 "QZ_RX27PlanViewController", "QZ_RX27ContactListViewController", "QZ_RX27EditViewController",
                                 "BTMachineGuideViewController", "BTMachineLuoboDunViewController",
                                 "BTMachineMuTouRenViewController", "QZ_BindRX27ViewController"}) {
            table.registerNamedScreen(QString::fromLatin1(name), [this, name](const QVariantMap &args) {
                return record(QString::fromLatin1(name), args);
            });
        }
        table.registerLoginScreen([this] { return record(QStringLiteral("login"), {}); });
        table.registerWebPage([this](const QZ_WebPage &page) {
            return record(QStringLiteral("page ") + page.url,
                          {{"title", page.title}, {"showType", page.showType}});
        });
    }

    OpenedScreen *record(const QString &name, const QVariantMap &args)
    {
        auto *screen = new OpenedScreen(name, args);
        opened << screen;
        return screen;
    }
};
