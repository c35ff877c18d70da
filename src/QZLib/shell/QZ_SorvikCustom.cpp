/*
 * Connects the core and a host application in both directions. Outward, wearer lists and positions
 * are cut down to a few fields and posted as notifications under the content key. Inward, a watch
 * can be phoned by its IMEI or sent a voice file. The voice file is checked, copied under a new
 * name into the voice folder and then handed to the voice manager by name, so the copy has to be
 * written before the send.
 */
#include "QZ_SorvikCustom.h"

#include "QZ_Clock.h"
#include "QZ_GlobalData.h"
#include "QZ_KeptFile.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Paths.h"
#include "QZ_SocketKeys.h"
#include "QZ_TelAddress.h"
#include "QZ_UrlOpener.h"
#include "QZ_VoiceMessages.h"

#include <QFile>
#include <QFileInfo>

void QZ_SorvikCustom::QZZQ_HandleQWear(const QVariantList &wearers)
{
    QVariantList imeis;
    // Wearers without an IMEI are skipped, but the notification is posted even when the list ends
    // up empty.
    for (const QVariant &wearer : wearers) {
        const QVariant imei = wearer.toMap().value(QZ_SocketKeys::kImei);
        if (imei.isValid() && !imei.isNull())
            imeis.append(imei);
    }
    QZ_NotificationCenter::defaultCenter()->postNotification(QStringLiteral("qznoti_postImeis"),
                                                             {{QZ_SocketKeys::kContent, imeis}});
}

void QZ_SorvikCustom::QZZQ_HandleTLD(const QVariantMap &latest)
{
    if (latest.isEmpty())
        return;
    const QVariant imei = latest.value(QZ_SocketKeys::kImei);
    const QVariantMap loc = latest.value(QZ_SocketKeys::kLoc).toMap();
    const QVariant lat = loc.value(QStringLiteral("lat"));
    const QVariant lon = loc.value(QStringLiteral("lon"));
    if (!imei.isValid() || imei.isNull())
        return;
    // A missing coordinate converts to 0, so a report without a position is dropped here, as is
    // the exact point 0, 0. A single zero is accepted: lat 0 with lon 10 goes out. The floats
    // serve this test only; the content carries the values as received.
    if (lat.toFloat() == 0.0f && lon.toFloat() == 0.0f)
        return;
    QVariantMap content{{QZ_SocketKeys::kImei, imei}, {QStringLiteral("lat"), lat}, {QStringLiteral("lon"), lon}};
    // The address is optional, and a position without one gives content without the key.
    if (loc.contains(QZ_SocketKeys::kAddress))
        content.insert(QZ_SocketKeys::kAddress, loc.value(QZ_SocketKeys::kAddress));
    QZ_NotificationCenter::defaultCenter()->postNotification(QStringLiteral("qznoti_updateWearLoc"),
                                                             {{QZ_SocketKeys::kContent, content}});
}

void QZ_SorvikCustom::callWearPhone(const QString &imei)
{
    const QVariantList devices = QZ_GlobalData::shareQZData()->getTotalDeviceArray();
    QString mobile;
    for (const QVariant &device : devices) {
        const QVariantMap record = device.toMap();
        // The first record with this IMEI decides, even if its mobile is empty. An IMEI that is
        // not in the cache leaves mobile empty as well.
        if (record.value(QZ_SocketKeys::kImei).toString() == imei) {
            mobile = record.value(QStringLiteral("mobile")).toString();
            break;
        }
    }
    const QUrl tel = QZ_TelAddress::fromPhoneNumber(mobile);
    if (tel.isValid())
        QZ_UrlOpener::openURL(tel);
    else
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("未设置手表的电话号码,无法拨打电话!"));
}

QString QZ_SorvikCustom::voiceFolder()
{
    return QZ_Paths::documentsSubfolder(QStringLiteral("qzVoice"));
}

void QZ_SorvikCustom::sendChatVoiceWithVoiceFilePathWithVoiceLength(const QString &imei, const QString &path,
                                                                   int seconds)
{
    QString extension;
    // Only endings wholly in lower or upper case match, so "a.Wav" is refused. The copy gets the
    // lower-case form, which the later comparison with ".amr" relies on.
    if (path.endsWith(QLatin1String(".wav")) || path.endsWith(QLatin1String(".WAV")))
        extension = QStringLiteral(".wav");
    else if (path.endsWith(QLatin1String(".amr")) || path.endsWith(QLatin1String(".AMR")))
        extension = QStringLiteral(".amr");
    if (extension.isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("语音文件格式不正确"));
        return;
    }
    const QFileInfo source(path);
    if (!source.exists()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("语音文件不存在"));
        return;
    }
    QFile input(path);
    // The size is tested first, so an empty file is refused without being opened; a file that
    // cannot be opened gets the same message.
    if (source.size() == 0 || !input.open(QIODevice::ReadOnly)) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("语音文件不完整"));
        return;
    }
    const QByteArray bytes = input.readAll();
    const QString stamp = QZ_Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    // Only the last suffix is dropped from the base name: "a.b.WAV" becomes "zqa.b_", then the
    // stamp, then ".wav".
    const QString name = QStringLiteral("zq%1_%2%3").arg(source.completeBaseName(), stamp, extension);
    // A failed copy ends the send with a log line only; unlike after the checks above, no alert is
    // shown.
    if (!QZ_KeptFile::write(voiceFolder() + QLatin1Char('/') + name, bytes)) {
        qWarning("voice file not copied into the voice folder: %s", qPrintable(name));
        return;
    }
    QZ_VoiceMessages *voice = QZ_VoiceMessages::installed();
    // Without a manager the copy already written stays in the voice folder.
    if (!voice) {
        qWarning("no voice manager installed; %s not sent", qPrintable(name));
        return;
    }
    // An amr copy is converted first and the name amrToWav returns is sent; a wav copy goes out
    // under its own name.
    const QString wavName = extension == QLatin1String(".amr") ? voice->amrToWav(name) : name;
    // The stamp passed here is the one in the file name, so the message and its file carry the
    // same time.
    voice->sendVoiceTo(imei, wavName, stamp, seconds);
}
