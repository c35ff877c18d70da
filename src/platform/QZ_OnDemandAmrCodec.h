#pragma once

#include "QZ_AmrCodec.h"

#include <memory>

// AMR-NB codecs of the AMR codec library (qz_amrcodec beside qzwatch), loaded with the first voice
// converted so that start-up never pays for opencore-amrnb.
namespace QZ_OnDemandAmrCodec {
// A new codec (any thread); nullptr, warned once, without the library.
std::unique_ptr<QZ_AmrCodec> create();
} // namespace QZ_OnDemandAmrCodec
