/*
 * Runs the base class's sending step, then tells a delegate that still exists.
 */
#include "BTVelaHTTPRequest.h"

void BTVelaHTTPRequest::sending()
{
    KPVelaHTTPRequest::sending();
    if (mDelegate)
        mDelegate->requestStartedOnRquestThread(this);
}
