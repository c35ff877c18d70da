#pragma once

#include "QZ_AppEvent.h"

#include <QString>

// A chat message was refused, sent, received or deleted, heard by subscribing to
// QZ_AppEvent<QZ_ChatChanged>: an open chat looks again at its rows.
struct QZ_ChatChanged {
    enum class What {
        SendFailed,      // an outgoing message was refused or failed on its way
        SendFinished,    // an outgoing message was confirmed
        ReceiveFinished, // an incoming message was completed and stored
        Deleted,         // the guardian deleted a message
    };
    What what = What::Deleted;
    // The message just stored and its watch, so that a chat adds that one row instead of reading
    // the whole conversation; left out (empty) where the notice names none.
    QString imei = {};
    QString voiceId = {};

    friend bool operator==(const QZ_ChatChanged &, const QZ_ChatChanged &) = default;
};
