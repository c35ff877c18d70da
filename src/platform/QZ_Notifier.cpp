#include "QZ_Notifier.h"

#include "QZ_Localizable.h"
#include "QZ_RecordingNotifier.h"

namespace {
QZ_Notifier *gInstalled = nullptr;
}

QZ_Notifier &QZ_Notifier::instance()
{
    static QZ_RecordingNotifier fallback;
    return gInstalled ? *gInstalled : fallback;
}

void QZ_Notifier::setInstance(QZ_Notifier *notifier)
{
    gInstalled = notifier;
}

void QZ_Notifier::showPlainAlert(const QString &message)
{
    instance().showAlert(QZ_Localizable::text("温馨提示"), message, {QZ_Localizable::text("确定")});
}
