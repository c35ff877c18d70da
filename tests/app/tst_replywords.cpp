#include "AppOnDemoWorld.h"
#include "HomeSchoolReminderManager.h"
#include "QZTest.h"
#include "QZ_AccountScreens.h"
#include "QZ_BaseViewController.h"
#include "QZ_ContactsScreens.h"
#include "QZ_FencesScreens.h"
#include "QZ_FunctionId.h"
#include "QZ_HomeSchoolScreens.h"
#include "QZ_InfoScreens.h"
#include "QZ_LocationScreens.h"
#include "QZ_MMShortcutView.h"
#include "QZ_NavigationController.h"
#include "QZ_NewHomeSchoolManager.h"
#include "QZ_PlacePickerState.h"
#include "QZ_ReplyRouter.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SettingsScreens.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_VoiceFrameHandler.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_VoiceScreens.h"
#include "QZ_WebScreens.h"

#include "QZ_AddLocMarkViewController.h"
#include "QZ_ArrivalMarkReminderSettingViewController.h"

#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <functional>

namespace {
const QString kVq71Imei = QStringLiteral("860000000000011");
const QString kP3708Imei = QStringLiteral("860000000000029");
const QString kVq18wImei = QStringLiteral("860000000000045");
const QString kProtocolFloor = QStringLiteral(QZ_SOURCE_DIR "/src/QZLib/SocketEngine/");

// What can reach a subscriber: the words the table decodes, and the emoticon pack, which the
// dispatcher hands to the voice port and the voice chat posts.
QSet<QString> deliveredWords(const QZ_SocketCommandTable &table)
{
    QSet<QString> words;
    for (const QString &word : table.words() + table.binaryWords())
        words.insert(word);
    words.insert(QZ_VoiceFrameHandler::kEmoticonPackWord);
    return words;
}

struct SourceFile {
    QString path;
    QStringList lines; // comments blanked, line numbers kept
};

// Comments go (they name words and ids to explain them); string literals stay.
QString withoutComments(const QString &text)
{
    QString code;
    code.reserve(text.size());
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            code += c;
            if (c == QLatin1Char('\\') && i + 1 < text.size())
                code += text.at(++i);
            else if (c == quote)
                quote = QChar();
        } else if (text.mid(i, 2) == QLatin1String("//")) {
            while (i + 1 < text.size() && text.at(i + 1) != QLatin1Char('\n'))
                ++i;
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? text.size() : end + 2;
            code += QString(text.mid(i, stop - i).count(QLatin1Char('\n')), QLatin1Char('\n'));
            i = stop - 1;
        } else {
            if (c == QLatin1Char('"') || c == QLatin1Char('\''))
                quote = c;
            code += c;
        }
    }
    return code;
}

QList<SourceFile> sources(const QString &root = QStringLiteral(QZ_SOURCE_DIR "/src"))
{
    QList<SourceFile> files;
    QDirIterator it(root, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.append({file.fileName(), withoutComments(QString::fromUtf8(file.readAll())).split(QLatin1Char('\n'))});
    }
    return files;
}

// The application's own sources, read once: every check walks the same tree, and reading it (the
// comments blanked) is most of a check's time.
const QList<SourceFile> &applicationSources()
{
    static const QList<SourceFile> files = sources();
    return files;
}

QString where(const SourceFile &file, qsizetype line)
{
    return file.path.mid(qsizetype(sizeof(QZ_SOURCE_DIR))) + QLatin1Char(':') + QString::number(line + 1);
}

const QString kSocketKeysHeader = QStringLiteral(QZ_SOURCE_DIR "/src/QZLib/core/cache/QZ_SocketKeys.h");

