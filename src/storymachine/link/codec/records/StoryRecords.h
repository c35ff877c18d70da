/*
 * Turns a class name known only at run time into a compile-time record type.
 * withStoryRecordClass() wraps the caller's functor in a ByName and offers the name to one record
 * class after another until one accepts it. A new record class needs both its include and its own
 * line in that chain, or its name is answered with false.
 */
#pragma once

// The story service's 32 record classes, reached by class name.

#include "MaSPFile.h"
#include "MaSRFile.h"
#include "MaSStory.h"
#include "SCargo.h"
#include "SComm.h"
#include "SComm1.h"
#include "SGetCGStorysReq.h"
#include "SGetCGtorysResp.h"
#include "SGetCustomGuideInfoReq.h"
#include "SGetCustomGuideInfoResp.h"
#include "SGetInstrumentReq.h"
#include "SGetInstrumentResp.h"
#include "SGetInstrumentStoryListReq.h"
#include "SGetInstrumentStoryListResp.h"
#include "SGetPlayStorysReq.h"
#include "SGetPlayStorysResp.h"
#include "SGetSleepStoryReq.h"
#include "SGetSleepStoryResp.h"
#include "SGuideAlbum.h"
#include "SGuideTypeInfo.h"
#include "SInstrument.h"
#include "SMBannerRequest.h"
#include "SMBannerResource.h"
#include "SMBannerResponse.h"
#include "SOS.h"
#include "SOSItem.h"
#include "SPage.h"
#include "SPrice.h"
#include "SRComm.h"
#include "SRFile.h"
#include "SSingleMachineStoryRequest.h"
#include "SSingleMachineStoryResponse.h"

#include <QString>

namespace StoryRecordsDetail {
// Tests one record class per call: the class is the template argument of operator(), the name its
// ordinary argument.
template <typename F>
struct ByName {
    // A reference, so the caller's functor itself is called and keeps any state it gathers. It
    // also lets the const operator() call a functor whose own operator is not const.
    F &f;
    template <typename Record>
    bool operator()(const QString &className) const
    {
        // The match is exact and case-sensitive: "SOSItem" finds that class, but its wire name
        // "KP.SOSItem" does not.
        if (className != Record::className())
            return false;
        // This call is compiled for every class in the chain, whatever name arrives, so the
        // functor must accept all of them. What it returns is dropped; true means only that the
        // name was found.
        f.template operator()<Record>();
        return true;
    }
};
} // namespace StoryRecordsDetail

// Calls f.template operator()<Record>() for the record class of that name; false for a name that
// is none of them.
template <typename F>
bool withStoryRecordClass(const QString &className, F &&f)
{
    const StoryRecordsDetail::ByName<F> visit{f};
    // The || chain stops at the first match, so the functor runs at most once. "SOSItem", for
    // instance, is tried after fourteen other classes, and those behind it are not asked.
    return false
        || visit.template operator()<SComm>(className)
        || visit.template operator()<SRComm>(className)
        || visit.template operator()<MaSPFile>(className)
        || visit.template operator()<MaSRFile>(className)
        || visit.template operator()<MaSStory>(className)
        || visit.template operator()<SGuideTypeInfo>(className)
        || visit.template operator()<SGuideAlbum>(className)
        || visit.template operator()<SGetCustomGuideInfoReq>(className)
        || visit.template operator()<SGetCustomGuideInfoResp>(className)
        || visit.template operator()<SGetCGStorysReq>(className)
        || visit.template operator()<SGetCGtorysResp>(className)
        || visit.template operator()<SSingleMachineStoryRequest>(className)
        || visit.template operator()<SSingleMachineStoryResponse>(className)
        || visit.template operator()<SOS>(className)
        || visit.template operator()<SOSItem>(className)
        || visit.template operator()<SComm1>(className)
        || visit.template operator()<SMBannerRequest>(className)
        || visit.template operator()<SMBannerResponse>(className)
        || visit.template operator()<SMBannerResource>(className)
        || visit.template operator()<SPrice>(className)
        || visit.template operator()<SCargo>(className)
        || visit.template operator()<SPage>(className)
        || visit.template operator()<SRFile>(className)
        || visit.template operator()<SInstrument>(className)
        || visit.template operator()<SGetInstrumentReq>(className)
        || visit.template operator()<SGetInstrumentResp>(className)
        || visit.template operator()<SGetInstrumentStoryListReq>(className)
        || visit.template operator()<SGetInstrumentStoryListResp>(className)
        || visit.template operator()<SGetPlayStorysReq>(className)
        || visit.template operator()<SGetPlayStorysResp>(className)
        || visit.template operator()<SGetSleepStoryReq>(className)
        || visit.template operator()<SGetSleepStoryResp>(className);
}
