#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

// The application's string-keyed preferences store. Every write is flushed at once, so a
// crash never loses a change. Tests point it at a temporary file with useFile().
class QZ_Preferences {
public:
    static QZ_Preferences &standard();
    // Replaces the backing file (tests, demo runs). An empty path returns to the user's default store.
    static void useFile(const QString &path);
    // A store of its own on the same backing file, for one worker thread: a QSettings object is
    // never shared between threads, while separate ones on one file see each other's writes.
    static std::unique_ptr<QZ_Preferences> openForWorkerThread();

    QVariant value(const QString &key, const QVariant &fallback = {}) const;
    bool contains(const QString &key) const;
    QString stringValue(const QString &key) const;
    bool boolValue(const QString &key) const;
    int intValue(const QString &key) const;
    QVariantMap mapValue(const QString &key) const;

    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    void clear();

private:
    QZ_Preferences();
    std::unique_ptr<QSettings> mSettings;
};