// The shared record keys and the status word: name to text, as their header declares them.
QHash<QString, QString> socketKeys()
{
    static const QRegularExpression declared(QStringLiteral("inline const QString (k\\w+) = QStringLiteral\\(\"([^\"]*)\"\\);"));
    QFile header(kSocketKeysHeader);
    if (!header.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, QString> keys;
    for (const auto &match : declared.globalMatch(QString::fromUtf8(header.readAll())))
        keys.insert(match.captured(1), match.captured(2));
    return keys;
}

// The places below root that define a constant of their own for a shared key's text (as a string
// constant or a char array), or name a shared key again under another name, instead of using
// the shared constant: each is a second home the next rename would miss.
QStringList secondKeyDefinitions(const QString &root)
{
    // A constant whose whole initializer is one text literal, in any of the forms the sources use.
    static const QRegularExpression literal(QStringLiteral(
        "\\b(?:const|constexpr)\\b[^=;(){}]*?\\b\\w+\\s*(?:\\[\\s*\\])?\\s*[={]\\s*"
        "(?:(?:QStringLiteral|QLatin1String|QLatin1StringView|QString::fromLatin1|QString::fromUtf8|QString|QByteArray)\\s*[({]\\s*)?"
        "\"([^\"\\\\]*)\"\\s*[)}]?\\s*[;}]"));
    // A constant that is a shared key under another name.
    static const QRegularExpression alias(QStringLiteral(
        "\\b(?:const|constexpr)\\b[^=;(){}]*?\\b\\w+\\s*[={]\\s*(?:QString::fromLatin1\\s*\\(\\s*)?"
        "(?:\\w+::)?(k\\w+)\\s*\\)?\\s*[;}]"));
    const QHash<QString, QString> keys = socketKeys();
    QSet<QString> texts;
    for (const QString &text : keys)
        texts.insert(text);
    QStringList faults;
    for (const SourceFile &file : sources(root)) {
        if (file.path == kSocketKeysHeader)
            continue;
        for (qsizetype n = 0; n < file.lines.size(); ++n) {
            const QString &line = file.lines.at(n);
            const auto text = literal.match(line);
            const auto named = alias.match(line);
            if ((text.hasMatch() && texts.contains(text.captured(1))) || (named.hasMatch() && keys.contains(named.captured(1))))
                faults << where(file, n);
        }
    }
    return faults;
}
} // namespace

// A reply word has one home: the command class that decodes it declares it, registers its command
// with it, and every subscriber names that constant; request ids likewise. A typo or a rename on
// either side would silently cut a screen off from its replies, so the application is started as
// at start-up and its subscribing screens opened on the demo world, each subscription looked up in
// the command table; and the sources are read for words and ids written out anywhere else.
class TstReplyWords : public QObject {
    Q_OBJECT

    AppOnDemoWorld mApp;

    struct Opening {
        QString name;
        QString imei;
        std::function<QWidget *()> make;
    };

    static QVariantMap device(const QString &imei) { return QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(imei); }

    static std::function<QWidget *()> named(const QString &name, const QVariantMap &args = {})
    {
        return [name, args] { return QZ_ScreenFactoryTable::shared().createNamedScreen(name, args); };
    }

    static std::function<QWidget *()> function(QZ_FunctionId id, const QString &imei)
    {
        return [id, imei] { return QZ_ScreenFactoryTable::shared().createFunctionScreen(id, device(imei)); };
    }

