/*
 * Answers GET requests for wish recordings, taking a queued scripted answer first and otherwise
 * letting the file name decide between a generated tone and a 404.
 */
#include "DevServerWishVoices.h"

#include "DevServerChat.h"

#include <QHttpServer>
#include <QHttpServerResponse>
#include <QRegularExpression>

void DevServerWishVoices::registerRoutes(QHttpServer &server)
{
    server.route(QStringLiteral("/wishes/<arg>"), [this](const QString &name) { return answer(name); });
}

void DevServerWishVoices::scriptNext(int status, const QByteArray &body)
{
    mScripted.enqueue({status, body});
}

QHttpServerResponse DevServerWishVoices::answer(const QString &name)
{
    // Noted before an answer is chosen, so scripted and refused requests show up in fetched() too.
    mFetched << name;
    if (!mScripted.isEmpty()) {
        const Scripted next = mScripted.dequeue();
        return QHttpServerResponse("application/octet-stream", next.body, QHttpServerResponse::StatusCode(next.status));
    }
    // Eighteen digits at most, so a matching id fits a signed 64-bit integer.
    static const QRegularExpression voice(QStringLiteral("^[0-9]{1,18}\\.amr$"));
    if (!voice.match(name).hasMatch())
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    return QHttpServerResponse("audio/amr", DevServerChat::amrTone(2));
}
