#pragma once

#include "QZ_PortSlot.h"

class QObject;

// Where the customer-service chat page comes from. On a phone the service's library brings its
// own page; here the application installs one from the floor that has screens, since this floor
// has none.
class QZ_CustomerServicePages : public QZ_PortSlot<QZ_CustomerServicePages> {
public:
    virtual ~QZ_CustomerServicePages() = default;

    // Pushes a new chat page on the navigation flow; nothing when there is no flow.
    virtual void pushPage(QObject *navigation) = 0;
    // Takes the last pushed page away: pops it when it is on top, else removes it from its flow.
    virtual void removePage() = 0;
};