    // Every class that subscribes while it lives, opened as the demo and the application open it.
    static QList<Opening> openings()
    {
        const QVariantMap programme{{"termsUrl", "https://127.0.0.1:1/insurance/terms.html"}};
        const QVariantMap watch{{"mHandleDevice", device(kVq71Imei)}};
        QList<Opening> all = {
            {"login", kVq71Imei, [] { return QZ_ScreenFactoryTable::shared().createLoginScreen(); }},
            {"QZ_MainViewController", kVq71Imei, named("QZ_MainViewController")},
            {"QZ_AddDeviceViewController", kVq71Imei, named("QZ_AddDeviceViewController", {{"mShowType", 1}, {"mDeviceInfo", device(kVq71Imei)}})},
            {"QZ_DeviceQRCodeViewController", kVq71Imei, named("QZ_DeviceQRCodeViewController", device(kVq71Imei))},
            {"ZXingScannerViewController", kVq71Imei, function(QZ_FunctionId::ScanQRCode, kVq71Imei)},
            {"QZ_ModifyPasswordViewController", kVq71Imei, function(QZ_FunctionId::Password, kVq71Imei)},
            {"QZ_VoiceViewController", kVq71Imei, named("QZ_VoiceViewController", {{"device", device(kVq71Imei)}})},
            {"QZ_MonitorViewController", kVq71Imei, named("QZ_MonitorViewController", {{"device", device(kVq71Imei)}})},
            {"QZ_PushMsgViewController", kVq71Imei, named("QZ_PushMsgViewController")},
            {"QZ_LocationViewController", kVq71Imei, named("QZ_LocationViewController")},
            {"QZ_HistoryLocationViewController", kVq71Imei, named("QZ_HistoryLocationViewController")},
            {"QZ_ContLocViewController", kVq71Imei, named("QZ_ContLocViewController")},
            {"QZ_SetLocTypeViewController", kVq71Imei, named("QZ_SetLocTypeViewController")},
            {"QZ_NewFamilyNumViewController", kVq71Imei, named("QZ_NewFamilyNumViewController", watch)},
            {"QZ_SetFamilyPhoneViewController", kVq71Imei, named("QZ_SetFamilyPhoneViewController", watch)},
            {"QZ_ContactViewController", kVq71Imei, named("QZ_ContactViewController", watch)},
            {"QZ_BlueBuddyViewController", kVq71Imei, named("QZ_BlueBuddyViewController")},
            {"QZ_RelationManageViewController", kVq71Imei, named("QZ_RelationManageViewController")},
            {"QZ_QueryTeleChargeViewController", kVq71Imei, named("QZ_QueryTeleChargeViewController")},
            {"QZ_WishListViewController", kVq71Imei, named("QZ_WishListViewController")},
            {"QZ_DeviceSettingViewController", kP3708Imei, named("QZ_DeviceSettingViewController")},
            {"QZ_ActivityViewController", kP3708Imei, named("QZ_ActivityViewController")},
            {"QZ_SetGameViewController", kP3708Imei, named("QZ_SetGameViewController")},
            {"QZ_CillObserveViewController", kP3708Imei, named("QZ_CillObserveViewController")},
            {"QZ_SetWatchBeltViewController", kP3708Imei, named("QZ_SetWatchBeltViewController")},
            {"QZ_WatchBellTypeViewController", kP3708Imei, named("QZ_WatchBellTypeViewController")},
            {"QZ_WatchworkModelViewController", kP3708Imei, named("QZ_WatchworkModelViewController")},
            {"QZ_RestoreFactorySettingViewController", kP3708Imei, named("QZ_RestoreFactorySettingViewController")},
            {"QZ_TimeCalibratorViewController", kP3708Imei, named("QZ_TimeCalibratorViewController")},
            {"QZ_SetSilentTimeViewController", kP3708Imei, named("QZ_SetSilentTimeViewController")},
            {"QZ_AlarmViewController", kP3708Imei, named("QZ_AlarmViewController")},
            {"QZ_SetSleepPeriodViewController", kP3708Imei, named("QZ_SetSleepPeriodViewController")},
            {"QZ_AutoPowerViewController", kP3708Imei, named("QZ_AutoPowerViewController")},
            {"QZLL_SitAlarmViewController", kP3708Imei, named("QZLL_SitAlarmViewController")},
            {"QZ_AreaAlertViewController", kVq71Imei, named("QZ_AreaAlertViewController")},
            {"QZ_ArrivalMarkViewController", kVq71Imei, named("QZ_ArrivalMarkViewController")},
            {"QZ_ArrivalMarkLocationViewController", kVq71Imei,
             named("QZ_ArrivalMarkLocationViewController", {{"state", int(QZ_PlacePickerState::GoHome)}})},
            {"QZ_AddLocMarkViewController", kVq71Imei, [] { return new QZ_AddLocMarkViewController; }},
            {"QZ_WiFiLocModifyViewController", kVq71Imei, named("QZ_WiFiLocModifyViewController")},
            {"QZ_ArrivalMarkReminderSettingViewController", kVq18wImei, [] { return new QZ_ArrivalMarkReminderSettingViewController; }},
            {"QZ_FeedbackViewController", kVq18wImei, function(QZ_FunctionId::Feedback, kVq18wImei)},
            {"QZ_IssuranceViewController", kVq18wImei, named("QZ_IssuranceViewController")},
            {"QZ_AddIssuranceViewController", kVq18wImei, named("QZ_AddIssuranceViewController", programme)},
            {"QZ_MMShortcutView", kVq71Imei, [] { return new QZ_MMShortcutView(QRect(0, 0, 320, 160)); }},
        };
        return all;
    }

