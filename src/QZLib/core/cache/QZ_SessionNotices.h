#pragma once

#include "QZ_AppEvent.h"

#include <QString>

// Notices about the guardian's session, each a record of its own heard by subscribing to
// QZ_AppEvent<record>, as the cache's events are. Each publish function also posts the
// notice's name for a host application that embeds the core: the one place those names are written.

// The link to the device server dropped, a connect failed or the network became unreachable.
struct QZ_LinkDropped {
    QString reason; // the transport's description of the error; empty where it gives none
};

// The login ended: its data are cleared and the link is closed. Heard after QZ_LoggedOut.
struct QZ_LogoutDone {};

// The guardian is asked to complete a watch's profile: the watch was just bound by its code (no
// message), or a function needs a number the profile lacks (the message says which).
struct QZ_CompleteProfileOffer {
    int flowState = 0; // the flow that asks: the bind flow's state from the app's own screens, 0 from a host
    QString message;
};

namespace QZ_SessionNotices {
void publish(const QZ_LinkDropped &dropped);
void publish(const QZ_LogoutDone &done);
void publish(const QZ_CompleteProfileOffer &offer);
} // namespace QZ_SessionNotices
