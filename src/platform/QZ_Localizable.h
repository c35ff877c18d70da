#pragma once

#include <QString>
#include <QStringList>

// The strings table "QZ_Localizable": the Chinese text is the key, an English table translates it.
class QZ_Localizable {
public:
    // The localised text for a Chinese key; the key itself when the table has no entry.
    static QString text(const char *chineseKey);
    static QString text(const QString &chineseKey);
    // Where one Chinese text says two things another language words apart (a list's title and a
    // name field's caption), the English table tells them apart by the use named here.
    static QString text(const char *chineseKey, const char *use);

    // Installs the English table ("en") or returns to the Chinese source texts (anything else).
    static bool useLanguage(const QString &language);
    // The Chinese texts when the first preferred language is Chinese, else the English table.
    static bool useSystemLanguage(const QStringList &uiLanguages);
    static QString currentLanguage();
};
