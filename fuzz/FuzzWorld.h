#pragma once

#include "QZ_DeploymentConfig.h"
#include "QZ_Localizable.h"
#include "QZ_MemorySecretStore.h"
#include "QZ_Notifier.h"
#include "QZ_Paths.h"
#include "QZ_Preferences.h"
#include "QZ_RecordingAudioPlayer.h"
#include "QZ_RecordingNotifier.h"
#include "QZ_SecretStore.h"
#include "QZ_Timing.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// What every fuzz target runs in: an application object, a sandbox for preferences and documents,
// the shipped deployment, recording alerts, secrets and sounds, and virtual time so that no timer a
// handler starts ever fires. Built once per process and kept to its end.
struct FuzzWorld {
    int argc = 1;
    char name[8] = "fuzz";
    char *argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    QZ_RecordingNotifier notifier;
    QZ_MemorySecretStore secrets;
    QZ_RecordingAudioPlayer audio;

    FuzzWorld()
    {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        QZ_Preferences::useFile(dir.filePath(QStringLiteral("preferences.ini")));
        QZ_Paths::setDocumentsFolder(dir.filePath(QStringLiteral("Documents")));
        QZ_DeploymentConfig::shared().loadFile(QStringLiteral(QZ_SHIPPED_DEPLOYMENT));
        QZ_Localizable::useLanguage(QStringLiteral("zh"));
        QZ_Timing::setManual(true);
        QZ_Notifier::setInstance(&notifier);
        secrets.setAvailable(true);
        QZ_SecretStore::setInstance(&secrets);
        QZ_AudioPlayer::setInstance(&audio);
    }

    // Forgets what the last input showed, so the records do not grow over a run.
    void afterInput()
    {
        notifier.clear();
        audio.clear();
    }

    static QByteArray bytes(const uint8_t *data, size_t size) { return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)); }
};
