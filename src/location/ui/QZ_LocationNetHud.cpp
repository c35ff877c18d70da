/*
 * Swaps one busy notice for the next by its id, with 0 meaning none.
 */
#include "QZ_LocationNetHud.h"

#include "QZ_Notifier.h"

void QZ_LocationNetHud::show()
{
    hide();
    mBusyId = QZ_Notifier::instance().showBusy(QString(), kTimeoutMsecs);
}

void QZ_LocationNetHud::hide()
{
    if (mBusyId != 0)
        QZ_Notifier::instance().hideBusy(mBusyId);
    mBusyId = 0;
}
