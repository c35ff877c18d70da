#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

// Which watch a request was for, by the stamp it carried as its second field. A reply echoes the
// stamp, so its data is filed under the watch that was asked, even when the user switched watches
// while it was on its way. Holds only a bounded number of requests, and forgets them all when the
// link drops: no reply to them can arrive after that.
class QZ_SocketRequestImeis {
public:
    static constexpr int kMaxPending = 32;

    QZ_SocketRequestImeis();

    void remember(const QString &stamp, const QString &imei);
    // The imei of the request with this stamp (forgotten afterwards); empty when none is known.
    QString take(const QString &stamp);
    void clear();

private:
    QHash<QString, QString> mImeis;
    QStringList mOrder; // oldest first
    QObject mLinkObserver;
};
