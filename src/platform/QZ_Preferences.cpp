#include "QZ_Preferences.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace {
QString &overridePath()
{
    static QString path;
    return path;
}

// QSettings treats "/" and "\" as group separators; our keys are flat names, so escape them.
QString flatKey(const QString &key)
{
    QString k = key;
    k.replace(QLatin1Char('%'), QLatin1String("%25"));
    k.replace(QLatin1Char('/'), QLatin1String("%2F"));
    k.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return k;
}
} // namespace

QZ_Preferences::QZ_Preferences()
{
    if (overridePath().isEmpty())
        mSettings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                QStringLiteral("QZWatch"), QStringLiteral("preferences"));
    else
        mSettings = std::make_unique<QSettings>(overridePath(), QSettings::IniFormat);
}

QZ_Preferences &QZ_Preferences::standard()
{
    static QZ_Preferences *instance = new QZ_Preferences;
    return *instance;
}

void QZ_Preferences::useFile(const QString &path)
{
    overridePath() = path;
    QZ_Preferences &prefs = standard();
    prefs.mSettings->sync();
    prefs.mSettings.reset();
    prefs = QZ_Preferences();
}

std::unique_ptr<QZ_Preferences> QZ_Preferences::openForWorkerThread()
{
    return std::unique_ptr<QZ_Preferences>(new QZ_Preferences);
}

QVariant QZ_Preferences::value(const QString &key, const QVariant &fallback) const
{
    return mSettings->value(flatKey(key), fallback);
}

bool QZ_Preferences::contains(const QString &key) const
{
    return mSettings->contains(flatKey(key));
}

QString QZ_Preferences::stringValue(const QString &key) const
{
    return value(key).toString();
}

bool QZ_Preferences::boolValue(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().toLower();
        return s == QLatin1String("true") || s == QLatin1String("yes") || s.toInt() != 0;
    }
    return v.toBool();
}

int QZ_Preferences::intValue(const QString &key) const
{
    return value(key).toInt();
}

QVariantMap QZ_Preferences::mapValue(const QString &key) const
{
    return value(key).toMap();
}

void QZ_Preferences::setValue(const QString &key, const QVariant &value)
{
    mSettings->setValue(flatKey(key), value);
    mSettings->sync();
}

void QZ_Preferences::remove(const QString &key)
{
    mSettings->remove(flatKey(key));
    mSettings->sync();
}

void QZ_Preferences::clear()
{
    mSettings->clear();
    mSettings->sync();
}
