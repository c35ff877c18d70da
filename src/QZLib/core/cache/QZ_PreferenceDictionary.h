#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// A preference whose value is one dictionary ("qz_fenceSwh", "qz_mrs", "portraitId", ...): every
// change reads it, copies it, changes the copy and writes it back at once.
class QZ_PreferenceDictionary {
public:
    explicit QZ_PreferenceDictionary(const QString &preferenceKey);

    QVariantMap all() const;
    QVariant value(const QString &entryKey) const;
    bool contains(const QString &entryKey) const;
    void setValue(const QString &entryKey, const QVariant &value);
    void remove(const QString &entryKey);

private:
    QString mKey;
};
