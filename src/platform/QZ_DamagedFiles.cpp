#include "QZ_DamagedFiles.h"

#include "QZ_Clock.h"
#include "QZ_Localizable.h"

#include <QDebug>
#include <QFile>
#include <QList>
#include <QMutex>

#include <algorithm>
#include <utility>

namespace {
struct Untold {
    QMutex lock;
    QList<QZ_DamagedFiles::Kind> kinds;
};

Untold &untold()
{
    static Untold list;
    return list;
}

// A companion left behind would be taken for the fresh file's own (a write-ahead log is applied
// to whatever file it sits beside), so the whole set moves under one stamp or none of it is told.
bool moveAll(const QStringList &from, const QStringList &to)
{
    for (qsizetype i = 0; i < from.size(); ++i) {
        if (QFile::rename(from.at(i), to.at(i)))
            continue;
        qWarning().noquote() << "damaged file not kept aside:" << from.at(i);
        for (qsizetype back = i - 1; back >= 0; --back)
            QFile::rename(to.at(back), from.at(back));
        return false;
    }
    return true;
}
} // namespace

QString QZ_DamagedFiles::keepAside(const QString &path, Kind kind, const QStringList &companionSuffixes)
{
    const QString stamp = QStringLiteral(".damaged-") + QZ_Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QStringList suffixes{QString()};
    for (const QString &suffix : companionSuffixes) {
        if (QFile::exists(path + suffix))
            suffixes << suffix;
    }
    // Two damaged starts within a second keep both sets.
    QString aside = path + stamp;
    for (int count = 2; std::any_of(suffixes.cbegin(), suffixes.cend(),
                                    [&aside](const QString &suffix) { return QFile::exists(aside + suffix); });
         ++count)
        aside = path + stamp + QLatin1Char('-') + QString::number(count);
    QStringList from;
    QStringList to;
    for (const QString &suffix : std::as_const(suffixes)) {
        from << path + suffix;
        to << aside + suffix;
    }
    if (!moveAll(from, to))
        return {};
    qWarning().noquote() << "damaged file kept aside as" << aside;
    Untold &list = untold();
    const QMutexLocker lock(&list.lock);
    if (!list.kinds.contains(kind))
        list.kinds << kind;
    return aside;
}

QList<QZ_DamagedFiles::Kind> QZ_DamagedFiles::takeUntold()
{
    Untold &list = untold();
    const QMutexLocker lock(&list.lock);
    return std::exchange(list.kinds, {});
}

QString QZ_DamagedFiles::notice(Kind kind)
{
    switch (kind) {
    case Kind::History:
        return QZ_Localizable::text("本地保存的聊天和消息记录已损坏，已重置本地记录。损坏的文件已另外保留。");
    case Kind::Preferences:
        return QZ_Localizable::text("本应用的设置已损坏，已恢复为初始设置，请重新登录。损坏的文件已另外保留。");
    }
    return {};
}
