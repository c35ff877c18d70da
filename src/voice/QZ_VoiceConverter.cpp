#include "QZ_VoiceConverter.h"

#include "QZ_AmrFormat.h"
#include "QZ_ChatLog.h"
#include "QZ_FolderFile.h"
#include "QZ_GlobalData.h"
#include "QZ_KeptFile.h"
#include "QZ_WavFormat.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Written under a name of its own, then renamed over the target: a reader never sees half a file.
// Not forced to the disk: a file lost to a power cut is made again from the one it was converted
// from, and a sync with every voice would keep the guardian waiting longer than the conversion.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    const QString partial = path + QStringLiteral(".part");
    QFile file(partial);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && QZ_KeptFile::append(file, bytes);
    file.close();
    std::error_code renamed;
    if (written)
        std::filesystem::rename(QFile::encodeName(partial).toStdString(), QFile::encodeName(path).toStdString(), renamed);
    if (!written || renamed) {
        QFile::remove(partial);
        return false;
    }
    return true;
}
} // namespace

QString QZ_VoiceConverter::swapExtension(const QString &name, const QString &extension)
{
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString folder = name.left(name.size() - info.fileName().size());
    return folder + base + QLatin1Char('.') + extension;
}

QString QZ_VoiceConverter::wavToAmr(const QString &wavName)
{
    const QString folder = QZ_GlobalData::shareQZData()->getLuvetraVoicePath();
    const QString target = swapExtension(folder + wavName, QStringLiteral("amr"));
    qCDebug(lcChat).noquote() << QStringLiteral("预期存储路径:%1").arg(target);
    const QZ_WavFormat::Samples samples = QZ_WavFormat::read(readAll(folder + wavName));
    if (!samples.error.isEmpty()) {
        qWarning() << "recording not converted:" << samples.error;
        return {};
    }
    const QByteArray amr = QZ_AmrFormat::encode(samples.pcm);
    if (amr.size() <= QZ_AmrFormat::kMagicSize || !writeAll(target, amr))
        return {};
    return QFileInfo(target).fileName();
}

QString QZ_VoiceConverter::amrToWav(const QString &amrName)
{
    if (!QZ_FolderFile::isPlainFileName(amrName))
        return {};
    const QString folder = QZ_GlobalData::shareQZData()->getLuvetraVoicePath();
    const QString target = swapExtension(folder + amrName, QStringLiteral("wav"));
    const std::optional<QVector<qint16>> pcm = QZ_AmrFormat::decode(readAll(folder + amrName));
    if (!pcm || !writeAll(target, QZ_WavFormat::write(*pcm)))
        return {};
    return QFileInfo(target).fileName();
}

QVector<qint16> QZ_VoiceConverter::wavSamples(const QString &wavName)
{
    if (!QZ_FolderFile::isPlainFileName(wavName))
        return {};
    const QString folder = QZ_GlobalData::shareQZData()->getLuvetraVoicePath();
    return QZ_WavFormat::read(readAll(folder + wavName)).pcm;
}
