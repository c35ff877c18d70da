#pragma once

#include "QZ_RX27Request.h"

#include <optional>
#include <utility>

// One operation of the family's service with its typed info and result. An operation is a struct
// with its code (kOperation), its info record (Info, written by toJson() with the wire keys) and
// its result (Result, read by fromJson() from a successful reply; a reply whose result is not
// shaped as the operation's ends the call as malformed, with the problem as its message).
template <typename Op>
class QZ_RX27Call : public QZ_RX27Request {
public:
    using Info = typename Op::Info;
    using Result = typename Op::Result;

    QZ_RX27Call(Info info, Feedback feedback, QObject *parent = nullptr)
        : QZ_RX27Request(Op::kOperation, info.toJson(), feedback, parent), mInfo(std::move(info))
    {
    }

    // What was sent.
    const Info &info() const { return mInfo; }
    // The result of a successful call; empty before and after any other outcome.
    const Result &result() const { return mResult; }

    // The call a finished job is (the job must be one of this operation).
    static QZ_RX27Call *of(QZ_HttpJob *job) { return static_cast<QZ_RX27Call *>(job); }

protected:
    QString readResult(const QJsonObject &reply) override
    {
        QString problem;
        std::optional<Result> result = Result::fromJson(reply, &problem);
        if (!result)
            return problem;
        mResult = std::move(*result);
        return {};
    }

private:
    Info mInfo;
    Result mResult;
};

// The result of an operation whose reply carries nothing past "error" and "msg".
struct QZ_RX27NoResult {
    static std::optional<QZ_RX27NoResult> fromJson(const QJsonObject &, QString *) { return QZ_RX27NoResult(); }
};
