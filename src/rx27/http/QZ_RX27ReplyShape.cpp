/*
 * Checks the lists and records of a reply and words the first thing found wrong. Absent and
 * malformed values both return nullopt, but only a malformed one records a problem, so callers
 * must also look at ok() or finish through outcome(). A shape made by inside() reports on its own,
 * and take() brings its problem back to the outer one.
 */
#include "QZ_RX27ReplyShape.h"

#include <QJsonArray>

#include <algorithm>

namespace {
QString kindOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("a boolean");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("a text");
    case QJsonValue::Array: return QStringLiteral("a list");
    case QJsonValue::Object: return QStringLiteral("a record");
    case QJsonValue::Undefined: break;
    }
    // Reached for Undefined, which is what a missing key yields when wrongType looks it up.
    return QStringLiteral("nothing");
}
} // namespace

std::optional<QList<QJsonObject>> QZ_RX27ReplyShape::records(const QJsonObject &object, const QString &key, qsizetype keep)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isArray()) {
        wrong(pathOf(key), value, "a list");
        return std::nullopt;
    }
    const QJsonArray array = value.toArray();
    // A list of 30 with keep 21 yields 21 records; a negative keep counts as 0 and yields an empty
    // list.
    const qsizetype kept = std::min(array.size(), std::max<qsizetype>(0, keep));
    QList<QJsonObject> list;
    list.reserve(kept);
    for (qsizetype i = 0; i < kept; ++i) {
        // One element that is not an object rejects the whole list, but elements past the cut are
        // not looked at.
        if (!array.at(i).isObject()) {
            wrong(QStringLiteral("%1[%2]").arg(pathOf(key)).arg(i), array.at(i), "a record");
            return std::nullopt;
        }
        list.append(array.at(i).toObject());
    }
    return list;
}

std::optional<QJsonObject> QZ_RX27ReplyShape::record(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isObject()) {
        wrong(pathOf(key), value, "a record");
        return std::nullopt;
    }
    return value.toObject();
}

QZ_RX27ReplyShape QZ_RX27ReplyShape::inside(const QString &key, qsizetype index) const
{
    // The new shape carries the path but no problem, even if this one already has one.
    return QZ_RX27ReplyShape(QStringLiteral("%1[%2]").arg(pathOf(key)).arg(index));
}

void QZ_RX27ReplyShape::wrongType(const QJsonObject &object, const QString &key, const char *expected)
{
    wrong(pathOf(key), object.value(key), expected);
}

void QZ_RX27ReplyShape::take(const QZ_RX27ReplyShape &inner)
{
    // Taking inner shapes in reading order keeps the earliest problem, since later ones are
    // ignored.
    if (ok())
        mProblem = inner.mProblem;
}

void QZ_RX27ReplyShape::wrong(const QString &path, const QJsonValue &value, const char *expected)
{
    if (ok())
        mProblem = QStringLiteral("\"%1\" is %2, not %3").arg(path, kindOf(value), QLatin1String(expected));
}

QString QZ_RX27ReplyShape::pathOf(const QString &key) const
{
    // With the path "data[2]", the key "detailList" gives "data[2].detailList"; at the top level
    // the key stands alone.
    return mPath.isEmpty() ? key : mPath + QLatin1Char('.') + key;
}
