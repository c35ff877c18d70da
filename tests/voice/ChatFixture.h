/*
 * Sets up the shared state that chat tests work on and reads the result back. The constructor has
 * to run first, because message() and open() look their watch up in the device list it saves.
 * Messages that should be there when the screen opens are stored before open(), and ids() reads
 * the screen's table, so it needs open() before it.
 */
#pragma once

#include "QZTestWorld.h"
#include "QZ_ChatMessageTable.h"
#include "QZ_ChatPhotoSender.h"
#include "QZ_ChatVoicePlayback.h"
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_LuvetraVoiceMode.h"
#include "QZ_NavigationController.h"
#include "QZ_RecordingIndicator.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_VoiceViewController.h"

#include <QFile>
#include <QPointer>
#include <QWidget>
#include <memory>

// Two chatting watches of a logged-in guardian (the first selected), stored messages written
// straight into the voice table, files in the chat folders, and the chat screen of a watch in a
// navigation controller over a key window of its own.
class ChatFixture {
public:
    static inline const QString kImei = QStringLiteral("860000000000011");
    static inline const QString kOtherImei = QStringLiteral("860000000000022");

    std::unique_ptr<QWidget> window;
    // Guarded pointers: they turn null when the screen is deleted, whoever deletes it.
    QPointer<QZ_NavigationController> navigation;
    QPointer<QZ_VoiceViewController> chat;

    ChatFixture()
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMLoginUidStr(QStringLiteral("10001"));
        data->saveNewDeviceArray({watch(kImei, 7001, QStringLiteral("小明")), watch(kOtherImei, 7002, QStringLiteral("小红"))});
        // The selection looks the watch up in the list saved just before, so this order matters.
        data->setMCurDeviceInfo(data->getOneDeviceInfoByImei(kImei));
        window = std::make_unique<QWidget>();
        window->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(window.get());
        window->show();
    }
    ~ChatFixture()
    {
        // Goes before the window it was presented in; if open() was never called the pointer is
        // null and delete does nothing.
        delete navigation.data();
        // Members are destroyed after this body, so the registration ends while the window still
        // exists.
        QZ_KeyWindow::setWindow(nullptr);
    }

    static QVariantMap watch(const QString &imei, int wearId, const QString &name)
    {
        return {{"imei", imei}, {"wearID", wearId}, {"wearName", name}, {"productId", "vq71"}, {"sVer", "SV10"}};
    }
    static QVariantMap device(const QString &imei) { return QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(imei); }

    static QZ_LuvetraVoiceMode message(const QString &id, const QString &type, const QString &time, bool received,
                                       const QString &imei = kImei)
    {
        QZ_LuvetraVoiceMode voice;
        voice.mUserId = QStringLiteral("10001");
        voice.mImei = imei;
        // Taken from the saved device: "7001" for kImei.
        voice.mWearId = device(imei).value("wearID").toString();
        voice.mVoiceId = id;
        voice.mSourceType = type;
        voice.mVoiceTime = time;
        voice.mIsRecieved = received;
        // A message starts out finished in its direction; tests of other states overwrite this.
        voice.mVoiceState = received ? QZ_LuvetraVoiceMode::State::Received : QZ_LuvetraVoiceMode::State::Sent;
        voice.mSource = QStringLiteral("T");
        return voice;
    }
    // QVERIFY returns from this helper only: a failed insert fails the test, but the calling
    // function runs on.
    static void store(const QZ_LuvetraVoiceMode &voice) { QVERIFY(QZ_FMDBEngine::shareQZFMDBEngine()->insertLuvetraVoiceTable(voice)); }
    static void writeFile(const QString &path, const QByteArray &bytes = "x")
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QZ_VoiceViewController *open(const QString &imei = kImei)
    {
        chat = new QZ_VoiceViewController;
        chat->setMDeviceDic(device(imei));
        navigation = new QZ_NavigationController(chat);
        navigation->presentIn(window.get());
        return chat;
    }
    QStringList ids() const
    {
        QStringList out;
        for (const QZ_LuvetraVoiceMode &voice : chat->tableView()->messages())
            out << voice.mVoiceId;
        return out;
    }
};
