#pragma once

#include "QZ_StreamAudioBackend.h"

// The stream player's codec and output from the sound library (qz_soundeffect: QtMultimedia's
// decoder and sink), loaded with the first one asked for; without the library there are none.
class QZ_OnDemandStreamAudio : public QZ_StreamAudioBackend {
public:
    static QZ_OnDemandStreamAudio &instance();

    std::unique_ptr<QZ_Mp3StreamDecoder> createDecoder() override;
    std::unique_ptr<QZ_PcmStreamOutput> createOutput() override;
};
