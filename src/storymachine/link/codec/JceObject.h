#pragma once

#include "JceInputStream.h"
#include "JceOutputStream.h"
#include "JceResult.h"
#include "WupSerializableException.h"

#include <QByteArray>
#include <QDataStream>
#include <QString>

#include <type_traits>

// A record that writes its own fields into a stream and reads them back. The entry points
// (toData, fromData, the archive pair) never throw: a failure is an error result, and a partly
// filled record is never handed out.
class JceObject {
public:
    virtual ~JceObject() = default;

    // The record's JCE type name ("KP.SComm"); none for the base classes.
    virtual QString jceType() const { return {}; }
    // Write / read this record's fields at the stream's position.
    virtual void pack(JceOutputStream &stream) const { Q_UNUSED(stream) }
    virtual void unpack(JceInputStream &stream) { Q_UNUSED(stream) }
    virtual QString description() const { return QStringLiteral("{\n}\n"); }

    JceResult<QByteArray> toData() const;

    template <typename Record>
    static JceResult<Record> fromData(const QByteArray &bytes)
    {
        static_assert(std::is_base_of_v<JceObject, Record>);
        if (bytes.isEmpty())
            return JceResult<Record>::failure(QStringLiteral("no bytes"));
        Record record;
        try {
            JceInputStream stream = JceInputStream::streamWithData(bytes);
            record.unpack(stream);
        } catch (const WupSerializableException &failure) {
            return JceResult<Record>::failure(failure.reason());
        }
        return JceResult<Record>::of(std::move(record));
    }

    // Archiving: one byte string holding toData.
    void encodeWithCoder(QDataStream &coder) const;
    template <typename Record>
    static JceResult<Record> initWithCoder(QDataStream &coder)
    {
        QByteArray bytes;
        coder >> bytes;
        if (coder.status() != QDataStream::Ok)
            return JceResult<Record>::failure(QStringLiteral("the archive holds no byte string"));
        return fromData<Record>(bytes);
    }
};
