#pragma once

#include "QZ_ShareService.h"

class QObject;

// The application's own share: the product name, the promotional sentence ending with the maker's
// web site, the icon, and a link to the site, on the platforms the phone offers.
class QZ_AppShareSheet {
public:
    // False, and nothing shown, without a share key or a platform to offer.
    static bool present(QObject *presenter, QZ_ShareService::ShareCompletion completion = {});
};
