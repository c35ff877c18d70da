#pragma once

#include "QZ_HttpJob.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The form posts of the account service: fields percent-encoded in the order given, and the post of
// a plain form (no operation number, auth block or info record) to a path of the service.
class QZ_AccountForm {
public:
    using Fields = QList<QPair<QString, QString>>;

    // Every byte outside the unreserved set is escaped, so '+', '&' and '=' arrive as sent.
    static QByteArray encode(const Fields &fields);
    // A post of the fields to the account service's address followed by path.
    static QZ_HttpJob::Request plainPost(const QString &path, const Fields &fields, bool carriesSecret);
};
