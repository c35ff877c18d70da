#pragma once

#include "QZ_DemoTour.h"

class QZ_WebView;

// A finger on a loaded page: the page is asked where the element of this id lies (scrolled into
// view first), and a tap lands there through the window, as on a link.
namespace QZ_DemoPageTap {
QZ_DemoTour tap(const QString &what, std::function<QZ_WebView *()> page, const QString &elementId);
}
