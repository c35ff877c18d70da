/*
 * Drives the chat's bottom bar through its own widgets without a server and checks what ends up in
 * flight, on disk and in the notifier. Before each test, init() builds a new ChatFixture on a
 * pinned clock and installs a link that reports itself closed, so a composed message stays in the
 * voice manager's list, where outgoing() reads it. Tests that need a certain model or emoticon
 * folder set it up before world->open(), since the bar is built from both. Messages are then told
 * apart by mSourceType, and the two path fields carry file names or a JSON record depending on
 * that type. cleanup() takes back the process-wide sink and clock.
 */
#include "ChatFixture.h"
#include "QZTest.h"
#include "QZ_ChatBottomBar.h"
#include "QZ_Clock.h"
#include "QZ_FixturePhotoSource.h"
#include "QZ_HoldToTalk.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"
#include "QZ_Timing.h"

#include <QDir>
#include <QFocusEvent>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
QZ_GlobalData *globalData()
{
    return QZ_GlobalData::shareQZData();
}

// Returns bare names without the folder, so they compare directly with the names kept in a
// message. QDir::Files leaves out subfolders and the dot entries, so an empty result means no file
// was left behind.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files);
}

// The messages the phone has in flight, of every watch.
QList<QZ_LuvetraVoiceMode> outgoing()
{
    return QZ_VoiceManagerment::shareInstance()->voiceInfoArray();
}

// Writes a pair of files per name: "smile.png" gives smile.png and smile.gif. An empty list writes
// nothing, which is how a test gets a chat without an emoticon pack.
void writeEmoticons(const QStringList &names)
{
    // The picture's content is irrelevant to the tests; it has to be a real image only so that it
    // can be saved and loaded as a PNG.
    QImage picture(20, 20, QImage::Format_ARGB32);
    picture.fill(Qt::yellow);
    for (const QString &name : names) {
        // A failed save marks the running test as failed but returns from this helper alone, so
        // the caller still goes on to its next line. The folder path is joined to the name as it
        // is and therefore has to end in a separator.
        QVERIFY(picture.save(globalData()->getChatEmoPath() + name));
        // The animation the watch is sent.
        ChatFixture::writeFile(globalData()->getChatEmoPath() + QString(name).replace(".png", ".gif"), "GIF89a");
    }
}
} // namespace

// The chat's bottom bar without a server: hold to talk on the fixture recorder and the test
// clock, the gates of the bar, the text rules, emoticons, the photo and the position.
class TstChatComposing : public QObject {
    Q_OBJECT
    std::unique_ptr<ChatFixture> world;
    // Filled by the sink that init() installs and emptied there too, so a test sees just the
    // payloads sent since its own start.
    QStringList sentPayloads;

