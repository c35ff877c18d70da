/*
 * Reads what the application tells about itself and its machine from QSysInfo, QLocale, the
 * application object and the preferences. deviceIdentifier is the one method that also writes: the
 * first call stores the identifier that later calls return.
 */
#include "QZ_DeviceInfo.h"

#include "QZ_Preferences.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSysInfo>
#include <QUuid>

QString QZ_DeviceInfo::deviceIdentifier()
{
    static const QString key = QStringLiteral("qz_deviceIdentifier");
    QString id = QZ_Preferences::standard().stringValue(key);
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        QZ_Preferences::standard().setValue(key, id);
    }
    return id;
}

QString QZ_DeviceInfo::systemName()
{
    return QSysInfo::productType();
}

QString QZ_DeviceInfo::systemVersion()
{
    return QSysInfo::productVersion();
}

QString QZ_DeviceInfo::phoneModel()
{
    return QSysInfo::currentCpuArchitecture();
}

QString QZ_DeviceInfo::appBundleVersion()
{
    // qApp is null until the application object exists; that case and an unset property both fall
    // back to the short version.
    const QString v = qApp ? qApp->property("bundleVersion").toString() : QString();
    return v.isEmpty() ? appShortVersion() : v;
}

QString QZ_DeviceInfo::appShortVersion()
{
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QStringLiteral("4.0.0") : v;
}

QString QZ_DeviceInfo::preferredLanguage()
{
    const QStringList stored = QZ_Preferences::standard().value(QStringLiteral("AppleLanguages")).toStringList();
    if (!stored.isEmpty())
        return stored.first();
    // value(0) gives an empty string for an empty list, where first() would need an element.
    return QLocale::system().uiLanguages().value(0);
}
