#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The web-image loader's disk cache: the bytes of decoded pictures by their address, in a folder
// that outlives the launch. It takes only bytes that decode as a picture within the size limits,
// and keeps its total under a byte budget by dropping the least recently used pictures.
class QZ_WebImageCache {
public:
    static constexpr qint64 kDefaultBudgetBytes = 64 * 1024 * 1024;
    // The largest picture a decoder may allocate, in megabytes (QImageReader's allocation limit).
    static constexpr int kAllocationLimitMB = 64;

    explicit QZ_WebImageCache(QString folder, qint64 budgetBytes = kDefaultBudgetBytes);

    // The application's cache: "WebImageCache" in the documents folder.
    static QZ_WebImageCache shared();

    // Decodes picture bytes under the allocation limit; a null image for anything else.
    static QImage decode(const QByteArray &bytes);

    bool contains(const QString &url) const;
    // The cached picture (a null image when there is none or it no longer decodes); a hit counts
    // as a use.
    QImage image(const QString &url) const;
    // Keeps the bytes when they decode; returns whether they were kept.
    bool store(const QString &url, const QByteArray &bytes) const;

    QString folder() const { return mFolder; }

private:
    QString fileOf(const QString &url) const;
    void trimToBudget() const;

    QString mFolder;
    qint64 mBudgetBytes;
};
