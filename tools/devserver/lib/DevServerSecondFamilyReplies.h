#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

// The bodies every operation of the second family's service answers with, and its ids as the
// phone sends them back.
namespace DevServerSecondFamilyReplies {

inline QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

inline QByteArray failure(int error, const QString &msg)
{
    return json({{"error", error}, {"msg", msg}});
}

inline QByteArray success()
{
    return json({{"error", 0}, {"msg", ""}});
}

// An id keeps whatever JSON type the service gave it, so ids are compared as texts.
inline QString idText(const QJsonValue &id)
{
    return id.isDouble() ? QString::number(qint64(id.toDouble())) : id.toVariant().toString();
}

// Whether an info value has the JSON type its key must have; Undefined stands for an id, which
// comes back as the number or the text the service gave.
inline bool hasType(const QJsonValue &value, QJsonValue::Type type)
{
    return type == QJsonValue::Undefined ? value.isDouble() || value.isString() : value.type() == type;
}

} // namespace DevServerSecondFamilyReplies
