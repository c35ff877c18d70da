#pragma once

#include "BTBaseService.h"
#include "JceObject.h"

#include <memory>

// A story call whose body and reply are WUP packets: the request record under "req", sent to a
// servant's function; the reply record under wupRespond() ("resp" unless a service says otherwise).
class BTWupBaseService : public BTBaseService {
    Q_OBJECT
public:
    explicit BTWupBaseService(QObject *parent = nullptr);

protected:
    QByteArray getPostData() const override;
    QString wupRespond() const override { return QStringLiteral("resp"); }
    virtual QString servantName() const { return QStringLiteral("story"); }
    virtual std::unique_ptr<JceObject> getJceObj() const { return nullptr; }
    virtual QString wupFunction() const { return {}; }

    // Reads the reply's record of the given class under wupRespond(); none when it does not read.
    template <typename Record>
    RecordReader recordReader() const
    {
        return [respond = wupRespond()](const UniAttribute &attributes) -> std::shared_ptr<const JceObject> {
            std::optional<Record> record = attributes.objectWithNameInAttributes<Record>(respond);
            return record ? std::make_shared<const Record>(std::move(*record)) : nullptr;
        };
    }
};
