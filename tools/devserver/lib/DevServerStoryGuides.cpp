/*
 * Turns a JSON section into guide types, albums and stories, then hands them out page by page. The
 * constructor parses the section once, and the lookups after it only read what it built. Stored
 * addresses keep their host placeholders; the lookups fill them in on copies, so setHosts() may be
 * called again at any time and the next reply uses the new hosts. Paging goes by the id of the
 * last entry the caller has, not by an offset.
 */
#include "DevServerStoryGuides.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {
MaSRFile resource(const QString &url, quint32 size)
{
    MaSRFile file;
    file.strUrl = url;
    file.uSize = size;
    return file;
}

// The stories the world lists, or as many as it counts, every other one with a second resource.
QList<MaSStory> storiesOf(const QJsonObject &album, quint32 albumID)
{
    QList<MaSStory> stories;
    for (const QJsonValue &value : album.value(QStringLiteral("stories")).toArray()) {
        const QJsonObject item = value.toObject();
        MaSStory story;
        story.uID = quint32(item.value(QStringLiteral("id")).toInteger());
        story.strName = item.value(QStringLiteral("name")).toString();
        story.uSeconds = quint32(item.value(QStringLiteral("seconds")).toInteger());
        QList<MaSRFile> files;
        for (const QJsonValue &file : item.value(QStringLiteral("resources")).toArray())
            files.append(resource(file[QStringLiteral("url")].toString(), quint32(file[QStringLiteral("size")].toInteger())));
        story.vecRes = files;
        stories.append(story);
    }
    // Generated stories come after the listed ones. A missing "storyCount" reads as 0, so the loop
    // does not run.
    const int count = album.value(QStringLiteral("storyCount")).toInt();
    const QString title = album.value(QStringLiteral("storyTitle")).toString();
    for (int index = 1; index <= count; ++index) {
        MaSStory story;
        // Album 7 gets 7001, 7002 and so on. Generated ids of neighbouring albums stay apart up to
        // 1000 stories per album; story() relies on that, as it returns the first match.
        story.uID = albumID * 1000 + quint32(index);
        story.strName = title.arg(index);
        // Episodes of two and a half to eight and a half minutes, spread as recordings are: the id
        // scrambled (a multiplicative hash, its high bits folded in), so neighbours keep no step.
        quint32 scrambled = story.uID * 2654435761u;
        scrambled ^= scrambled >> 16;
        // The remainder is 0 to 360, so a story lasts 150 to 510 seconds. Id 1001 scrambles to
        // 2800382963, which leaves 190 and gives 340 seconds.
        story.uSeconds = 150 + scrambled % 361u;
        const QString audio = QStringLiteral("{audio}/ReroZoduPicAudio/guide/audio/%1").arg(story.uID);
        QList<MaSRFile> files{resource(audio + QStringLiteral("-low.mp3"), quint32(400000 + index * 1000))};
        // Sizes are computed from the index, not measured: story 2 announces 402000 bytes for its
        // first resource and 804000 for this one.
        if (index % 2 == 0)
            files.append(resource(audio + QStringLiteral("-high.mp3"), quint32(800000 + index * 2000)));
        story.vecRes = files;
        stories.append(story);
    }
    return stories;
}

// The entries after the one whose id is lastID (all of them for 0, none for an unknown id).
template <typename Item, typename Id>
QList<Item> pageAfter(const QList<Item> &items, quint32 lastID, quint32 count, Id id)
{
    qsizetype from = 0;
    if (lastID != 0) {
        const auto at = std::find_if(items.begin(), items.end(), [&](const Item &item) { return id(item) == lastID; });
        // An unknown id starts at the end, so the page is empty instead of beginning again at the
        // first entry. With ids 5, 9 and 12, a lastID of 9 starts at index 2 and yields 12.
        from = at == items.end() ? items.size() : (at - items.begin()) + 1;
    }
    return items.mid(from, count);
}
} // namespace

DevServerStoryGuides::DevServerStoryGuides() : DevServerStoryGuides(demoSection()) {}

DevServerStoryGuides::DevServerStoryGuides(const QJsonObject &section)
{
    for (const QJsonValue &value : section.value(QStringLiteral("types")).toArray()) {
        SGuideTypeInfo type;
        type.uID = quint32(value[QStringLiteral("id")].toInteger());
        type.strTypeText = value[QStringLiteral("text")].toString();
        mTypes.append(type);
    }
    for (const QJsonValue &value : section.value(QStringLiteral("albums")).toArray())
        mAlbums.append(albumOf(value.toObject()));
}

