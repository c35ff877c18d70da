#pragma once

#include "QZ_Mp3StreamDecoder.h"
#include "QZ_PcmStreamOutput.h"

#include <memory>

// Where the stream player gets its codec and output: the sound library in the application
// (QZ_OnDemandStreamAudio), doubles in tests. Both are made on the player's own thread.
class QZ_StreamAudioBackend {
public:
    virtual ~QZ_StreamAudioBackend() = default;
    // nullptr when there is none to be had.
    virtual std::unique_ptr<QZ_Mp3StreamDecoder> createDecoder() = 0;
    virtual std::unique_ptr<QZ_PcmStreamOutput> createOutput() = 0;
};
