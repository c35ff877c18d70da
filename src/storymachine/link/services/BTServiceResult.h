#pragma once

#include "JceObject.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

// A failure of a story-service call: its domain and code, nothing else.
struct BTServiceError {
    static inline const QString kWupDomain = QStringLiteral("KP.wup");
    static inline const QString kServiceDomain = QStringLiteral("net.vedeveve.story.service");

    QString domain;
    int code = 0;
    bool operator==(const BTServiceError &) const = default;
};

// What one call gives its delegate: the reply value, or an error (with the JSON form's reply
// beside it, or an empty map).
struct BTServiceResult {
    std::optional<BTServiceError> error;
    QVariant data;                            // a number or a text reply, or the JSON form's map
    std::shared_ptr<const JceObject> record;  // a record reply
    QVariantMap ret;                          // the JSON form's failed reply

    bool ok() const { return !error.has_value(); }
    static BTServiceResult failure(const QString &domain, int code, QVariantMap ret = {})
    {
        return {BTServiceError{domain, code}, {}, nullptr, std::move(ret)};
    }
};

// The receiver of a service's result (an action); held weakly.
class BTReceiveDataDelegate : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void receiveData(const BTServiceResult &result) { Q_UNUSED(result) }
};
