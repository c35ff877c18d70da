#pragma once

#include <QPixmap>
#include <QString>

// The story module's pictures and sounds, in the resource bundle "VedeVeveRes.bundle". A picture
// is looked up as "<name>@2x.<ext>" first (shown at half its pixel size), then by its plain name.
class BundleUtil {
public:
    static inline const QString kBundleName = QStringLiteral("VedeVeveRes.bundle");

    // A null picture unless both names are non-empty and the bundle holds one of them.
    static QPixmap imageFromBundle(const QString &bundleName, const QString &imageName);
    static QPixmap imageFromBundleImageNamed(const QString &imageName) { return imageFromBundle(kBundleName, imageName); }
    static QString getBundleDirWithBundleName(const QString &bundleName);
    static QString getBundleDir() { return getBundleDirWithBundleName(kBundleName); }
    // "a.b.png" gives "a@2x.b.png"; a name without a dot has no such variant (empty).
    static QString doubleDensityName(const QString &imageName);
};
