#pragma once

#include "QZ_AppStyle.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_Localizable.h"
#include "QZ_Paths.h"
#include "QZ_Preferences.h"
#include "QZ_Timing.h"
#include "QZ_TouchScrolling.h"

#include <QTemporaryDir>
#include <QtGlobal>

// The application's world for a screen benchmark, in a throwaway folder: its preferences and
// documents there, the shipped deployment, Chinese texts, virtual time and no log output (the
// figures are the output).
inline void useBenchWorld(const QTemporaryDir &dir)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QZ_Preferences::useFile(dir.filePath(QStringLiteral("preferences.ini")));
    QZ_Paths::setDocumentsFolder(dir.filePath(QStringLiteral("Documents")));
    QZ_DeploymentConfig::shared().loadFile(QStringLiteral(QZ_SHIPPED_DEPLOYMENT));
    QZ_Localizable::useLanguage(QStringLiteral("zh"));
    QZ_Timing::setManual(true);
}

// The look qzwatch starts with, for a benchmark that shows screens (after the QApplication): its
// style, and lists that scroll under a finger with a phone's thin indicator in place of a scroll bar.
inline void useAppLook()
{
    QZ_AppStyle::install();
    QZ_TouchScrolling::enableEverywhere();
}
