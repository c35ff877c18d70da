#pragma once

#include "QZ_PortSlot.h"

#include <QString>

// Whose rows the database reads and writes: the logged-in account as the data facade knows it. The
// core installs it at start-up; with none installed no account is logged in, so the engine reads
// no row of either table and stores none.
class QZ_DatabaseAccount : public QZ_PortSlot<QZ_DatabaseAccount> {
public:
    virtual ~QZ_DatabaseAccount() = default;
    virtual QString loginUid() const = 0;
};
