#pragma once

#include "QZ_PortSlot.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The stored chat messages as the data facade's clean-up reaches them: the names of the files the
// logged-in account's voice messages keep in the voice folder, and removing rows. The core installs
// the database's at start-up; with none installed there are no messages and no row is removed.
class QZ_ChatRecordStore : public QZ_PortSlot<QZ_ChatRecordStore> {
public:
    virtual ~QZ_ChatRecordStore() = default;

    // Each voice message's recording and converted file names (either may be empty).
    virtual QStringList voiceFilesOfWatch(const QString &wearId, const QString &imei) = 0;
    virtual QStringList voiceFilesOfMessage(const QString &wearId, const QString &imei, const QString &voiceId) = 0;
    // Each true when a row went.
    virtual bool removeMessage(const QString &voiceId) = 0;
    virtual bool removeWatchMessages(const QString &imei) = 0;
    // Every account's messages; true when the table was emptied.
    virtual bool removeAllMessages() = 0;
    // Every file name any account's messages name, whatever their type and folder; none when the
    // messages cannot be read.
    virtual std::optional<QSet<QString>> fileNamesOfAllMessages() = 0;
};
