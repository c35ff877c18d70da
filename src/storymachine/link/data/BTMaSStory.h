#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One story of a guide, with the addresses it plays from.
struct BTMaSStory {
    qint64 uID = 0;
    QString strName;
    QString lstory;   // the first resource
    qint64 lsize = 0;
    QString hstory;   // the second resource when there is one, else the first
    qint64 hsize = 0;
    qint64 uSeconds = 0;
    QByteArray sPlayData{""}; // empty but present, as the player expects
    qint64 countInNet = 0;
    qint64 storyUpdateTime = 0; // when the addresses were fetched, seconds since 1970
    bool isUrlChecked = false;  // the story screen sets it once it has refreshed the addresses

    bool operator==(const BTMaSStory &) const = default;
};
