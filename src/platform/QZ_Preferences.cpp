#include "QZ_Preferences.h"

#include "QZ_DamagedFiles.h"

#include <QFile>
#include <QHash>
#include <QSettings>
#include <QStringDecoder>

#include <algorithm>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

namespace {
// QSettings treats "/" and "\" as group separators; our keys are flat names, so escape them.
QString flatKey(const QString &key)
{
    QString k = key;
    k.replace(QLatin1Char('%'), QLatin1String("%25"));
    k.replace(QLatin1Char('/'), QLatin1String("%2F"));
    k.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return k;
}

std::unique_ptr<QSettings> openSettings(const QString &path)
{
    if (path.isEmpty())
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("QZWatch"),
                                           QStringLiteral("preferences"));
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

// QSettings reads a file as far as it makes sense and takes what it cannot parse for keys, so a
// file cut short or overwritten would be read in part and the rest lost at the next write. What
// QSettings writes is UTF-8 text in lines that each end in a newline, with control characters
// escaped: a section header in brackets or a key and its value joined by '='. Anything else was
// not written whole by it.
bool readsWhole(const QSettings &settings)
{
    if (settings.status() == QSettings::FormatError)
        return false;
    QFile file(settings.fileName());
    if (!file.exists() || file.size() == 0)
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return true; // nothing is known of bytes that cannot be read
    const QByteArray bytes = file.readAll();
    if (!bytes.endsWith('\n'))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return false;
    const auto isControl = [](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n'; };
    if (std::any_of(text.cbegin(), text.cend(), isControl))
        return false;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QStringView content = line.trimmed();
        if (content.isEmpty() || content.startsWith(u';') || content.startsWith(u'#'))
            continue;
        if (content.startsWith(u'[') ? !content.endsWith(u']') : !content.contains(u'='))
            return false;
    }
    return true;
}

// The file at path (empty: the user's default store), or a fresh one when the file there cannot
// be read whole: the damaged one is kept aside first, before any write could replace it.
std::unique_ptr<QSettings> openWholeSettings(const QString &path)
{
    std::unique_ptr<QSettings> settings = openSettings(path);
    if (readsWhole(*settings))
        return settings;
    const QString fileName = settings->fileName();
    settings.reset();
    // Where it cannot be moved (a folder that takes no change), no write will replace it either.
    QZ_DamagedFiles::keepAside(fileName, QZ_DamagedFiles::Kind::Preferences);
    return openSettings(path);
}
} // namespace

// The values in memory, and the changes not yet on the disk, which one writer thread takes in
// batches. Every member is guarded by the mutex.
class QZ_PreferencesStore {
public:
    static QZ_PreferencesStore &shared()
    {
        // Never destroyed: handles on other threads may outlive static destruction; what is
        // pending is written when the process exits normally.
        static QZ_PreferencesStore *store = [] {
            auto *made = new QZ_PreferencesStore;
            std::atexit([] { shared().stop(); });
            return made;
        }();
        return *store;
    }

    void open(const QString &path)
    {
        flush();
        const std::unique_ptr<QSettings> file = openWholeSettings(path);
        QHash<QString, QVariant> loaded;
        for (const QString &key : file->allKeys())
            loaded.insert(key, file->value(key));
        const std::lock_guard lock(mMutex);
        mPath = path;
        mValues = std::move(loaded);
    }

    QVariant value(const QString &key, const QVariant &fallback) const
    {
        const std::lock_guard lock(mMutex);
        return mValues.value(flatKey(key), fallback);
    }

    bool contains(const QString &key) const
    {
        const std::lock_guard lock(mMutex);
        return mValues.contains(flatKey(key));
    }

    void set(const QString &key, const QVariant &value)
    {
        const QString flat = flatKey(key);
        const std::lock_guard lock(mMutex);
        const auto held = mValues.constFind(flat);
        if (held != mValues.constEnd() && *held == value)
            return;
        mValues.insert(flat, value);
        mPending.insert(flat, value);
        queued();
    }

