/*
 * Makes the stream player's decoder and output, each through its own factory function resolved
 * from the sound library on every call. The caller owns what comes back and gets null when the
 * function cannot be resolved.
 */
#include "QZ_OnDemandStreamAudio.h"

#include "QZ_SoundLibrary.h"

namespace {
using DecoderEntry = QZ_Mp3StreamDecoder *(*)();
using OutputEntry = QZ_PcmStreamOutput *(*)();
} // namespace

QZ_OnDemandStreamAudio &QZ_OnDemandStreamAudio::instance()
{
    static QZ_OnDemandStreamAudio backend;
    return backend;
}

std::unique_ptr<QZ_Mp3StreamDecoder> QZ_OnDemandStreamAudio::createDecoder()
{
    const auto entry = reinterpret_cast<DecoderEntry>(QZ_SoundLibrary::resolve("qz_createMp3StreamDecoder"));
    return std::unique_ptr<QZ_Mp3StreamDecoder>(entry ? entry() : nullptr);
}

std::unique_ptr<QZ_PcmStreamOutput> QZ_OnDemandStreamAudio::createOutput()
{
    const auto entry = reinterpret_cast<OutputEntry>(QZ_SoundLibrary::resolve("qz_createPcmStreamOutput"));
    return std::unique_ptr<QZ_PcmStreamOutput>(entry ? entry() : nullptr);
}
