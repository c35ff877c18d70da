/*
 * Runs a table of application screens on a logged-in demo-world session and fails a row when the
 * layout check or the language check finds anything. The set-up logs in, registers the screen
 * factories and fills a chat before any row runs, because rows create their screens through the
 * shared factory table. The data function crosses each screen index with two languages; the test
 * function turns the index back into a screen, presents it and gathers the faults of the whole
 * window. The Chinese texts gathered once in the set-up are what the English rows may show
 * untranslated.
 */
#include "AppOnDemoWorld.h"
#include "DemoWorldScreens.h"
#include "DevServerChat.h"
#include "QZTest.h"
#include "QZ_AccountScreens.h"
#include "QZ_AppStyle.h"
#include "QZ_BaseViewController.h"
#include "QZ_ContactsScreens.h"
#include "QZ_FMDBEngine.h"
#include "QZ_FencesScreens.h"
#include "QZ_InfoScreens.h"
#include "QZ_LayoutCheck.h"
#include "QZ_Localizable.h"
#include "QZ_LocationScreens.h"
#include "QZ_NavigationController.h"
#include "QZ_PlacePickerState.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SettingsScreens.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_VoiceScreens.h"
#include "QZ_WebScreens.h"

#include <QAbstractButton>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>

using namespace DemoWorldScreens;

namespace {
// Every Chinese text of the demo world (names, places, addresses): the English screens show
// them as the world holds them.
void collectWorldTexts(const QJsonValue &value, QStringList &texts)
{
    // A string is kept whole as soon as it holds one Han character; purely Latin strings are
    // skipped, as they could never be reported.
    if (value.isString() && value.toString().contains(QRegularExpression(QStringLiteral("\\p{Han}"))))
        texts << value.toString();
    // toArray() and toObject() give empty containers for a value of another type, so no type test
    // is needed, and numbers, booleans and nulls end the recursion here.
    for (const QJsonValue &item : value.toArray())
        collectWorldTexts(item, texts);
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        collectWorldTexts(it.value(), texts);
}

// A file that cannot be opened or parsed gives an empty list, not an error; initTestCase turns
// that into a failure.
QStringList worldTexts()
{
    QFile file(QStringLiteral(QZ_SOURCE_DIR "/tools/devserver/world/demo-world.json"));
    QStringList texts;
    if (file.open(QIODevice::ReadOnly))
        collectWorldTexts(QJsonDocument::fromJson(file.readAll()).object(), texts);
    // Longest first, so a name inside a longer text does not leave the rest of it behind.
    std::sort(texts.begin(), texts.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return texts;
}
} // namespace

// The application's screens as a reviewer sees them, opened through the screen table on the demo
// world's watches, in Chinese and in English: every text whole, no caption broken inside a word,
// nothing drawn over a sibling or past the window's edge; in English, no Chinese text but the
// world's own names.
class TstScreenLayout : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;
    // Kept longest first, because untranslatedTexts() removes the entries in this order.
    // Duplicates do no harm: the second removal finds nothing.
    QStringList mWorldTexts;

    // Built anew on each call. The rows carry only an index into this list, so the order must be
    // the same for the data function and the test function.
    static QList<Screen> screens()
    {
        const QVariantMap programme{{"termsUrl", "https://127.0.0.1:1/insurance/terms.html"}};
        return {
            {"login", kVq71, {}},
            {"QZ_MainViewController", kVq71, {}},
            {"QZ_MineViewController", kVq71, {}},
            {"QZ_AboutViewController", kVq71, {}},
            {"QZ_AddDeviceViewController", kVq71, {{"mShowType", 1}, {"mDeviceInfo", device(kVq71)}}},
            {"QZ_AddDeviceViewController", kVq71, {{"mShowType", 2}, {"mDeviceInfo", device(kVq71)}}},
            {"QZ_AddDeviceViewController", kVq71, {{"mShowType", 0}}},
            {"QZ_DeviceQRCodeViewController", kVq71, device(kVq71)},
            {"QZ_VoiceViewController", kVq71, {{"device", device(kVq71)}}},
            {"QZ_PushMsgViewController", kVq71, {}},
            {"QZ_DeviceSettingViewController", kVq71, {}},
            {"QZ_DeviceSettingViewController", kP3708, {}},
            {"QZ_WatchBellTypeViewController", kP3708, {}},
            {"QZ_WatchworkModelViewController", kP3708, {}},
            {"QZ_CillObserveViewController", kP3708, {}},
            {"QZ_SetWatchBeltViewController", kP3708, {}},
            {"QZ_RestoreFactorySettingViewController", kP3708, {}},
            {"QZ_SetLocTypeViewController", kVq71, {}},
            {"QZ_ContLocViewController", kVq71, {}},
            {"QZ_HistoryLocationViewController", kVq71, {}},
            {"QZ_LocationViewController", kVq71, {}},
            {"QZ_IssuranceViewController", kVq18w, {}},
            {"QZ_AddIssuranceViewController", kVq18w, programme},
            {"QZ_AreaAlertViewController", kVq71, {}},
            {"QZ_ArrivalMarkLocationViewController", kVq71, {{"state", int(QZ_PlacePickerState::SavedPlace)}}},
            {"QZ_ArrivalMarkLocationViewController", kVq71, {{"state", int(QZ_PlacePickerState::ShowPushPosition)}}},
            {"QZ_WiFiLocModifyViewController", kVq71, {}},
            {"QZ_RelationManageViewController", kVq71, {}},
        };
    }

