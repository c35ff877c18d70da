#pragma once

#include "QZ_WebImageLimits.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// The web-image loader's disk cache: the bytes of decoded pictures by their address, in a folder
// that outlives the launch. It takes only bytes that decode as a picture within its limits, and
// keeps its total under a byte budget by dropping the least recently used pictures.
class QZ_WebImageCache {
public:
    static constexpr qint64 kDefaultBudgetBytes = 64 * 1024 * 1024;

    explicit QZ_WebImageCache(QString folder, qint64 budgetBytes = kDefaultBudgetBytes,
                              const QZ_WebImageLimits &limits = {});

    // The application's cache: "WebImageCache" in the documents folder.
    static QZ_WebImageCache shared();

    bool contains(const QString &url) const;
    // The cached picture (a null image when there is none or it no longer decodes); a hit counts
    // as a use.
    QImage image(const QString &url) const;
    // Keeps the bytes when they decode; returns whether they were kept.
    bool store(const QString &url, const QByteArray &bytes) const;

    QString folder() const { return mFolder; }
    const QZ_WebImageLimits &limits() const { return mLimits; }
    // The bytes the folder holds, counted once per folder and process, then kept up to date.
    qint64 storedBytes() const;

private:
    QString fileOf(const QString &url) const;
    void trimToBudget() const;

    QString mFolder;
    qint64 mBudgetBytes;
    QZ_WebImageLimits mLimits;
};