QJsonObject DevServerStoryGuides::demoSection()
{
    QFile file(QStringLiteral(":/devserver/demo-world.json"));
    // A resource that does not open, like one that does not parse, ends as an empty section: no
    // types and no albums, but no error either.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("story")).toObject();
}

DevServerStoryGuides::Album DevServerStoryGuides::albumOf(const QJsonObject &album)
{
    Album out;
    SGuideAlbum &record = out.record;
    record.uID = quint32(album.value(QStringLiteral("id")).toInteger());
    record.strName = album.value(QStringLiteral("name")).toString();
    record.eGuideType = quint32(album.value(QStringLiteral("type")).toInteger());
    record.uStamp = quint32(album.value(QStringLiteral("stamp")).toInteger());
    record.strIntro = album.value(QStringLiteral("intro")).toString();
    // "#RRGGBB" in the world, 0xRRGGBB on the wire.
    record.uColor = album.value(QStringLiteral("color")).toString().mid(1).toUInt(nullptr, 16);
    // Both pictures are set even when the world names none, because guidePage() dereferences them
    // without a check.
    MaSPFile logo;
    logo.strUrl = album.value(QStringLiteral("logo")).toString();
    record.sLogo = logo;
    MaSPFile picture;
    picture.strUrl = album.value(QStringLiteral("pic")).toString();
    record.sPic = picture;
    out.stories = storiesOf(album, record.uID);
    // Counted from the built list, so it agrees with the total storyPage() reports.
    record.uStoryCount = quint32(out.stories.size());
    return out;
}

void DevServerStoryGuides::setHosts(const QString &imageBase, const QString &audioBase)
{
    mImageBase = imageBase;
    mAudioBase = audioBase;
}

QString DevServerStoryGuides::address(QString text) const
{
    return text.replace(QLatin1String("{images}"), mImageBase).replace(QLatin1String("{audio}"), mAudioBase);
}

MaSStory DevServerStoryGuides::withHosts(MaSStory story) const
{
    // The story came in by value, so the stored one keeps its placeholders. One without resources
    // passes through unchanged.
    if (story.vecRes)
        for (MaSRFile &file : *story.vecRes)
            file.strUrl = address(file.strUrl);
    return story;
}

SGetCustomGuideInfoResp DevServerStoryGuides::guidePage(quint32 lastID, quint32 count) const
{
    // Ignoring the count takes precedence over the page limit, though lastID still applies. The
    // limit only lowers a request: with 2 per page, a count of 100 becomes 2 and a count of 1
    // stays 1. A limit of 0 or less is no limit.
    if (mIgnoresCount)
        count = quint32(mAlbums.size());
    else if (mAlbumsPerPage > 0)
        count = std::min(count, quint32(mAlbumsPerPage));
    SGetCustomGuideInfoResp reply;
    reply.uStamp = 1;
    // The total covers all albums whatever the page holds.
    reply.uTotal = quint32(mAlbums.size());
    reply.vecGuideInfo = mTypes;
    QList<SGuideAlbum> albums;
    for (const Album &album : pageAfter(mAlbums, lastID, count, [](const Album &a) { return a.record.uID; })) {
        SGuideAlbum record = album.record;
        record.sLogo->strUrl = address(record.sLogo->strUrl);
        record.sPic->strUrl = address(record.sPic->strUrl);
        albums.append(record);
    }
    reply.vecSGuideAlbum = albums;
    return reply;
}

SGetCGtorysResp DevServerStoryGuides::storyPage(quint32 guideID, quint32 lastID, quint32 count) const
{
    SGetCGtorysResp reply;
    reply.uStamp = 1;
    QList<MaSStory> stories;
    for (const Album &album : mAlbums) {
        if (album.record.uID != guideID)
            continue;
        // The total is the whole album's, not the page's. For an unknown guide this is not
        // reached, and the reply has an empty story list.
        reply.uTotal = quint32(album.stories.size());
        for (const MaSStory &story : pageAfter(album.stories, lastID, count, [](const MaSStory &s) { return s.uID; }))
            stories.append(withHosts(story));
    }
    reply.vecStorys = stories;
    return reply;
}

std::optional<MaSStory> DevServerStoryGuides::story(quint32 storyID) const
{
    for (const Album &album : mAlbums)
        for (const MaSStory &story : album.stories)
            if (story.uID == storyID)
                return withHosts(story);
    return std::nullopt;
}
