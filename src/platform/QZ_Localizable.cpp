/*
 * Looks texts up through QCoreApplication::translate under one context, with the Chinese text as
 * key. Chinese therefore needs no table: with the translator removed, a lookup returns its key.
 * useLanguage switches by installing or removing the one shared translator, which text then
 * consults through Qt.
 */
#include "QZ_Localizable.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {
constexpr const char *kContext = "QZ_Localizable";

QTranslator &translator()
{
    static QTranslator t;
    return t;
}

QString &language()
{
    static QString lang = QStringLiteral("zh");
    return lang;
}
} // namespace

QString QZ_Localizable::text(const char *chineseKey)
{
    return QCoreApplication::translate(kContext, chineseKey);
}

QString QZ_Localizable::text(const QString &chineseKey)
{
    // The temporary UTF-8 bytes live until translate returns, so the pointer stays valid for the
    // call.
    return QCoreApplication::translate(kContext, chineseKey.toUtf8().constData());
}

QString QZ_Localizable::text(const char *chineseKey, const char *use)
{
    return QCoreApplication::translate(kContext, chineseKey, use);
}

bool QZ_Localizable::useLanguage(const QString &lang)
{
    QCoreApplication::removeTranslator(&translator());
    if (lang != QLatin1String("en")) {
        language() = QStringLiteral("zh");
        return true;
    }
    if (!translator().load(QStringLiteral(":/i18n/QZ_Localizable_en.qm")))
        return false;
    QCoreApplication::installTranslator(&translator());
    language() = lang;
    return true;
}

bool QZ_Localizable::useSystemLanguage(const QStringList &uiLanguages)
{
    // Only the first entry counts: "zh-Hans-CN" selects Chinese, while "fr-FR" followed by "zh-CN"
    // selects English.
    const bool chinese = uiLanguages.isEmpty() || uiLanguages.first().startsWith(QLatin1String("zh"));
    return useLanguage(chinese ? QStringLiteral("zh") : QStringLiteral("en"));
}

QString QZ_Localizable::currentLanguage()
{
    return language();
}
