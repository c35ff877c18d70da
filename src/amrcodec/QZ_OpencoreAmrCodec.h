#pragma once

#include "QZ_AmrCodec.h"

#include <memory>

// AMR-NB frames through opencore-amrnb, each state made with its first frame.
class QZ_OpencoreAmrCodec : public QZ_AmrCodec {
public:
    int encodeFrame(const qint16 *samples, unsigned char *out) override;
    void decodeFrame(const unsigned char *frame, qint16 *samples) override;

private:
    struct EncoderExit {
        void operator()(void *state) const;
    };
    struct DecoderExit {
        void operator()(void *state) const;
    };

    std::unique_ptr<void, EncoderExit> mEncoder;
    std::unique_ptr<void, DecoderExit> mDecoder;
};
