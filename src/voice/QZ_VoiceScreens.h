#pragma once

// The voice feature's screens that others open: the chat and remote listening, for function ids
// 8 and 4 and by name (with the watch's record as "device") for the location screen's callout;
// the notice list by name for the Mine tab.
class QZ_VoiceScreens {
public:
    static void registerScreens();
};