    // Changes the model of one watch by rewriting the stored device list. It has to run before
    // world->open(), because the bar's controls are chosen from the model. An imei that is not in
    // the list leaves every entry as it was.
    void useModel(const QString &imei, const QString &productId)
    {
        QVariantList devices = globalData()->getTotalDeviceArray();
        for (QVariant &entry : devices) {
            // toMap() hands out a copy, so the changed map has to be assigned back through the
            // entry reference; without that assignment the list would be saved unchanged.
            QVariantMap device = entry.toMap();
            if (device.value("imei") == imei)
                device.insert("productId", productId);
            entry = device;
        }
        globalData()->saveNewDeviceArray(devices);
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so rows share no
    // messages, files or payloads through the fixture.
    void init()
    {
        QZTestWorld::reset();
        // The recorder measures on the clock; pinned, it moves only with virtual time.
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
        world = std::make_unique<ChatFixture>();
        // The first callback answers false, so the link counts as closed, and the other two drop
        // what they are given. Nothing can confirm a message here, which keeps it in outgoing()
        // for the checks.
        QZ_VoiceManagerment::shareInstance()->setLink({[] { return false; }, [](const QString &) {}, [](const QByteArray &) {}});
        sentPayloads.clear();
        // The sink captures this and outlives the single test, which is why cleanup() replaces it
        // with an empty one.
        QZ_SocketPackageSender::setSink([this](const QString &payload) {
            sentPayloads << payload;
            return true;
        });
    }
    void cleanup()
    {
        // The fixture goes first, so that whatever its destruction sets off still meets the pinned
        // clock and the sink of this test.
        world.reset();
        QZ_SocketPackageSender::setSink({});
        QZ_Clock::reset();
    }

    // The rows sit on the borders of the length rule. A started second counts as a whole one, so
    // 4200 ms is sent as 5 s and 1000 ms as 1 s, while 900 ms is refused with an alert.
    void holdToTalk_data()
    {
        QTest::addColumn<int>("heldMsecs");
        QTest::addColumn<bool>("releasedInside");
        QTest::addColumn<int>("sentSeconds"); // 0: nothing sent
        QTest::addColumn<QString>("alert");
        QTest::newRow("0.9 s is too short") << 900 << true << 0 << "语音最短时长一秒";
        QTest::newRow("1.0 s sends one second") << 1000 << true << 1 << "";
        QTest::newRow("4.2 s sends five") << 4200 << true << 5 << "";
        // The button is held for 15 s of virtual time but the message is 12 s long: the recording
        // ended before the release, and that later release must not send a second message.
        QTest::newRow("held past 11 s stops by itself") << 15000 << true << 12 << "";
        // Three seconds would be long enough to send, so it is the place of the release alone that
        // cancels here, and it does so without an alert.
        QTest::newRow("released outside cancels") << 3000 << false << 0 << "";
    }
    // Presses the record button, lets virtual time pass and releases it, then compares the
    // conversions, the alerts, the message in flight and the voice folder with the row.
    void holdToTalk()
    {
        QFETCH(int, heldMsecs);
        QFETCH(bool, releasedInside);
        QFETCH(int, sentSeconds);
        QFETCH(QString, alert);
        // Every conversion to AMR says where it writes, in the chat's trace: one line per
        // recording sent.
        QLoggingCategory::setFilterRules(QStringLiteral("qz.chat.debug=true"));
        // A failing QVERIFY or QCOMPARE returns from the function at once, so the logging rules
        // are put back by a guard that runs on every way out.
        const auto quiet = qScopeGuard([] { QLoggingCategory::setFilterRules({}); });
        // The message handler is a plain function pointer, so its lambda can capture nothing and
        // reaches the counter only as a static. A static survives from row to row, hence the reset
        // on the next line.
        static int conversions;
        conversions = 0;
        static QtMessageHandler previous;
        // Adds 1 for a trace line that starts with the prefix and 0 for another, then passes the
        // text on to the earlier handler so the log stays complete.
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            conversions += text.startsWith(QStringLiteral("预期存储路径:"));
            previous(type, context, text);
        });
        QZ_VoiceViewController *chat = world->open();
        QPushButton *button = chat->bottomView()->recordButton();
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        QVERIFY(chat->holdToTalk()->isRecording());
        QVERIFY(chat->recordingIndicator()->isVisible());
        // The card hides the conversation under it: no date line reads through it.
        const QImage card = chat->recordingIndicator()->pixmap().toImage();
        // Samples the middle of the card's width, an eighth of the way down. An alpha of 255 is
        // fully opaque, so nothing below can show through at that point.
        QCOMPARE(card.pixelColor(card.width() / 2, card.height() / 8).alpha(), 255);
        // No real time passes. The row held for 15 s relies on the recorder's own stop falling due
        // inside this call, before the release is sent.
        QZ_Timing::advance(heldMsecs);
        // The point is in the button's coordinates: y = -40 lies above its top edge, with x kept
        // in the middle. The release still goes to the button, as a finger that slid off would do.
        const QPoint release = releasedInside ? button->rect().center() : QPoint(button->width() / 2, -40);
        QTest::mouseRelease(button, Qt::LeftButton, {}, release);
        qInstallMessageHandler(previous);
        // A sent recording is converted exactly once, and one that was too short or cancelled is
        // not converted at all: 4200 ms gives 1, 900 ms gives 0.
        QCOMPARE(conversions, sentSeconds == 0 ? 0 : 1);

