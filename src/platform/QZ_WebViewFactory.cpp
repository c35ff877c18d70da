#include "QZ_WebViewFactory.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibrary>

namespace {
// The one entry point the engine library exports.
using EngineEntry = QZ_WebView *(*)();
constexpr char kEntryName[] = "qz_createWebEngineView";
constexpr char kLibraryName[] = "qz_webengine";

QZ_WebViewFactory::Maker &installedMaker()
{
    static QZ_WebViewFactory::Maker maker;
    return maker;
}

EngineEntry &loadedEntry()
{
    static EngineEntry entry = nullptr;
    return entry;
}

// Beside the executable (installed, or the application in the build folder), else where the
// build put it. Never a path from outside input.
EngineEntry loadEngine()
{
    EngineEntry &entry = loadedEntry();
    if (entry)
        return entry;
    const QStringList candidates{QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kLibraryName)),
                                 QStringLiteral(QZ_WEBENGINE_BUILD_PATH)};
    for (const QString &path : candidates) {
        QLibrary library(path);
        if (!library.load())
            continue;
        entry = reinterpret_cast<EngineEntry>(library.resolve(kEntryName));
        if (entry)
            return entry;
        qWarning() << "web engine library lacks its entry:" << library.fileName();
    }
    qWarning() << "web engine library not found; pages cannot be shown";
    return nullptr;
}
} // namespace

std::unique_ptr<QZ_WebView> QZ_WebViewFactory::create()
{
    if (installedMaker())
        return installedMaker()();
    EngineEntry entry = loadEngine();
    return entry ? std::unique_ptr<QZ_WebView>(entry()) : nullptr;
}

void QZ_WebViewFactory::install(Maker maker)
{
    installedMaker() = std::move(maker);
}

bool QZ_WebViewFactory::isEngineLoaded()
{
    return loadedEntry() != nullptr;
}
