#include "QZ_EmoticonPack.h"

#include "QZ_EmoticonPackInstaller.h"
#include "QZ_EmoticonPackReply.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Paths.h"
#include "QZ_Preferences.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutex>
#include <QThreadPool>

#include <optional>
#include <utility>

using namespace QZ_SocketKeys;

namespace {
const QString kVersion = QStringLiteral("version");

// The pack waiting for the worker. A newer reply replaces it with its archive: only the newest
// waiting pack would end up in place, so an older one is dropped unread, with no result posted.
struct Pack {
    QByteArray archive;
    QZ_EmoticonPackInstaller::Folders folders;
    QVariantMap record;
};

struct WaitingPack {
    QMutex lock;
    std::optional<Pack> pack;
};

WaitingPack &waitingPack()
{
    static WaitingPack waiting;
    return waiting;
}
} // namespace

QThreadPool &QZ_EmoticonPack::installQueue()
{
    static QThreadPool *queue = [] {
        auto *pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
        return pool;
    }();
    return *queue;
}

namespace {
void postInstalled(QVariantMap record, bool installed)
{
    QVariantMap para = record.value(kPara).toMap();
    if (installed) {
        QZ_Preferences::standard().setValue(QString::fromLatin1(QZ_EmoticonPack::kVersionKey), para.value(kVersion));
    } else {
        para = {{kStatus, QStringLiteral("-1")}, {kMsg, QZ_Localizable::text("表情包安装失败")}};
    }
    record.insert(kPara, para);
    record.remove(QString::fromLatin1(QZ_EmoticonPackReply::kArchive));
    QZ_SocketReply::post(record);
}
} // namespace

bool QZ_EmoticonPack::requestPack()
{
    const QString version = QZ_Preferences::standard().stringValue(QString::fromLatin1(kVersionKey));
    return QZ_SocketPackageSender::send(QStringLiteral("GET_ALL_EMOTICON&%1&%2")
                                            .arg(QZ_SocketObject::getCurrentDate(), version.isEmpty() ? QStringLiteral("0") : version));
}

void QZ_EmoticonPack::parseGetAllEmo(const QByteArray &payload)
{
    decodeThenApply(payload, &QZ_EmoticonPackReply::decode, &apply);
}

void QZ_EmoticonPack::apply(const QVariantMap &record)
{
    const QString archiveKey = QString::fromLatin1(QZ_EmoticonPackReply::kArchive);
    if (!record.contains(archiveKey)) {
        QZ_SocketReply::post(record);
        return;
    }
    const QByteArray archive = record.value(archiveKey).toByteArray();
    const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QZ_EmoticonPackInstaller::Folders folders{QZ_Paths::documentsFolder() + QLatin1Char('/'), data->getChatEmoPath()};
    // One install at a time, the newest waiting pack next: the last complete pack wins, and its
    // version is stored only once its pictures are in place. The result comes back to the main
    // thread through the application object, which outlives every install.
    {
        WaitingPack &waiting = waitingPack();
        QMutexLocker locker(&waiting.lock);
        const bool workerAsked = waiting.pack.has_value();
        waiting.pack = Pack{archive, folders, record};
        if (workerAsked)
            return; // the install already asked for takes this pack in place of the older one
    }
    installQueue().start([] {
        WaitingPack &waiting = waitingPack();
        QMutexLocker locker(&waiting.lock);
        const Pack pack = *std::exchange(waiting.pack, std::nullopt);
        locker.unlock();
        QString error;
        const bool installed = QZ_EmoticonPackInstaller::install(pack.archive, pack.folders, &error);
        if (!installed)
            qWarning() << "emoticon pack not installed:" << error;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [record = pack.record, installed] { postInstalled(record, installed); },
                                  Qt::QueuedConnection);
    });
}
