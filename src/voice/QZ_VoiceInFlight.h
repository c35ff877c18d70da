#pragma once

#include "QZ_LuvetraVoiceMode.h"

#include <QList>
#include <QString>

// The chat messages not yet stored, in the order they were made or announced: outgoing ones
// queued, sending or failed, incoming ones being received. Ids are looked up per direction, so
// a watch's message never touches the phone's message of the same id.
class QZ_VoiceInFlight {
public:
    const QList<QZ_LuvetraVoiceMode> &all() const { return mVoices; }
    void append(const QZ_LuvetraVoiceMode &voice) { mVoices.append(voice); }
    // The first of the direction with that id; nullptr when none. Valid until the list changes.
    QZ_LuvetraVoiceMode *find(const QString &voiceId, bool received);
    // The first outgoing message in that state; nullptr when none.
    QZ_LuvetraVoiceMode *firstOutgoing(QZ_LuvetraVoiceMode::State state);
    // The first queued outgoing message of the account, or made while no account was logged in.
    QZ_LuvetraVoiceMode *firstQueuedOf(const QString &userId);
    void remove(const QString &voiceId, bool received);
    void clear() { mVoices.clear(); }

private:
    QList<QZ_LuvetraVoiceMode> mVoices;
};