    void remove(const QString &key)
    {
        const QString flat = flatKey(key);
        const std::lock_guard lock(mMutex);
        if (!mValues.remove(flat))
            return;
        mPending.insert(flat, std::nullopt);
        queued();
    }

    void clear()
    {
        const std::lock_guard lock(mMutex);
        mValues.clear();
        mPending.clear();
        mClearFirst = true;
        queued();
    }

    void flush()
    {
        std::unique_lock lock(mMutex);
        const quint64 target = mQueued;
        mWritten.wait(lock, [this, target] { return mWrittenUpTo >= target; });
    }

    int fileWrites() const
    {
        const std::lock_guard lock(mMutex);
        return mFileWrites;
    }

private:
    QZ_PreferencesStore()
    {
        open(QString());
        mWriter = std::thread([this] { writeLoop(); });
    }

    void queued()
    {
        ++mQueued;
        mWake.notify_one();
    }

    void stop()
    {
        {
            const std::lock_guard lock(mMutex);
            mStopping = true;
        }
        mWake.notify_one();
        if (mWriter.joinable())
            mWriter.join();
    }

    void writeLoop()
    {
        std::unique_ptr<QSettings> file;
        QString filePath;
        std::unique_lock lock(mMutex);
        for (;;) {
            mWake.wait(lock, [this] { return mStopping || mQueued != mWrittenUpTo; });
            if (mQueued == mWrittenUpTo)
                return; // stopping with nothing left to write
            const QHash<QString, std::optional<QVariant>> batch = std::exchange(mPending, {});
            const bool clearFirst = std::exchange(mClearFirst, false);
            const quint64 upTo = mQueued;
            const QString path = mPath;
            lock.unlock();
            if (!file || path != filePath) {
                file = openSettings(path);
                filePath = path;
            }
            if (clearFirst)
                file->clear();
            for (auto change = batch.cbegin(); change != batch.cend(); ++change) {
                if (change.value())
                    file->setValue(change.key(), *change.value());
                else
                    file->remove(change.key());
            }
            file->sync();
            lock.lock();
            mWrittenUpTo = upTo;
            ++mFileWrites;
            mWritten.notify_all();
        }
    }

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mWritten;
    QHash<QString, QVariant> mValues;
    QHash<QString, std::optional<QVariant>> mPending; // no value: removed
    bool mClearFirst = false;
    QString mPath;
    quint64 mQueued = 0;      // changes made so far
    quint64 mWrittenUpTo = 0; // of those, on the disk
    int mFileWrites = 0;
    bool mStopping = false;
    std::thread mWriter;
};

QZ_Preferences::QZ_Preferences(std::shared_ptr<QZ_PreferencesStore> store) : mStore(std::move(store)) {}

QZ_Preferences &QZ_Preferences::standard()
{
    static QZ_Preferences *instance = new QZ_Preferences(
        std::shared_ptr<QZ_PreferencesStore>(&QZ_PreferencesStore::shared(), [](QZ_PreferencesStore *) {}));
    return *instance;
}

void QZ_Preferences::useFile(const QString &path)
{
    QZ_PreferencesStore::shared().open(path);
}

std::unique_ptr<QZ_Preferences> QZ_Preferences::openForWorkerThread()
{
    return std::unique_ptr<QZ_Preferences>(new QZ_Preferences(standard().mStore));
}

void QZ_Preferences::flush()
{
    QZ_PreferencesStore::shared().flush();
}

int QZ_Preferences::fileWrites()
{
    return QZ_PreferencesStore::shared().fileWrites();
}

QVariant QZ_Preferences::value(const QString &key, const QVariant &fallback) const
{
    return mStore->value(key, fallback);
}

bool QZ_Preferences::contains(const QString &key) const
{
    return mStore->contains(key);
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
    mStore->set(key, value);
}

void QZ_Preferences::remove(const QString &key)
{
    mStore->remove(key);
}

void QZ_Preferences::clear()
{
    mStore->clear();
}