        QVERIFY(!chat->holdToTalk()->isRecording());
        QVERIFY(chat->recordingIndicator()->isHidden());
        const QStringList alerts = QZTestWorld::notifier().textsOfKind("alert");
        QCOMPARE(alerts, alert.isEmpty() ? QStringList() : QStringList{alert});
        if (sentSeconds == 0) {
            QVERIFY(outgoing().isEmpty());
            // A recording that is not sent must leave no file in the voice folder, whether it was
            // too short or cancelled.
            QVERIFY(filesIn(globalData()->getLuvetraVoicePath()).isEmpty());
            return;
        }
        QCOMPARE(outgoing().size(), 1);
        const QZ_LuvetraVoiceMode voice = outgoing().first();
        QCOMPARE(voice.mSourceType, QStringLiteral("DF"));
        QCOMPARE(voice.mVoiceDuration, qint64(sentSeconds));
        QCOMPARE(voice.mImei, ChatFixture::kImei);
        // mVoiceAmrPath holds the bare file name, which is why it can be looked up in the folder's
        // listing.
        QVERIFY(filesIn(globalData()->getLuvetraVoicePath()).contains(voice.mVoiceAmrPath));
        // The list was rebuilt with the new message.
        QCOMPARE(world->ids().last(), voice.mVoiceId);
    }

    // Starts through startRecordAction() directly, without the button. With no microphone the
    // recording must not begin, and the user gets exactly one alert.
    void noMicrophoneShowsTheRecordingAlert()
    {
        QZTestWorld::recorder().setMicrophone(false);
        QZ_VoiceViewController *chat = world->open();
        chat->startRecordAction();
        QVERIFY(!chat->holdToTalk()->isRecording());
        QCOMPARE(QZTestWorld::notifier().shownOfKind("alert").size(), 1);
        QCOMPARE(QZTestWorld::notifier().shownOfKind("alert").first().title, QStringLiteral("无法录音"));
    }

    // startRecordAction() does one thing per touch: with the emoticon panel open it closes the
    // panel and does not start recording in the same call.
    void aTouchWhileTheEmoticonsAreOpenOnlyClosesThem()
    {
        // The picture has to exist before the chat opens, or the bar has no emoticon button to
        // click.
        writeEmoticons({"smile.png"});
        QZ_VoiceViewController *chat = world->open();
        chat->bottomView()->emoticonButton()->click();
        QVERIFY(chat->bottomView()->isEmoticonPanelOpen());
        chat->startRecordAction();
        QVERIFY(!chat->bottomView()->isEmoticonPanelOpen());
        QVERIFY(!chat->holdToTalk()->isRecording());
    }

    // The two gates are independent. The text controls follow the model, while the emoticon button
    // needs both a model that has emoticons and a picture in the folder: p3708 loses it with an
    // empty folder, vq18w lacks it even with smile.png there.
    void barGates_data()
    {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QStringList>("emoticons");
        QTest::addColumn<bool>("textFunctions");
        QTest::addColumn<bool>("emoticonButton");
        QTest::newRow("p3708 with emoticons") << "p3708" << QStringList{"smile.png"} << true << true;
        QTest::newRow("p3708, empty folder") << "p3708" << QStringList{} << true << false;
        QTest::newRow("vq71 with emoticons") << "vq71" << QStringList{"smile.png"} << false << true;
        QTest::newRow("vq18w has no emoticons") << "vq18w" << QStringList{"smile.png"} << false << false;
    }
    void barGates()
    {
        QFETCH(QString, productId);
        QFETCH(QStringList, emoticons);
        QFETCH(bool, textFunctions);
        QFETCH(bool, emoticonButton);
        useModel(ChatFixture::kImei, productId);
        writeEmoticons(emoticons);
        QZ_VoiceViewController *chat = world->open();
        QZ_ChatBottomBar *bar = chat->bottomView();
        // A control the watch does not support is a null pointer and not a hidden widget, so code
        // using these getters has to check them first.
        QCOMPARE(bar->chatTypeButton() != nullptr, textFunctions);
        QCOMPARE(bar->moreButton() != nullptr, textFunctions);
        QCOMPARE(bar->textField() != nullptr, textFunctions);
        QCOMPARE(bar->emoticonButton() != nullptr, emoticonButton);
        QCOMPARE(bar->height(), QZ_ChatBottomBar::kRowHeight);
        // Without a connection the pack is never asked for.
        QVERIFY(sentPayloads.isEmpty());
    }

    // Going from three to four emoticons adds 75 to the height, from 138 to 213. Eight give 220,
    // just 7 more, because the panel stops growing at its cap.
    void emoticonBarHeights_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        QTest::newRow("3") << 3 << 138;
        QTest::newRow("4") << 4 << 213;
        QTest::newRow("8 capped") << 8 << 220;
    }
    void emoticonBarHeights()
    {
        QFETCH(int, count);
        QFETCH(int, height);
        QCOMPARE(QZ_ChatBottomBar::emoticonBarHeight(count), height);
    }

    void anEmoticonIsSentByItsName()
    {
        writeEmoticons({"smile.png", "wave.png"});
        QZ_VoiceViewController *chat = world->open();
        QZ_ChatBottomBar *bar = chat->bottomView();
        bar->emoticonButton()->click();
        QCOMPARE(bar->height(), QZ_ChatBottomBar::emoticonBarHeight(2));
        // The list and the bar share the chat's height between them, so opening the panel has to
        // shrink the list; otherwise the bar would cover the newest messages.
        QCOMPARE(chat->tableView()->height(), chat->height() - bar->height());
        // The buttons are numbered in the order of this file list, so the index is looked up and
        // not assumed from the order of writing.
        const int index = globalData()->getAllEmoticonImgFileName().indexOf("smile.png");
        bar->emoticonButtonAt(index)->click();
        QCOMPARE(outgoing().size(), 1);
        QCOMPARE(outgoing().first().mSourceType, QStringLiteral("EI"));
        // For an emoticon the two path fields hold file names: the animation for the watch in the
        // AMR field and the still picture in the WAV field.
        QCOMPARE(outgoing().first().mVoiceAmrPath, QStringLiteral("smile.gif"));
        QCOMPARE(outgoing().first().mVoiceWavPath, QStringLiteral("smile.png"));
        QVERIFY(!bar->isEmoticonPanelOpen());
        QCOMPARE(bar->height(), QZ_ChatBottomBar::kRowHeight);
        QCOMPARE(world->ids().last(), outgoing().first().mVoiceId);
    }

    // The picture is written while the chat is already open, so only the reply can bring the
    // button in. A reply with status "1" leaves the bar alone; status "0" rebuilds it.
    void aNewPackRebuildsTheBarKeepingTheText()
    {
        useModel(ChatFixture::kImei, "p3708");
        QZ_VoiceViewController *chat = world->open();
        QVERIFY(!chat->bottomView()->emoticonButton());
        chat->bottomView()->textField()->setText("放学");
        writeEmoticons({"smile.png"});
        QZ_SocketReply::post({{"cmd", "R_GET_ALL_EMOTICON"}, {"para", QVariantMap{{"status", "1"}}}});
        QVERIFY(!chat->bottomView()->emoticonButton());
        QZ_SocketReply::post({{"cmd", "R_GET_ALL_EMOTICON"}, {"para", QVariantMap{{"status", "0"}}}});
        QVERIFY(chat->bottomView()->emoticonButton());
        // The field is fetched again through bottomView(), since a rebuild may replace the
        // widgets, and the half-typed text has to be carried over.
        QCOMPARE(chat->bottomView()->textField()->text(), QStringLiteral("放学"));
    }

    void typingKeepsToTheRules()
    {
        useModel(ChatFixture::kImei, "p3708");
        QZ_VoiceViewController *chat = world->open();
        QZ_ChatBottomBar *bar = chat->bottomView();
        // The type button swaps the two input modes: the text field appears in place of the record
        // button.
        bar->chatTypeButton()->click();
        QVERIFY(bar->textField()->isVisible());
        QVERIFY(bar->recordButton()->isHidden());
        // Types one character past the limit: of 101 keys the first 100 are kept and the last is
        // dropped.
        QTest::keyClicks(bar->textField(), QString(101, QChar('a')));
        QCOMPARE(bar->textField()->text(), QString(100, QChar('a')));
        bar->textField()->clear();
        // "&" separates the fields of the protocol's frames, as in "CMD&8016&...", and the field
        // leaves it out while keeping the characters around it.
        QTest::keyClicks(bar->textField(), "a&b");
        QCOMPARE(bar->textField()->text(), QStringLiteral("ab"));
    }

    // Leaving the field sends the text only if the user meant to leave it. Losing the focus to
    // another window or a pop-up keeps the text for later.
    void textIsSentWhenEditingEnds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("sent");
        QTest::newRow("Send key") << "send" << true;
        QTest::newRow("tap elsewhere on the screen") << "tap" << true;
        QTest::newRow("another window takes the focus") << "window" << false;
        QTest::newRow("a pop-up takes the focus") << "popup" << false;
    }
    void textIsSentWhenEditingEnds()
    {
        QFETCH(QString, how);
        QFETCH(bool, sent);
        useModel(ChatFixture::kImei, "p3708");
        QZ_VoiceViewController *chat = world->open();
        QLineEdit *field = chat->bottomView()->textField();
        chat->bottomView()->chatTypeButton()->click();
        field->setText("放学了吗");
        if (how == "send") {
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            // A tap on the screen takes the focus with the mouse.
            const Qt::FocusReason reason = how == "tap"      ? Qt::MouseFocusReason
                                           : how == "window" ? Qt::ActiveWindowFocusReason
                                                             : Qt::PopupFocusReason;
            // The event is sent by hand because the focus reason is what decides, and a real
            // change of focus would depend on window activation. sendEvent() returns after the
            // field has handled it, so the result can be checked at once.
            QFocusEvent away(QEvent::FocusOut, reason);
            QCoreApplication::sendEvent(field, &away);
        }
        // Text that was not sent must stay in the field unchanged; text that was sent must leave
        // it empty.
        if (!sent) {
            QVERIFY(outgoing().isEmpty());
            QCOMPARE(field->text(), QStringLiteral("放学了吗"));
            return;
        }
        QCOMPARE(outgoing().size(), 1);
        QCOMPARE(outgoing().first().mSourceType, QStringLiteral("TX"));
        // For a text message mVoiceWavPath holds a JSON record instead of a file name, with the
        // typed text under "content".
        QCOMPARE(QJsonDocument::fromJson(outgoing().first().mVoiceWavPath.toUtf8()).object().value("content").toString(),
                 QStringLiteral("放学了吗"));
        QVERIFY(field->text().isEmpty());
    }

    // Follows a photo from the album to the file in the photo folder, whose name the message
    // carries.
    void aPhotoIsSentAsNinetyPointPng()
    {
        useModel(ChatFixture::kImei, "p3708");
        QZ_FixturePhotoSource photos;
        // The picked picture is 4:3, so a square result shows that it was fitted to the photo
        // format and not passed on as picked.
        QImage picked(640, 480, QImage::Format_RGB32);
        picked.fill(Qt::darkGreen);
        photos.setAnswer(QZ_PhotoSource::Origin::Album, {picked, {}});
        QZ_PhotoSource::install(&photos);
        QZ_VoiceViewController *chat = world->open();
        chat->photoSender()->takeOnePicture(1);
        // The source lives on this function's stack, so it is uninstalled before the function can
        // end and leave the installed pointer dangling.
        QZ_PhotoSource::install(nullptr);
        QCOMPARE(photos.requests(), QList<QZ_PhotoSource::Origin>{QZ_PhotoSource::Origin::Album});
        QCOMPARE(outgoing().size(), 1);
        const QZ_LuvetraVoiceMode photo = outgoing().first();
        QCOMPARE(photo.mSourceType, QStringLiteral("DI"));
        QVERIFY(QRegularExpression("^\\d{17}\\.png$").match(photo.mVoiceAmrPath).hasMatch());
        const QImage written(globalData()->getLuvetraPhotoPath() + photo.mVoiceAmrPath);
        // The side is given in points and the file is in device pixels: at a ratio of 1.5, 90
        // points would make 135 pixels.
        const int side = qRound(QZ_ChatPhotoSender::kPhotoSide * chat->devicePixelRatioF());
        QCOMPARE(written.size(), QSize(side, side));
    }

    // A position needs an address and must not be 0, 0. One zero alone is valid: latitude 0 with
    // longitude 114.06 lies on the equator.
    void positionsNeedAnAddressAndCoordinates_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<bool>("sent");
        QTest::newRow("a place") << "深圳市福田区" << 22.54 << 114.06 << true;
        QTest::newRow("no address") << "" << 22.54 << 114.06 << false;
        QTest::newRow("0, 0") << "深圳市福田区" << 0.0 << 0.0 << false;
        QTest::newRow("latitude 0 alone is a place") << "赤道" << 0.0 << 114.06 << true;
    }
    void positionsNeedAnAddressAndCoordinates()
    {
        QFETCH(QString, address);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(bool, sent);
        useModel(ChatFixture::kImei, "p3708");
        QVariantMap request;
        // Stands in for the map screen: it keeps the arguments it was opened with and shows an
        // empty screen. It must be registered before the location button is clicked.
        QZ_ScreenFactoryTable::shared().registerNamedScreen("QZ_ArrivalMarkLocationViewController", [&request](const QVariantMap &args) {
            request = args;
            return new QZ_BaseViewController;
        });
        QZ_VoiceViewController *chat = world->open();
        chat->bottomView()->moreButton()->click();
        QVERIFY(chat->bottomView()->isFunctionPanelShown());
        chat->bottomView()->locationButton()->click();
        QVERIFY(!chat->bottomView()->isFunctionPanelShown());
        QCOMPARE(request.value("state").toInt(), QZ_VoiceViewController::kPickPositionState);
        // The picker answers through the delegate it was given.
        QZ_ArrivalMarkLocationDelegate *delegate = QZ_ArrivalMarkLocationDelegate::from(request);
        // The chat also inherits the delegate interface, whose address may differ from the
        // object's own; the cast makes both sides the same pointer type.
        QCOMPARE(delegate, static_cast<QZ_ArrivalMarkLocationDelegate *>(chat));
        delegate->arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView(address, lat, lon, nullptr);
        const auto alerts = QZTestWorld::notifier().shownOfKind("alert");
        if (!sent) {
            QVERIFY(outgoing().isEmpty());
            QCOMPARE(alerts.size(), 1);
            QCOMPARE(alerts.first().text, QStringLiteral("请选择正确的位置"));
            return;
        }
        QVERIFY(alerts.isEmpty());
        QCOMPARE(outgoing().size(), 1);
        // The position travels as a JSON record in mVoiceWavPath, and the coordinates have to come
        // back out of it unrounded.
        const QJsonObject record = QJsonDocument::fromJson(outgoing().first().mVoiceWavPath.toUtf8()).object();
        QCOMPARE(record.value("address").toString(), address);
        QCOMPARE(record.value("lat").toDouble(), lat);
        QCOMPARE(record.value("lon").toDouble(), lon);
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the generated .moc has to be included
// at its end for the file to link.
QZ_TEST_REGISTER(TstChatComposing)
#include "tst_chatcomposing.moc"
