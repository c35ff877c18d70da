#pragma once

#include "QZ_HttpJob.h"

#include <QFile>
#include <optional>

// Downloads one voice wish into the voice folder: the body streams into "temp.amr" and becomes
// "<id>.amr" only when the server answered 200 with an AMR file ("#!AMR\n") no larger than the
// cap; anything else leaves neither file. The certificate is checked as for every job.
class QZ_WishVoiceDownload : public QZ_HttpJob {
    Q_OBJECT
public:
    static constexpr qint64 kMaxVoiceBytes = 512 * 1024;
    static const QByteArray kAmrMagic;

    // The file name a wish id gives ("<id>"), only for an id that reads as a whole number written
    // in decimal; a peer's id never names a path.
    static std::optional<QString> baseNameOf(const QVariant &wishId);
    // "<base>/<path>": one slash between the server's address and the file's path.
    static QUrl addressOf(const QString &imageServerUrl, const QString &wishesUrl);

    QZ_WishVoiceDownload(const QUrl &url, const QString &folder, const QString &baseName, QObject *parent = nullptr);
    ~QZ_WishVoiceDownload() override;

    QString baseName() const { return mBaseName; }
    QString amrPath() const;

protected:
    Status streamArrived(QNetworkReply *reply) override;
    Status prepareResult(const QByteArray &body) override;
    void finishing() override;

private:
    Status writeArrived(const QByteArray &bytes);

    QString mFolder;
    QString mBaseName;
    QFile mTemp;
    QByteArray mHead; // the first bytes, until the AMR header is confirmed
    bool mBegun = false;
};
