#pragma once

// The voice feature's screens that others open: the chat, for function id 8 and by name (with the
// watch's record as "device") for the location screen's callout.
class QZ_VoiceScreens {
public:
    static void registerScreens();
};
