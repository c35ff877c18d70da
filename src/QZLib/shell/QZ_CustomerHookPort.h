#pragma once

#include "QZ_CustomerHooks.h"

// The parsers' customer hooks, answered by QZ_SorvikCustom and QZ_QuenbyCustom.
class QZ_CustomerHookPort : public QZ_CustomerHooks {
public:
    static void install();

    void handleQWear(const QVariantList &wearers) override;
    void postNewBindToQuenby(const QVariantMap &device) override;
};
