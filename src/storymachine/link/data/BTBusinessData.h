#pragma once

#include <QString>
#include <QtGlobal>

// An operator's business item the module declares; nothing creates one.
class BTBusinessData {
public:
    virtual ~BTBusinessData() = default;

    // One line for logs, the two times shown as dates.
    QString description() const;

    qint32 businessType = 0;
    qint64 ID = 0;
    QString title;
    QString picUrl;
    QString runUrl;
    QString openUrl;
    QString desc;
    double beginTime = 0; // seconds since 1970
    double endTime = 0;
    qint64 hot = 0;
};
