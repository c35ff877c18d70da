#pragma once

#include "BTWupBaseService.h"

#include <QtGlobal>

// The three calls of the story servant "machine".

// Albums or stories a list request asks for; a reply holding more is cut to it.
inline constexpr quint32 kStoryListCount = 100;

// The good-habit guide list.
class BTGetGuideListService : public BTWupBaseService {
    Q_OBJECT
public:
    // The guide list asks as the module's fixed device.
    static constexpr quint32 kGuideDevice = 60088888;

    explicit BTGetGuideListService(qint64 lastID, QObject *parent = nullptr);
    qint64 lastID() const { return mLastID; }

protected:
    QString servantName() const override { return QStringLiteral("machine"); }
    QString wupFunction() const override { return QStringLiteral("getCustomGuideList"); }
    std::unique_ptr<JceObject> getJceObj() const override;
    QString wupResponseClass() const override;
    RecordReader responseRecordReader() const override;

private:
    qint64 mLastID;
};

// The stories of one guide.
class BTGetCGStoryListService : public BTWupBaseService {
    Q_OBJECT
public:
    BTGetCGStoryListService(qint64 guideID, qint64 lastID, QObject *parent = nullptr);
    qint64 guideID() const { return mGuideID; }
    qint64 lastID() const { return mLastID; }

protected:
    QString servantName() const override { return QStringLiteral("machine"); }
    QString wupFunction() const override { return QStringLiteral("getCGStoryList"); }
    std::unique_ptr<JceObject> getJceObj() const override;
    QString wupResponseClass() const override;
    RecordReader responseRecordReader() const override;

private:
    qint64 mGuideID;
    qint64 mLastID;
};

// One story with fresh play addresses; its reply is under "rsp".
class BTGetSingleMachineStoryService : public BTWupBaseService {
    Q_OBJECT
public:
    explicit BTGetSingleMachineStoryService(qint64 storyID, QObject *parent = nullptr);
    qint64 storyID() const { return mStoryID; }

protected:
    QString servantName() const override { return QStringLiteral("machine"); }
    QString wupFunction() const override { return QStringLiteral("getSingleMachineStory"); }
    QString wupRespond() const override { return QStringLiteral("rsp"); }
    std::unique_ptr<JceObject> getJceObj() const override;
    QString wupResponseClass() const override;
    RecordReader responseRecordReader() const override;

private:
    qint64 mStoryID;
};
