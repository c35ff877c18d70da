#pragma once

#include <QtGlobal>

// AMR-NB speech frames coded by the AMR codec library (qz_amrcodec). One codec keeps one encoder
// and one decoder state, since each frame is coded against the ones before it: one codec a voice
// message, on one thread at a time.
class QZ_AmrCodec {
public:
    static constexpr int kFrameSamples = 160; // 20 ms at 8000 Hz
    static constexpr int kMaxFrameBytes = 32; // MR122, header byte included

    virtual ~QZ_AmrCodec() = default;

    // The next 160 samples as one MR122 frame, header byte first, into out (kMaxFrameBytes at
    // least); the bytes written, none or fewer when the encoder fails.
    virtual int encodeFrame(const qint16 *samples, unsigned char *out) = 0;
    // The next frame, header byte first and read as kMaxFrameBytes bytes whatever its mode, as 160
    // samples.
    virtual void decodeFrame(const unsigned char *frame, qint16 *samples) = 0;
};
