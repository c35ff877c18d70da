#pragma once

#include <QList>
#include <QVariantMap>

// Which settings rows a watch gets, in sections: what its model, edition and software version
// offer, the administrator's own row, and in SDK host mode four sections of the host's functions
// in front. Only rows that lead somewhere are listed: a row whose screen this build has not
// registered (yet) is left out, so it appears on its own once its feature registers the screen.
// Built once when the hub opens.
class QZ_SettingMenu {
public:
    using Sections = QList<QList<int>>;

    static Sections build(const QVariantMap &device);
};
