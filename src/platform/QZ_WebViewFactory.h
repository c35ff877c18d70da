#pragma once

#include "QZ_WebView.h"

#include <QString>
#include <functional>
#include <memory>

// Where web views come from. The engine (QtWebEngine) lives in a library of its own that is
// loaded on the first view, so start-up never pays for it; tests install a maker of doubles.
class QZ_WebViewFactory {
public:
    using Maker = std::function<std::unique_ptr<QZ_WebView>()>;

    // nullptr when the engine library cannot be loaded; the reason is logged. The view asks its
    // pages in the application's language, and its loads end within QZ_BoundedWebView's bound.
    static std::unique_ptr<QZ_WebView> create();
    // A maker used in place of the engine; an empty maker returns to the engine.
    static void install(Maker maker);
    static bool isEngineLoaded();
};
