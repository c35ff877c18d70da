#pragma once

#include <QVariantList>

// What the home tab reads of the second family, with the answers that hold while no second family
// is installed: supported, with no device bound (an empty list, never an absent one), so the
// placeholder tab and the add-type choice are offered; the scan-add flag then stays off.
class QZ_SecondFamilyAccess {
public:
    static QVariantList getRX27Array();
    static bool isSupportRX27();
    static void setMIsScanAddRX27(bool scanAdd);
};
