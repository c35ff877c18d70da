#include "CommonFunction.h"

#include "DeviceUuidStore.h"
#include "QZ_BaseViewController.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_GlobalData.h"
#include "QZ_HttpEngine.h"
#include "QZ_KeyWindow.h"
#include "QZ_Notifier.h"
#include "QZ_Preferences.h"
#include "QZ_RsaEncryption.h"
#include "QZ_SharedInstance.h"
#include "QZ_TripleDES.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QUuid>
#include <QWidget>

namespace {
using Instance = QZ_SharedInstance<CommonFunction>;

QLocale formatterLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QString cacheSubfolder(const QString &name)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString path = base + QLatin1Char('/') + name;
    const QFileInfo existing(path);
    if (!existing.isDir())
        QDir().mkpath(path);
    return path;
}
} // namespace

CommonFunction *CommonFunction::shareManager()
{
    return Instance::get([] { return new CommonFunction; });
}

void CommonFunction::destroyShareManager()
{
    Instance::destroy();
}

// ---- dates ----

void CommonFunction::useZoneAndFormat(const QTimeZone &zone, const QString &format)
{
    if (zone.isValid())
        mZone = zone;
    if (!format.isEmpty())
        mFormat = format;
}

QDateTime CommonFunction::strToDateByFormatByTimeZone(const QString &text, const QString &format, const QTimeZone &zone)
{
    if (text.isEmpty())
        return {};
    useZoneAndFormat(zone, format);
    const QDateTime read = formatterLocale().toDateTime(text, mFormat);
    if (!read.isValid())
        return {};
    return QDateTime(read.date(), read.time(), mZone);
}

QString CommonFunction::dateToStrByFormatByTimeZone(const QDateTime &date, const QString &format, const QTimeZone &zone)
{
    if (!date.isValid())
        return {};
    useZoneAndFormat(zone, format);
    return formatterLocale().toString(date.toTimeZone(mZone), mFormat);
}

QDateTime CommonFunction::timezoneConversion(const QDateTime &date)
{
    return date.addSecs(QTimeZone::systemTimeZone().offsetFromUtc(date));
}

// ---- colours ----

QColor CommonFunction::colorWithHexStringAlpha(const QString &text, double alpha)
{
    QString hex = text.trimmed().toUpper();
    if (hex.size() <= 5)
        return QColor(Qt::transparent);
    if (hex.startsWith(QLatin1String("0X")))
        hex.remove(0, 2);
    if (hex.startsWith(QLatin1Char('#')))
        hex.remove(0, 1);
    if (hex.size() != 6)
        return QColor(Qt::transparent);
    const auto channel = [&hex](int at) {
        bool ok = false;
        const int value = hex.mid(at, 2).toInt(&ok, 16);
        return ok ? float(value) / 255.0f : 0.0f;
    };
    QColor color;
    color.setRgbF(channel(0), channel(2), channel(4), float(alpha));
    return color;
}

QImage CommonFunction::createImageWithColor(const QColor &color)
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// ---- servers ----

QList<QVariantMap> CommonFunction::getServerList() const
{
    return mValidServerUrls + mDefaultserverUrls;
}

void CommonFunction::addValidServerAddresssUrl(const QVariantMap &entry)
{
    const QString name = entry.value(QStringLiteral("serverName")).toString();
    const auto builtIn = std::find_if(mDefaultserverUrls.begin(), mDefaultserverUrls.end(), [&name](const QVariantMap &server) {
        return server.value(QStringLiteral("serverName")).toString() == name;
    });
    if (builtIn != mDefaultserverUrls.end())
        mDefaultserverUrls.erase(builtIn);
    if (mValidServerUrls.isEmpty()) {
        QZ_Preferences::standard().setValue(QString::fromLatin1(kServerSelectedKey), name);
        mUsrSelectedserverUrl = entry.value(QStringLiteral("serverUrl")).toString();
    }
    mValidServerUrls.append(entry);
}

// ---- identifiers and digests ----

QString CommonFunction::gen_uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void CommonFunction::getDeviceUUID(std::function<void(const QString &uuid)> onAnswer)
{
    DeviceUuidStore::deviceUuid(QString::fromLatin1(kDeviceUuidService), std::move(onAnswer));
}

QString CommonFunction::strToMD5(const QString &text)
{
    return text.isNull() ? QString() : QZ_HttpEngine::QZ_MD5(text);
}

// ---- ciphers ----

QByteArray CommonFunction::DESEncryptWithKey(const QByteArray &plain, const QString &key)
{
    return QZ_TripleDES::encrypt(plain, key);
}

QByteArray CommonFunction::DESDecryptWithKey(const QByteArray &cipher, const QString &key)
{
    return QZ_TripleDES::decrypt(cipher, key);
}

QByteArray CommonFunction::getPublicKey()
{
    // Made once from the deployment's certificate and kept; without a certificate the cipher
    // library is not even loaded.
    static QByteArray key;
    if (key.isEmpty())
        key = QZ_RsaEncryption::publicKeyOfCertificate(
            QByteArray::fromBase64(QZ_DeploymentConfig::shared().rsaCertificate().toLatin1()));
    return key;
}

QByteArray CommonFunction::rsaEncryptString(const QString &text)
{
    const QByteArray key = getPublicKey();
    return key.isEmpty() ? QByteArray() : QZ_RsaEncryption::encrypt(key, text.toUtf8());
}

// ---- preferences and folders ----

void CommonFunction::setUserDefaultsSpaceForValueForKey(const QVariant &value, const QString &key)
{
    QZ_Preferences::standard().setValue(key, value);
}

QVariant CommonFunction::getUserDefaultsSpaceforKey(const QString &key)
{
    return QZ_Preferences::standard().value(key);
}

QString CommonFunction::getFileDownLoadPath()
{
    return cacheSubfolder(QStringLiteral("DownloadFiles"));
}

QString CommonFunction::getImageCachePath()
{
    return cacheSubfolder(QStringLiteral("ImageCache"));
}

// ---- the application ----

QZ_BaseViewController *CommonFunction::getCurrentVC()
{
    QWidget *window = QZ_KeyWindow::window();
    if (!window)
        return nullptr;
    // The screen under the window's centre is the one on top: pushed and presented screens cover
    // those below them.
    for (QWidget *at = window->childAt(window->rect().center()); at; at = at->parentWidget())
        if (auto *screen = qobject_cast<QZ_BaseViewController *>(at))
            return screen;
    return nullptr;
}

bool CommonFunction::ApplicationState()
{
    return QZ_GlobalData::shareQZData()->ApplicationState();
}

bool CommonFunction::presentLocalNotificationNowGroupId(const QString &text, int groupId)
{
    QZ_LocalNotification notification;
    notification.body = text;
    notification.userInfo = {{QStringLiteral("applicationID"), kLocalNotificationApplicationId},
                             {QStringLiteral("notificationGroupID"), groupId}};
    QZ_Notifier::instance().postLocalNotification(notification);
    return true;
}