    QZ_BaseViewController *create(const Screen &screen)
    {
        QZ_ScreenFactoryTable &table = QZ_ScreenFactoryTable::shared();
        // "login" is a marker of this table, not a name to look up: the login screen has its own
        // factory call and takes no arguments.
        if (screen.name == QLatin1String("login"))
            return table.createLoginScreen();
        return table.createNamedScreen(screen.name, screen.args);
    }

    // Returns what is left of each offending text once the world's texts are cut out, not the full
    // caption.
    QStringList untranslatedTexts(QWidget *window) const
    {
        static const QRegularExpression han(QStringLiteral("\\p{Han}"));
        QStringList found;
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            // Also false for a child of a hidden parent, so text on a page not currently shown is
            // not judged.
            if (!widget->isVisible())
                continue;
            QString text;
            // Other widget types leave the text empty and pass. A line edit counts only by its
            // placeholder, and only while empty, since typed content is data and hides the
            // placeholder.
            if (auto *label = qobject_cast<QLabel *>(widget))
                text = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                text = button->text();
            else if (auto *edit = qobject_cast<QLineEdit *>(widget))
                text = edit->text().isEmpty() ? edit->placeholderText() : QString();
            // With 小明 in the list, "小明 2" becomes " 2" and passes, while "小明设置" leaves "设置", which
            // is reported unless that is a world text too.
            for (const QString &world : mWorldTexts)
                text.remove(world);
            if (text.contains(han))
                found << text;
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        // In the application's own look, which shows every label's text as plain text.
        QZ_AppStyle::install();
        QVERIFY(mApp.start());
        mApp.setUp();
        QZ_VoiceManagerment::install();
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        QZ_AccountScreens::registerScreens();
        QZ_WebScreens::registerScreens();
        QZ_SettingsScreens::registerScreens();
        QZ_InfoScreens::registerScreens();
        QZ_VoiceScreens::registerScreens();
        QZ_LocationScreens::registerScreens();
        QZ_FencesScreens::registerScreens();
        QZ_ContactsScreens::registerScreens();
        // A chat with every kind of row.
        DevServerChat &chat = mApp.simulation->chat();
        using Kind = DevServerChat::Kind;
        int sent = 0;
        // Each message must be delivered before the next is sent: after the third, the wait ends
        // at exactly three delivered. The count starts at zero, so nothing may have been delivered
        // in this chat earlier.
        for (Kind kind : {Kind::Voice, Kind::Text, Kind::Photo, Kind::Emoticon, Kind::Position}) {
            QVERIFY(!chat.sendFromWatch(kVq71, kind, DevServerChat::WatchFault::None).isEmpty());
            ++sent;
            QVERIFY(QTest::qWaitFor([&] { return chat.delivered().size() == sent; }, QZTest::kEventMsecs));
        }
        mWorldTexts = worldTexts();
        // With an empty list, every Chinese name on an English screen would be reported as
        // untranslated.
        QVERIFY(!mWorldTexts.isEmpty());
        // What the watch wrote is the child's own text.
        const QString wearId = device(kVq71).value("wearID").toString();
        // Content that does not parse as a JSON object adds nothing. Appending here breaks the
        // order worldTexts() set, hence the second sort.
        for (const QZ_LuvetraVoiceMode &message :
             QZ_FMDBEngine::shareQZFMDBEngine()->getLuvetraVoiceWithWearIDWithImei(wearId, kVq71))
            collectWorldTexts(QJsonDocument::fromJson(message.mVoiceWavPath.toUtf8()).object(), mWorldTexts);
        // Longest first, so a name inside a longer text does not leave the rest of it behind.
        std::sort(mWorldTexts.begin(), mWorldTexts.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    }

    void cleanupTestCase()
    {
        // The English rows run last and the language outlives this object, so Chinese is put back.
        QZ_Localizable::useLanguage(QStringLiteral("zh"));
        mApp.tearDown();
    }

    void everyScreenAsAReviewerSeesIt_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("index");
        const QList<Screen> all = screens();
        for (const QString &language : {QStringLiteral("zh"), QStringLiteral("en")}) {
            for (int i = 0; i < all.size(); ++i) {
                // The index keeps row names apart when a screen is listed twice: the two device
                // settings rows end in 10 and 11.
                const QString row = language + QLatin1Char(' ') + all[i].name + QLatin1Char(' ') + QString::number(i);
                QTest::newRow(qPrintable(row)) << language << i;
            }
        }
    }

    void everyScreenAsAReviewerSeesIt()
    {
        QFETCH(QString, language);
        QFETCH(int, index);
        // Language and watch are chosen before the screen is created, so that it is built with
        // both already in place.
        QVERIFY(QZ_Localizable::useLanguage(language));
        const Screen screen = screens().at(index);
        selectWatch(screen.imei);
        QZ_BaseViewController *shown = create(screen);
        QVERIFY2(shown, qPrintable("no screen " + screen.name));
        // Turns null if the controller is destroyed earlier, which makes the delete below
        // harmless.
        QPointer<QZ_NavigationController> navigation = present(shown);
        QWidget *window = QZ_KeyWindow::window();

        QStringList faults;
        for (const QZ_LayoutCheck::Finding &finding : QZ_LayoutCheck::check(window))
            faults << finding.toString();
        if (language == QLatin1String("en")) {
            // simplified() folds line breaks into spaces, so each fault stays on one line of the
            // joined message.
            for (const QString &text : untranslatedTexts(window))
                faults << QStringLiteral("not translated: ") + text.simplified();
        }
        // Cleaning up comes before the verdict, because a failing QVERIFY2 returns at once and
        // would leave this screen behind for the next row.
        delete navigation.data();
        // Objects released with deleteLater() go now instead of waiting for an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n  "))));
    }
};

QZ_TEST_REGISTER(TstScreenLayout)
#include "tst_screenlayout.moc"
