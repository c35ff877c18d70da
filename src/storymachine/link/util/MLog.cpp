/*
 * Writes trace text, unquoted, to a logging category whose default threshold is warning.
 */
#include "MLog.h"

#include <QDebug>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcStory, "qz.story", QtWarningMsg)
} // namespace

void MLog::myLog(const QString &text)
{
    qCDebug(lcStory).noquote() << text;
}
