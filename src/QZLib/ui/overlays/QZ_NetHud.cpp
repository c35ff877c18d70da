/*
 * Holds one of the notifier's busy indicators by its id, with 0 meaning none.
 */
#include "QZ_NetHud.h"

#include "QZ_Notifier.h"

void QZ_NetHud::show()
{
    // Overwriting the id without this would leave the old indicator running until its time-out.
    hide();
    mBusyId = QZ_Notifier::instance().showBusy(QString(), kTimeoutMsecs);
}

void QZ_NetHud::hide()
{
    if (mBusyId != 0)
        QZ_Notifier::instance().hideBusy(mBusyId);
    mBusyId = 0;
}
