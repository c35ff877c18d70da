/*
 * Builds a tour that asks a web page for an element's place, waits for the reply and then taps the
 * middle of it. The reply comes through a callback, so the asking step and the tapping step share
 * one small heap record that the waiting step polls between them.
 */
#include "QZ_DemoPageTap.h"

#include "QZ_WebView.h"

#include <QRect>
#include <QVariant>
#include <memory>

namespace {
// answered tells a reply without a box from no reply yet: for an unknown id the script returns
// null, so answered turns true while middle stays empty.
struct Target {
    bool answered = false;
    std::optional<QPoint> middle;
};
} // namespace

QZ_DemoTour QZ_DemoPageTap::tap(const QString &what, std::function<QZ_WebView *()> page, const QString &elementId)
{
    const auto target = std::make_shared<Target>();
    // The element's box in the view's own pixels: the pages are shown unzoomed.
    const QString whereIs = QStringLiteral("(function() { var e = document.getElementById('%1'); if (!e) return null;"
                                           " e.scrollIntoView({block: 'center'}); var r = e.getBoundingClientRect();"
                                           " return [r.left, r.top, r.width, r.height]; })()")
                                .arg(elementId);
    return QZ_DemoTour(what)
        .act(QStringLiteral("ask the page where #%1 lies").arg(elementId),
             [page, target, whereIs] {
                 *target = Target();
                 // With no view nothing is asked, and the next step goes on waiting.
                 if (QZ_WebView *view = page())
                     view->evaluateJavaScript(whereIs, [target](const QVariant &box) {
                         const QVariantList edges = box.toList();
                         target->answered = true;
                         // A box of 10, 20, 100, 40 gives the point 59, 39, as QRect's centre
                         // rounds down.
                         if (edges.size() == 4)
                             target->middle = QRectF(edges.at(0).toReal(), edges.at(1).toReal(), edges.at(2).toReal(),
                                                     edges.at(3).toReal())
                                                  .toRect()
                                                  .center();
                     });
             })
        .waitFor(QStringLiteral("the page's answer"), [target] { return target->answered; })
        .tapAt(what,
               [page]() -> QWidget * {
                   QZ_WebView *view = page();
                   return view ? view->widget() : nullptr;
               },
               [target](QWidget *) { return target->middle; });
}
