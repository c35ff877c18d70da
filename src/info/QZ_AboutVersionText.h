#pragma once

#include <QString>

// The about page's version line: "<name> V<short version>(<build>)", the build being what follows
// the bundle version's last "." (the whole bundle version when it has none); edition 20004 shows
// "<name> V<short version>".
class QZ_AboutVersionText {
public:
    static QString text(const QString &productName, const QString &shortVersion, const QString &bundleVersion,
                        int edition);
};
