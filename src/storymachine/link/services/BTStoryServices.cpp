/*
 * Builds the request records of three story calls and names the record type each reply is read
 * into. The services keep only the ids given at construction, and getJceObj makes a new record
 * from them each time, owned by the caller. The two list calls share listComm; the single story
 * needs just its id.
 */
#include "BTStoryServices.h"

#include "BTUtilityClass.h"
#include "KPScreen.h"
#include "StoryRecords.h"

namespace {
// The common part of the two list requests.
SComm listComm(quint32 device, qint64 lastID)
{
    // Only the device and the last id differ between the two callers. The id is narrowed without a
    // check: 4294967297 is sent as 1, and -1 as 4294967295.
    SComm comm;
    comm.uDevice = device;
    comm.uLC = quint32(KPScreen::getLC());
    comm.uStamp = 0;
    comm.uAgeplanID = 99;
    comm.uLastID = quint32(lastID); // the low 32 bits
    comm.uCount = kStoryListCount;
    comm.ePic = 0;
    comm.lUser = 0;
    comm.strTicket = QString();
    comm.uDistrict = 0;
    comm.uBirthday = 0;
    comm.uGender = 0;
    return comm;
}
} // namespace

BTGetGuideListService::BTGetGuideListService(qint64 lastID, QObject *parent) : BTWupBaseService(parent), mLastID(lastID) {}

std::unique_ptr<JceObject> BTGetGuideListService::getJceObj() const
{
    auto request = std::make_unique<SGetCustomGuideInfoReq>();
    request->sComm = listComm(kGuideDevice, mLastID);
    return request;
}

QString BTGetGuideListService::wupResponseClass() const
{
    return SGetCustomGuideInfoResp::className();
}

BTBaseService::RecordReader BTGetGuideListService::responseRecordReader() const
{
    // Must name the same record type as wupResponseClass, so change the two together.
    return recordReader<SGetCustomGuideInfoResp>();
}

BTGetCGStoryListService::BTGetCGStoryListService(qint64 guideID, qint64 lastID, QObject *parent)
    : BTWupBaseService(parent), mGuideID(guideID), mLastID(lastID)
{
}

std::unique_ptr<JceObject> BTGetCGStoryListService::getJceObj() const
{
    auto request = std::make_unique<SGetCGStorysReq>();
    // Unlike the guide list, which uses the fixed kGuideDevice, this call asks as the device the
    // library reports.
    request->sComm = listComm(BTUtilityClass::getVedeVeveLibDeviceID(), mLastID);
    request->uGuideID = quint32(mGuideID);
    return request;
}

QString BTGetCGStoryListService::wupResponseClass() const
{
    return SGetCGtorysResp::className();
}

BTBaseService::RecordReader BTGetCGStoryListService::responseRecordReader() const
{
    return recordReader<SGetCGtorysResp>();
}

BTGetSingleMachineStoryService::BTGetSingleMachineStoryService(qint64 storyID, QObject *parent)
    : BTWupBaseService(parent), mStoryID(storyID)
{
}

std::unique_ptr<JceObject> BTGetSingleMachineStoryService::getJceObj() const
{
    auto request = std::make_unique<SSingleMachineStoryRequest>();
    // Narrowed to 32 bits like the list ids, while storyID() still returns the full value.
    request->uStoryID = quint32(mStoryID);
    return request;
}

QString BTGetSingleMachineStoryService::wupResponseClass() const
{
    return SSingleMachineStoryResponse::className();
}

BTBaseService::RecordReader BTGetSingleMachineStoryService::responseRecordReader() const
{
    return recordReader<SSingleMachineStoryResponse>();
}
