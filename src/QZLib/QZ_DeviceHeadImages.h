#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

// The watches' head images on disk ("<documents>/qzPortrait/<wearer id>", PNG) and in the memory
// cache of QZ_GlobalData, with the record of which server picture is stored ("portraitId").
class QZ_DeviceHeadImages {
public:
    // The folder, ending in "/".
    static QString folder();
    // True for a wearer id that may name a file: decimal digits only.
    static bool isFileSafeWearerId(const QString &wearId);
    // Writes the image (atomically) and caches it; records the watch's current "wearPicID" under
    // its imei in "portraitId". Refuses wearer ids that are not digits only and null images.
    static bool saveOneDeviceHeadImgWithWearID(const QImage &image, const QVariant &wearId);
};
