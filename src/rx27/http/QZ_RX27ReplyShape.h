#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The structure of a reply's result: a key that holds a list holds an array of records, one that
// holds a record an object. A key left out is none (each operation says what that means); a key
// holding anything else makes the reply malformed, and the problem names it by its path and says
// what it is, such as "data[2].detailList" is a text, not a list. The first problem found stays.
class QZ_RX27ReplyShape {
public:
    explicit QZ_RX27ReplyShape(QString path = {}) : mPath(std::move(path)) {}

    // At most the first keep records are read: a list longer than what was asked for is cut, not
    // held.
    std::optional<QList<QJsonObject>> records(const QJsonObject &object, const QString &key, qsizetype keep);
    std::optional<QJsonObject> record(const QJsonObject &object, const QString &key);
    // The first keep records of the list under key, read record by record with Record::fromJson.
    template <typename Record>
    std::optional<QList<Record>> list(const QJsonObject &object, const QString &key, qsizetype keep)
    {
        const std::optional<QList<QJsonObject>> found = records(object, key, keep);
        if (!found)
            return std::nullopt;
        QList<Record> read;
        read.reserve(found->size());
        for (const QJsonObject &record : *found)
            read.append(Record::fromJson(record));
        return read;
    }
    // The path of element i of the list under key, for reading inside it.
    QZ_RX27ReplyShape inside(const QString &key, qsizetype index) const;
    // Notes that the key's value is not what was expected (for a key that holds neither a list
    // nor a record).
    void wrongType(const QJsonObject &object, const QString &key, const char *expected);

    const QString &problem() const { return mProblem; }
    bool ok() const { return mProblem.isEmpty(); }
    // Takes the problems found inside an element.
    void take(const QZ_RX27ReplyShape &inner);
    // The result read when the shape held, else none with the problem told.
    template <typename Result>
    std::optional<Result> outcome(Result result, QString *problem) const
    {
        *problem = mProblem;
        return ok() ? std::optional<Result>(std::move(result)) : std::nullopt;
    }

private:
    QString pathOf(const QString &key) const;
    void wrong(const QString &path, const QJsonValue &value, const char *expected);

    QString mPath;
    QString mProblem;
};
