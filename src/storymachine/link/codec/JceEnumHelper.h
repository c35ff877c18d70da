#pragma once

#include <QString>

#include <limits>

// A base for turning enum values into names and back; an enum of the records derives from it and
// answers for its own values. The base knows no value.
class JceEnumHelper {
public:
    virtual ~JceEnumHelper() = default;
    virtual QString etos(qint64 value) const { Q_UNUSED(value) return {}; }
    virtual qint64 stoe(const QString &name) const { Q_UNUSED(name) return std::numeric_limits<qint64>::min(); }
    QString eto_s(qint64 value) const { return etos(value); }
    qint64 _stoe(const QString &name) const { return stoe(name); }
};
