#pragma once

#include "StoryRecords.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The good-habit guide content the story server answers with, from the demo world's "story"
// section: guide types, albums (one of a type the list does not name) and their stories, each
// story with one or two audio resources. Addresses in the world name "{images}" and "{audio}", the
// hosts they are served from.
class DevServerStoryGuides {
public:
    DevServerStoryGuides();
    explicit DevServerStoryGuides(const QJsonObject &section);

    static QJsonObject demoSection();
    void setHosts(const QString &imageBase, const QString &audioBase);
    // Albums per guide page (the request's count unless set lower).
    void setAlbumsPerPage(int count) { mAlbumsPerPage = count; }
    // Every album after lastID whatever the request's count, as a faulty or hostile server does.
    void setIgnoresCount(bool ignores) { mIgnoresCount = ignores; }

    // Every type, and the albums after the one with lastID (all for 0), up to count.
    SGetCustomGuideInfoResp guidePage(quint32 lastID, quint32 count) const;
    // The album's stories after the one with lastID (all for 0), up to count, with its total.
    SGetCGtorysResp storyPage(quint32 guideID, quint32 lastID, quint32 count) const;
    std::optional<MaSStory> story(quint32 storyID) const;

private:
    struct Album {
        SGuideAlbum record;
        QList<MaSStory> stories;
    };
    static Album albumOf(const QJsonObject &album);
    QString address(QString text) const;
    MaSStory withHosts(MaSStory story) const;

    QList<SGuideTypeInfo> mTypes;
    QList<Album> mAlbums;
    QString mImageBase;
    QString mAudioBase;
    int mAlbumsPerPage = 0;
    bool mIgnoresCount = false;
};
