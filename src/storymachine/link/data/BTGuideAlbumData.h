#pragma once

#include <QString>
#include <QtGlobal>

// One good-habit guide album as the guide screen shows it.
struct BTGuideAlbumData {
    QString strTypeText; // the text of the album's guide type
    QString strName;
    QString strIcon;     // the album's picture address
    QString strPic;      // its header picture, sized for the header
    QString strInfo;     // its introduction
    qint64 uID = 0;
    qint64 eGuideType = 0; // the id of its guide type
    qint64 uStoryCount = 0;
    qint64 uStamp = 0;
    qint64 uColor = 0;     // header colour as 0xRRGGBB

    bool operator==(const BTGuideAlbumData &) const = default;
};
