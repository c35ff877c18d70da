/*
 * Cuts an id from a URL's file name and adds a suffix: "12.v2.mp3" with "_a.mp3" gives "12_a.mp3".
 */
#include "BTMatchAudioCacheName.h"

QString BTMatchAudioCacheName::getIdFromURL(const QUrl &url)
{
    const QString last = url.fileName();
    const qsizetype dot = last.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : last.left(dot);
}

QString BTMatchAudioCacheName::stringByURLSuffix(const QUrl &url, const QString &suffix)
{
    return getIdFromURL(url) + suffix;
}
