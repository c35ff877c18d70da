#pragma once

#include <QVariantMap>

// Whoever opens the extended-number editor and takes its result: the entry, and the position it
// was opened for (-1 or the list's end for a new entry).
class QZ_EditNewFnsDelegate {
public:
    virtual ~QZ_EditNewFnsDelegate() = default;
    virtual void QZ_EditNewFns_FinishWithIndex(const QVariantMap &entry, int index) = 0;
};
