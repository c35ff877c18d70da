#pragma once

#include "QZ_WebImageLimits.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// The web-image loader's cache: the bytes of decoded pictures by their address, in a folder that
// outlives the launch, with the pictures decoded lately kept in memory before it. It takes only
// bytes that decode as a picture within its limits, and keeps the folder's total under a byte
// budget by dropping the least recently used pictures. The folder is the truth: a picture whose
// file went is gone from memory too.
class QZ_WebImageCache {
public:
    static constexpr qint64 kDefaultBudgetBytes = 64 * 1024 * 1024;

    explicit QZ_WebImageCache(QString folder, qint64 budgetBytes = kDefaultBudgetBytes,
                              const QZ_WebImageLimits &limits = {});

    // The application's cache: "WebImageCache" in the documents folder.
    static QZ_WebImageCache shared();

    static constexpr qint64 kMemoryBudgetBytes = 24 * 1024 * 1024;

    // Whether the folder holds the picture (the disk level included).
    bool contains(const QString &url) const;
    // The cached picture, from memory when it was decoded lately, else from the folder (a null
    // image when there is none or it no longer decodes); a hit counts as a use.
    QImage image(const QString &url) const;
    // The picture only when memory holds it: no file is read.
    QImage memoryImage(const QString &url) const;
    // Forgets every decoded picture in memory (of every folder); the folders stay.
    static void clearMemory();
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
