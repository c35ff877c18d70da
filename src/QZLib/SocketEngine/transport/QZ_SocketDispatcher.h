#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QZ_SocketEngine;

// Hands each received frame to the code that parses it: the binary replies by their prefix, the
// text payloads by their first word through the engine's command table, the voice words to the
// voice chat. Handles the forced logout (KOT) itself and rewrites the watch-offline statuses. The
// subscribers of a reply word hear it after its command has updated the cache.
class QZ_SocketDispatcher {
public:
    explicit QZ_SocketDispatcher(QZ_SocketEngine &engine) : mEngine(engine) {}

    // A whole frame, header included.
    void dispatch(const QByteArray &frame);
    // Between the two, payloads of words with a batch parser wait; the end of the read hands each
    // word its payloads. Outside a read such a payload goes to its batch parser alone, at once.
    void beginRead() { mReadOpen = true; }
    void endRead();

    // Status "W001" (any word) or an "ACM" reply with status "2": the fourth field becomes
    // "该手表不在线". Empty when the payload is not such a reply or has no fourth field.
    static QString rewriteOfflineStatus(const QString &payload);

private:
    bool dispatchBinary(const QByteArray &frame, const QByteArray &payload);
    void dispatchText(const QString &word, const QString &payload);
    void forcedLogout();
    bool holdForBatch(const QString &word, const QString &payload);

    QZ_SocketEngine &mEngine;
    bool mReadOpen = false;
    QList<QPair<QString, QString>> mHeld; // word and payload, in arrival order
};
