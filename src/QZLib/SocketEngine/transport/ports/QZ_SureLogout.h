#pragma once

#include "QZ_PortSlot.h"

// Ending the login as the facade does it (the forced logout of KOT): the shell implements it and
// installs it at start-up. With none installed the engine only closes the socket and clears the
// login flag.
class QZ_SureLogout : public QZ_PortSlot<QZ_SureLogout> {
public:
    virtual ~QZ_SureLogout() = default;
    virtual void qzSureLogout() = 0;
};
