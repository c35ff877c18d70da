#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Which watch a request was for, by the stamp it carried as its second field. A reply echoes the
// stamp, so its data is filed under the watch that was asked, even when the user switched watches
// while it was on its way. Holds only a bounded number of requests.
class QZ_SocketRequestImeis {
public:
    static constexpr int kMaxPending = 32;

    void remember(const QString &stamp, const QString &imei);
    // The imei of the request with this stamp (forgotten afterwards); empty when none is known.
    QString take(const QString &stamp);
    void clear();

private:
    QHash<QString, QString> mImeis;
    QStringList mOrder; // oldest first
};
