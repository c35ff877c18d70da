#pragma once

#include "QZ_BleCentral.h"

// Centrals on the phone's adapter through the QtBluetooth library (qz_blecentral beside qzwatch),
// loaded with the first central made so that start-up never pays for QtBluetooth. Without the
// library no central is made (the loader logs why).
class QZ_OnDemandBleCentralSource : public QZ_BleCentralSource {
public:
    std::unique_ptr<QZ_BleCentral> makeCentral() override;
};
