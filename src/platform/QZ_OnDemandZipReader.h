#pragma once

#include "QZ_ZipReader.h"

#include <memory>

// Zip readers of the unzip library (qz_unzip beside qzwatch), loaded with the first archive read
// so that start-up never pays for minizip.
namespace QZ_OnDemandZipReader {
// A new reader (any thread); nullptr, warned once, without the library.
std::unique_ptr<QZ_ZipReader> create();
} // namespace QZ_OnDemandZipReader
