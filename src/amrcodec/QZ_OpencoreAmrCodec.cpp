/*
 * Encodes and decodes AMR-NB speech frames through opencore-amrnb, creating each library state on
 * first use and freeing it in the unique_ptr deleters.
 */
#include "QZ_OpencoreAmrCodec.h"

#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>

#include <algorithm>

void QZ_OpencoreAmrCodec::EncoderExit::operator()(void *state) const
{
    Encoder_Interface_exit(state);
}

void QZ_OpencoreAmrCodec::DecoderExit::operator()(void *state) const
{
    Decoder_Interface_exit(state);
}

int QZ_OpencoreAmrCodec::encodeFrame(const qint16 *samples, unsigned char *out)
{
    if (!mEncoder)
        mEncoder.reset(Encoder_Interface_init(0));
    // MR122 is the 12.2 kbit/s mode; without an encoder the result is 0 and out stays untouched.
    return mEncoder ? Encoder_Interface_Encode(mEncoder.get(), MR122, samples, out, 0) : 0;
}

void QZ_OpencoreAmrCodec::decodeFrame(const unsigned char *frame, qint16 *samples)
{
    if (!mDecoder)
        mDecoder.reset(Decoder_Interface_init());
    // If init fails, the caller still gets a full frame, of silence.
    if (mDecoder)
        Decoder_Interface_Decode(mDecoder.get(), frame, samples, 0);
    else
        std::fill(samples, samples + kFrameSamples, qint16(0));
}

extern "C" Q_DECL_EXPORT QZ_AmrCodec *qz_createAmrCodec()
{
    return new QZ_OpencoreAmrCodec;
}
