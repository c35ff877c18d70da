#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The codec's one failure, raised deep inside a stream and caught at the record and packet entry
// points, which turn it into an error result: no exception leaves the codec.
class WupSerializableException : public std::exception {
public:
    explicit WupSerializableException(const QString &reason) : m_reason(reason), m_what(reason.toUtf8()) {}
    const QString &reason() const { return m_reason; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_reason;
    QByteArray m_what;
};
