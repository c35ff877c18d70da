/*
 * Builds a resource path from bundle and picture name and loads the picture, trying the
 * double-density file before the plain one. Missing files do not raise an error: the caller gets a
 * null pixmap and has to test for it.
 */
#include "BundleUtil.h"

#include "MUtil.h"

#include <QDir>

namespace {
// The application's resources.
const QString kResourcePath = QStringLiteral(":/");
} // namespace

QString BundleUtil::doubleDensityName(const QString &imageName)
{
    // The first dot splits the name, not the last.
    const qsizetype dot = imageName.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return imageName.left(dot) + QStringLiteral("@2x") + imageName.mid(dot);
}

QPixmap BundleUtil::imageFromBundle(const QString &bundleName, const QString &imageName)
{
    if (!MUtil::isStringValueable(bundleName) || !MUtil::isStringValueable(imageName))
        return {};
    const QDir folder(getBundleDirWithBundleName(bundleName));
    const QString doubled = doubleDensityName(imageName);
    if (!doubled.isEmpty()) {
        QPixmap picture(folder.filePath(doubled));
        if (!picture.isNull()) {
            // With ratio 2 a file of 64 x 64 pixels is laid out as 32 x 32 points, the size its
            // plain twin would have.
            picture.setDevicePixelRatio(2);
            return picture;
        }
    }
    return QPixmap(folder.filePath(imageName));
}

QString BundleUtil::getBundleDirWithBundleName(const QString &bundleName)
{
    // The default bundle gives ":/VedeVeveRes.bundle"; an empty name gives the resource root.
    return bundleName.isEmpty() ? kResourcePath : kResourcePath + bundleName;
}
