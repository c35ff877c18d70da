/*
 * Makes a web view with the installed maker or, without one, through the function the engine
 * library exports. Whichever made it, the view is given the application's language and wrapped in
 * a QZ_BoundedWebView.
 */
#include "QZ_WebViewFactory.h"

#include "QZ_BoundedWebView.h"
#include "QZ_Localizable.h"
#include "QZ_ModuleLibrary.h"

#include <QDebug>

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

EngineEntry loadEngine()
{
    // The lookup goes by name and the cast checks nothing, so EngineEntry must match the signature
    // of the exported function.
    const auto entry = reinterpret_cast<EngineEntry>(
        QZ_ModuleLibrary::resolve(QLatin1String(kLibraryName), QStringLiteral(QZ_WEBENGINE_BUILD_PATH), kEntryName));
    if (!entry)
        qWarning() << "pages cannot be shown without the web engine";
    return entry;
}
} // namespace

std::unique_ptr<QZ_WebView> QZ_WebViewFactory::create()
{
    std::unique_ptr<QZ_WebView> view;
    // A maker that returns null does not lead on to the engine; the caller gets the null.
    if (installedMaker()) {
        view = installedMaker()();
    } else if (EngineEntry entry = loadEngine()) {
        view.reset(entry());
    }
    if (!view)
        return view;
    view->setPageLanguage(QZ_Localizable::currentLanguage());
    return std::make_unique<QZ_BoundedWebView>(std::move(view));
}

void QZ_WebViewFactory::install(Maker maker)
{
    installedMaker() = std::move(maker);
}

bool QZ_WebViewFactory::isEngineLoaded()
{
    return QZ_ModuleLibrary::isLoaded(QLatin1String(kLibraryName));
}
