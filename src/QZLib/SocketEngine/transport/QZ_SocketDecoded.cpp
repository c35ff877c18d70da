#include "QZ_SocketDecoded.h"

#include <QDebug>

namespace {
constexpr qsizetype kLoggedWordLength = 40; // a garbage payload is not copied into the log whole
} // namespace

void QZ_SocketDecoded::logDropped(const QString &payload, const QString &why)
{
    qWarning() << "reply" << payload.left(kLoggedWordLength).section(QLatin1Char('&'), 0, 0) << "dropped:" << why;
}

void QZ_SocketDecoded::logDropped(const QByteArray &payload, const QString &why)
{
    logDropped(QString::fromLatin1(payload.left(kLoggedWordLength)), why);
}
