#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

class QZ_PreferencesStore;

// The application's string-keyed preferences store. Reads come from memory; a write that changes
// a value is handed to a writer thread of its own, which puts every change made meanwhile on the
// disk in one write, so no caller waits on the disk and a flood of equal writes costs nothing.
// A file that cannot be read whole (cut short, overwritten) is kept aside under a dated name
// (QZ_DamagedFiles) before anything is written, and the store starts empty.
// Tests point it at a temporary file with useFile().
class QZ_Preferences {
public:
    static QZ_Preferences &standard();
    // Replaces the backing file (tests, demo runs), once the changes so far are on the old one. An
    // empty path returns to the user's default store.
    static void useFile(const QString &path);
    // A handle for a worker thread. Every handle reads and writes the one store and may be used
    // from any thread.
    static std::unique_ptr<QZ_Preferences> openForWorkerThread();
    // Waits until every change made so far is on the disk.
    static void flush();
    // How many times the backing file was written (each write carries every change made since the
    // one before).
    static int fileWrites();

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
    explicit QZ_Preferences(std::shared_ptr<QZ_PreferencesStore> store);
    std::shared_ptr<QZ_PreferencesStore> mStore;
};
