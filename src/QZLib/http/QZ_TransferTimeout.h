#pragma once

#include <QtGlobal>

class QNetworkReply;

// The transfer time-out of a request, on QZ_Timing's time: a reply that moves no byte for the
// given time is aborted, as QNetworkRequest's own transfer time-out would abort it.
class QZ_TransferTimeout {
public:
    static void watch(QNetworkReply *reply, qint64 msecs);
};