    // Opens it in the key window, lets its first replies come, and returns the words it and its
    // parts heard while it lived.
    static QStringList wordsHeardBy(const Opening &opening)
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMCurDeviceInfo(device(opening.imei));
        QWidget *window = QZ_KeyWindow::window();
        QPointer<QZ_NavigationController> navigation = new QZ_NavigationController(new QZ_BaseViewController);
        navigation->presentIn(window);
        QWidget *made = opening.make();
        if (!made)
            return {};
        if (auto *screen = qobject_cast<QZ_BaseViewController *>(made)) {
            navigation->pushViewController(screen);
        } else {
            made->setParent(navigation->topViewController());
            made->show();
        }
        for (int i = 0; i < 4; ++i) {
            QZ_Timing::advance(250);
            QTest::qWait(20);
        }
        // The screen's own subscriptions and those of the parts it owns.
        const auto ownedByMade = [made](const QObject *owner) {
            for (; owner; owner = owner->parent())
                if (owner == made)
                    return true;
            return false;
        };
        QStringList words;
        for (const QZ_ReplyRouter::Listing &subscription : QZ_ReplyRouter::shared().subscriptions())
            if (ownedByMade(subscription.owner))
                words << subscription.word;
        delete navigation.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return words;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(mApp.start());
    }

    void init()
    {
        mApp.setUp();
    }

    void cleanup()
    {
        HomeSchoolReminderManager::destroyShareManager();
        QZ_NewHomeSchoolManager::destroyShareManager();
        QZ_VoiceManagerment::destroyInstance();
        QZ_HomeSchoolScreens::unregisterScreens();
        QZ_ScreenFactoryTable::shared().clear();
        mApp.tearDown();
    }

    // Started and opened as the application is, nothing subscribes to a word that no command
    // decodes, and no screen sends a request whose id no command packs.
    void everySubscriptionNamesAWordTheCommandTableHolds()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("no packer for request id")));
        QZ_VoiceManagerment::install();
        QVERIFY(mApp.logIn("13800000000", "demo1234"));
        QZ_AccountScreens::registerScreens();
        QZ_WebScreens::registerScreens();
        QZ_SettingsScreens::registerScreens();
        QZ_InfoScreens::registerScreens();
        QZ_VoiceScreens::registerScreens();
        QZ_LocationScreens::registerScreens();
        QZ_ContactsScreens::registerScreens();
        QZ_FencesScreens::registerScreens();
        QZ_HomeSchoolScreens::registerScreens();
        HomeSchoolReminderManager::shareManager();
        QZ_NewHomeSchoolManager::shareManager();

        QStringList unheard;
        for (const Opening &opening : openings()) {
            if (wordsHeardBy(opening).isEmpty())
                unheard << opening.name;
        }
        // An opening that subscribes to nothing no longer shows what its class hears.
        QVERIFY2(unheard.isEmpty(), qPrintable(QStringLiteral("subscribed to nothing: ") + unheard.join(QStringLiteral(", "))));

        const QSet<QString> delivered = deliveredWords(QZ_SocketEngine::shareQZSocket()->commandTable());
        QStringList strays;
        int facade = 0;
        for (const QZ_ReplyRouter::Listing &subscription : QZ_ReplyRouter::shared().subscriptions()) {
            facade += subscription.owner == QZLib::shareQZ();
            if (!delivered.contains(subscription.word))
                strays << subscription.word + QStringLiteral(" (") + QString::fromLatin1(subscription.owner->metaObject()->className()) + ')';
        }
        QVERIFY(facade > 0);
        QVERIFY2(strays.isEmpty(), qPrintable(QStringLiteral("no command decodes: ") + strays.join(QStringLiteral(", "))));
    }

    // Words and ids are written out only in the protocol floor (the command classes, and the
    // transport's port for the emoticon pack); every word declared there has its command.
    void noWordOrRequestIdIsWrittenOutsideItsCommandClass()
    {
        QZ_SocketCommandTable table;
        QZ_SocketCommandRegistry::registerAll(table);
        const QSet<QString> words = deliveredWords(table);
        // A word made from a text: declared as a constant in the protocol floor, nowhere else.
        static const QRegularExpression constantWord(QStringLiteral("static constexpr QZ_ReplyWord k\\w+\\{\"([A-Z_]+)\""));
        static const QRegularExpression madeWord(QStringLiteral("QZ_ReplyWord\\s*(\\w+\\s*)?[({]\\s*\""));
        static const QRegularExpression declaredId(QStringLiteral("static constexpr int k\\w+ = (8\\d{3});"));
        static const QRegularExpression quoted(QStringLiteral("\"([A-Z][A-Z_]*)\""));
        static const QRegularExpression number(QStringLiteral("(?<![\\w.])(8\\d{3})(?![\\w.])"));
        static const QRegularExpression literal(QStringLiteral("\"(\\\\.|[^\"\\\\])*\""));
        // A port (the device server's 8080) is a number in the same range, not an id.
        static const QRegularExpression portAssigned(QStringLiteral("[Pp]ort\\w*\\s*="));

        const QList<SourceFile> &files = applicationSources();
        QSet<QString> ids;
        QSet<QString> declared;
        QStringList faults;
        for (const SourceFile &file : files) {
            if (!file.path.startsWith(kProtocolFloor))
                continue;
            for (qsizetype n = 0; n < file.lines.size(); ++n) {
                const QString &line = file.lines.at(n);
                if (const auto id = declaredId.match(line); id.hasMatch())
                    ids.insert(id.captured(1));
                if (const auto word = constantWord.match(line); word.hasMatch()) {
                    declared.insert(word.captured(1));
                    if (!words.contains(word.captured(1)))
                        faults << where(file, n) + QStringLiteral(": word without a command: ") + word.captured(1);
                } else if (madeWord.match(line).hasMatch()) {
                    faults << where(file, n) + QStringLiteral(": a word made in passing, not declared");
                }
            }
        }
        // Each word the table holds is registered through a constant its class declares.
        for (const QString &word : words)
            if (!declared.contains(word))
                faults << QStringLiteral("registered without a declared constant: ") + word;
        QVERIFY(ids.contains(QStringLiteral("8001")));

        for (const SourceFile &file : files) {
            if (file.path.startsWith(kProtocolFloor))
                continue;
            for (qsizetype n = 0; n < file.lines.size(); ++n) {
                const QString &line = file.lines.at(n);
                for (const auto &match : quoted.globalMatch(line))
                    if (words.contains(match.captured(1)))
                        faults << where(file, n) + QStringLiteral(": word ") + match.captured(1);
                if (madeWord.match(line).hasMatch())
                    faults << where(file, n) + QStringLiteral(": a word made outside the protocol");
                QString code = line;
                code.replace(literal, QStringLiteral("\"\""));
                if (portAssigned.match(code).hasMatch())
                    continue;
                for (const auto &match : number.globalMatch(code))
                    if (ids.contains(match.captured(1)))
                        faults << where(file, n) + QStringLiteral(": request id ") + match.captured(1);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A notice the screens hear as a typed record keeps its words where the record is made: the
    // names a host application hears where they are posted beside the record, the second family's
    // push words in the push layer. No screen can go back to matching a notification by its name.
    // Each row first shows the check finding a planted literal of its word.
    void noticeWordsStayWhereTheirRecordIsMade_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("home"); // the files (by path prefix) allowed to write it
        QTest::addColumn<QString>("planted");
        const QString deviceNotices = QStringLiteral("src/QZLib/core/cache/QZ_DeviceNotices.");
        const QString sessionNotices = QStringLiteral("src/QZLib/core/cache/QZ_SessionNotices.");
        const QString pushLayer = QStringLiteral("src/QZLib/shell/QZ_RemoteNotifications.cpp");
        QTest::newRow("device changed") << QStringLiteral("deviceUpdate") << deviceNotices
                                        << QStringLiteral("center->addObserver(this, \"deviceUpdate\", hear);");
        QTest::newRow("device settings kind") << QStringLiteral("\\bbeltSet\\b") << deviceNotices
                                              << QStringLiteral("if (key == QLatin1String(\"beltSet\"))");
        QTest::newRow("accompany changed") << QStringLiteral("\\bBlueToothTogether\\b")
                                           << QStringLiteral("src/QZLib/shell/ports/QZ_BluetoothAccompany.")
                                           << QStringLiteral("post(QStringLiteral(\"BlueToothTogether\"));");
        // The word itself, not a longer name that starts with it (a class, its header).
        QTest::newRow("second-family push") << QStringLiteral("\\bRX27APNSAction\\b") << pushLayer
                                            << QStringLiteral("observe(\"RX27APNSAction\");");
        QTest::newRow("second-family delete") << QStringLiteral("\\bRX27Delete\\b") << pushLayer
                                              << QStringLiteral("if (kind == \"RX27Delete\")");
        QTest::newRow("link dropped") << QStringLiteral("\\bQZ_SocketDisconnect\\b") << sessionNotices
                                      << QStringLiteral("observe(QStringLiteral(\"QZ_SocketDisconnect\"));");
        QTest::newRow("link dropped reason") << QStringLiteral("\\bNSLocalizedDescription\\b") << sessionNotices
                                             << QStringLiteral("info.value(\"NSLocalizedDescription\")");
        QTest::newRow("logout done") << QStringLiteral("\\bQZ_SocketLogout\\b") << sessionNotices
                                     << QStringLiteral("observe(\"QZ_SocketLogout\");");
        QTest::newRow("complete the profile") << QStringLiteral("\\bQZ_ScanQRCodeAddDevice_Notification\\b") << sessionNotices
                                              << QStringLiteral("post(\"QZ_ScanQRCodeAddDevice_Notification\", {}, 10001);");
        QTest::newRow("account identified") << QStringLiteral("\\bUserLoginInfo\\b")
                                            << QStringLiteral("src/QZLib/session/QZ_SocketSession.cpp")
                                            << QStringLiteral("post(\"UserLoginInfo\");");
        QTest::newRow("host hooks") << QStringLiteral("\\bqznoti_") << QStringLiteral("src/QZLib/shell/QZ_SorvikCustom.cpp")
                                    << QStringLiteral("observe(\"qznoti_updateWearLoc\");");
    }
    void noticeWordsStayWhereTheirRecordIsMade()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, home);
        QFETCH(QString, planted);
        const QRegularExpression word(pattern);
        const SourceFile fixture{QStringLiteral(QZ_SOURCE_DIR "/src/feature/ui/PlantedScreen.cpp"),
                                 {QStringLiteral("#include \"PlantedScreen.h\""), planted}};
        QCOMPARE(literalsOutsideHome({fixture}, word, home), QStringList{where(fixture, 1)});
        const QStringList faults = literalsOutsideHome(applicationSources(), word, home);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A record key of the device server and the status word of its replies have one home, the
    // shared keys; a file of its own defining one again is refused. Fixture trees show what is
    // found (the forms used before) and what is not (uses of the shared constant, other texts).
    void socketKeysAreDefinedOnlyInTheirHeader_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QStringList>("faults");
        const QString fixtures = QStringLiteral(QZ_TEST_FIXTURES "/socketkeys/");
        QTest::newRow("second definitions") << fixtures + QStringLiteral("second")
                                            << QStringList{QStringLiteral("tests/fixtures/socketkeys/second/PlantedPicker.cpp:6"),
                                                           QStringLiteral("tests/fixtures/socketkeys/second/PlantedPicker.cpp:7"),
                                                           QStringLiteral("tests/fixtures/socketkeys/second/PlantedPicker.cpp:8"),
                                                           QStringLiteral("tests/fixtures/socketkeys/second/PlantedPicker.cpp:9"),
                                                           QStringLiteral("tests/fixtures/socketkeys/second/PlantedReply.h:8"),
                                                           QStringLiteral("tests/fixtures/socketkeys/second/PlantedReply.h:9")};
        QTest::newRow("shared constants used") << fixtures + QStringLiteral("shared") << QStringList{};
        QTest::newRow("the application") << QStringLiteral(QZ_SOURCE_DIR "/src") << QStringList{};
    }
    void socketKeysAreDefinedOnlyInTheirHeader()
    {
        QFETCH(QString, root);
        QFETCH(QStringList, faults);
        QVERIFY(socketKeys().contains(QStringLiteral("kImei")));
        QStringList found = secondKeyDefinitions(root);
        found.sort();
        QCOMPARE(found, faults);
    }

private:
    static QStringList literalsOutsideHome(const QList<SourceFile> &files, const QRegularExpression &word, const QString &home)
    {
        static const QRegularExpression literal(QStringLiteral("\"(\\\\.|[^\"\\\\])*\""));
        const QString homePrefix = QStringLiteral(QZ_SOURCE_DIR "/") + home;
        QStringList faults;
        for (const SourceFile &file : files) {
            if (file.path.startsWith(homePrefix))
                continue;
            for (qsizetype n = 0; n < file.lines.size(); ++n)
                for (const auto &match : literal.globalMatch(file.lines.at(n)))
                    if (word.match(match.captured()).hasMatch())
                        faults << where(file, n);
        }
        return faults;
    }
};

QZ_TEST_REGISTER(TstReplyWords)
#include "tst_replywords.moc"
