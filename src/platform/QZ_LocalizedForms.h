#pragma once

#include <QString>
#include <QStringList>

// The forms a text of the strings table takes in the current language beyond one text for one
// key: the plural a count takes, the separator of a list and the colon after a label.
class QZ_LocalizedForms {
public:
    // "%n" in the key is the count, in the plural form the count takes in the current language
    // ("点亮了%n颗星" → "earned 1 star", "earned 3 stars").
    static QString counted(const char *chineseKey, int count);
    // Items joined as the current language lists them ("周一、周三" → "Mon, Wed").
    static QString list(const QStringList &items);
    // A label and its value as the current language joins them ("将回拨到:138…" → "Calls back to: 138…").
    static QString labelled(const QString &label, const QString &value);
};
