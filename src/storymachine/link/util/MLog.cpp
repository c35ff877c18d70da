#include "MLog.h"

#include <QDebug>

void MLog::myLog(const QString &text)
{
    qInfo().noquote() << text;
}
