/*
 * Defines the one-argument constructor, whose parameter hides the member cid; that member stays 0.
 */
#include "BTRequestData.h"

BTRequestData::BTRequestData(qint64 cid) : stamp(0)
{
    Q_UNUSED(cid)
}
