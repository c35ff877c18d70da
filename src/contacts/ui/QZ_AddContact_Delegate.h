#pragma once

#include <QVariantMap>

// Whoever opens the contact editor and takes the edited contact.
class QZ_AddContact_Delegate {
public:
    virtual ~QZ_AddContact_Delegate() = default;
    virtual void QZ_AddContact_Info(const QVariantMap &contact) = 0;
};
