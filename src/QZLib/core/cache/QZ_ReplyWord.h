#pragma once

#include "QZ_SocketKeys.h"

#include <QLatin1String>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstddef>

// A reply or push word of the device server, declared once by the command class that decodes it,
// with the rule that says whether a reply of it succeeded. Registrations and subscriptions take
// this type, so a text does not convert to it: they name the command class's constant, and a typo
// or a rename cannot cut a subscriber off from its replies without failing to build.
class QZ_ReplyWord {
public:
    // Where a reply of the word carries its status: inside para (most replies) or beside it at
    // the top of the record (the contact replies, the wish push, the story toy's registration).
    enum class StatusIn { Para, Record };

    template <std::size_t N>
    explicit constexpr QZ_ReplyWord(const char (&text)[N], StatusIn statusIn = StatusIn::Para)
        : mText(text)
        , mSize(qsizetype(N - 1))
        , mStatusIn(statusIn)
    {
    }

    constexpr QLatin1String text() const { return QLatin1String(mText, mSize); }
    QString toString() const { return QString::fromLatin1(mText, mSize); }
    operator QString() const { return toString(); }

    // The status a record {cmd, id, para} of the word carries, where the word carries it.
    QVariant statusOf(const QVariantMap &record) const
    {
        using namespace QZ_SocketKeys;
        return mStatusIn == StatusIn::Record ? record.value(kStatus) : record.value(kPara).toMap().value(kStatus);
    }
    // A reply succeeded when its status is the text "0"; a push posted without a status did not
    // answer anything.
    bool succeeded(const QVariantMap &record) const
    {
        const QVariant status = statusOf(record);
        return status.typeId() == QMetaType::QString && status.toString() == QZ_SocketKeys::kStatusOk;
    }

    friend bool operator==(const QZ_ReplyWord &a, const QZ_ReplyWord &b) { return a.text() == b.text(); }
    friend bool operator==(const QString &text, const QZ_ReplyWord &word) { return text == word.text(); }

private:
    const char *mText;
    qsizetype mSize;
    StatusIn mStatusIn;
};
