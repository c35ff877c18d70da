#include "DevServerWire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray DevServerWire::json(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantList)
        return QJsonDocument(QJsonArray::fromVariantList(value.toList())).toJson(QJsonDocument::Compact);
    return QJsonDocument(QJsonObject::fromVariantMap(value.toMap())).toJson(QJsonDocument::Compact);
}

QByteArray DevServerWire::reply(const QString &word, const QString &status, const QString &echo, const QByteArray &last)
{
    return word.toUtf8() + '&' + status.toUtf8() + '&' + echo.toUtf8() + '&' + last;
}
