/*
 * Holds the single shared hook set, constructed on first use.
 */
#include "QZ_FeatureHooks.h"

QZ_FeatureHooks &QZ_FeatureHooks::shared()
{
    static QZ_FeatureHooks hooks;
    return hooks;
}
