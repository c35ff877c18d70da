#pragma once

#include <QString>

// The web host of the application's information pages (agreement, announcements, location help,
// instructions): the news service's host (deployment role "N1") under "/news/". Openers add the
// page's name.
class QZ_NewsWebHost {
public:
    static QString url();
    static QString pageUrl(const QString &pageName) { return url() + pageName; }
};
