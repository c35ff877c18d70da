#include "DevServerWire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray DevServerWire::json(const QVariant &value)
{
    const QByteArray text = value.typeId() == QMetaType::QVariantList
                                ? QJsonDocument(QJsonArray::fromVariantList(value.toList())).toJson(QJsonDocument::Compact)
                                : QJsonDocument(QJsonObject::fromVariantMap(value.toMap())).toJson(QJsonDocument::Compact);
    // A "&" can only stand inside a JSON string: escaped, it reads the same and leaves the "&"
    // between the reply's fields the only ones a peer splits at.
    return QByteArray(text).replace('&', "\\u0026");
}

QByteArray DevServerWire::reply(const QString &word, const QString &status, const QString &echo, const QByteArray &last)
{
    return word.toUtf8() + '&' + status.toUtf8() + '&' + echo.toUtf8() + '&' + last;
}
