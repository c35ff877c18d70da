#include "QZ_ScriptedCurrentWifi.h"

#include <QPointer>

std::optional<QZ_WifiNetwork> QZ_ScriptedCurrentWifi::networkOf(const QString &text)
{
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash <= 0)
        return std::nullopt;
    return QZ_WifiNetwork{text.mid(slash + 1), text.left(slash)};
}

void QZ_ScriptedCurrentWifi::currentNetwork(QObject *context, Answer answer)
{
    ++mQuestions;
    // The network of the moment asked, as a system answers what it saw then.
    QMetaObject::invokeMethod(
        this,
        [context = QPointer<QObject>(context), answer = std::move(answer), network = mNetwork] {
            if (context && answer)
                answer(network);
        },
        Qt::QueuedConnection);
}
