#pragma once

#include "QZ_BoundedWebView.h"
#include "QZ_WebView.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QVariant>

#include <algorithm>

// The engine's page behind a web view, read through its properties (the tests link no engine):
// whether it loads, how tall it is drawn and where it stands as its last frame told, and the
// process that renders it.
class EnginePage {
public:
    explicit EnginePage(QZ_WebView *view)
    {
        if (auto *bounded = dynamic_cast<QZ_BoundedWebView *>(view))
            view = bounded->held();
        if (auto *owner = dynamic_cast<QObject *>(view)) {
            const QList<QObject *> children = owner->children();
            const auto page = std::find_if(children.begin(), children.end(),
                                           [](const QObject *child) { return child->inherits("QWebEnginePage"); });
            mPage = page == children.end() ? nullptr : *page;
        }
    }
    QObject *object() const { return mPage; }
    bool isLoading() const { return mPage->property("loading").toBool(); }
    int drawnHeight() const { return qRound(mPage->property("contentsSize").toSizeF().height()); }
    int scrollY() const { return qRound(mPage->property("scrollPosition").toPointF().y()); }
    // 0 while no renderer runs the page.
    qint64 renderProcessPid() const { return mPage->property("renderProcessPid").toLongLong(); }

private:
    QObject *mPage = nullptr;
};
