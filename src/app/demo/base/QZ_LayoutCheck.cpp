#include "QZ_LayoutCheck.h"

#include "GVXCustomActionSheetView.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_CustomBasePopView.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_MapView.h"
#include "QZ_PickerPanel.h"
#include "QZ_TouchScrolling.h"
#include "RVZPromptView.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QScroller>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>

namespace {
using Finding = QZ_LayoutCheck::Finding;
using Kind = QZ_LayoutCheck::Kind;

// Less than this many pixels of overlap or overflow is antialiasing, not a fault.
constexpr qreal kSliverPx = 2;
// A toast this faint is on its way out and no longer read.
constexpr qreal kReadableOpacity = 0.1;
// A view this much of its parent's height is meant to fill it; a band under it no taller than a
// bar is a height figured for a bar that is not there.
constexpr qreal kFillingShare = 0.75;
constexpr int kBarBandPx = 64;

QString describe(const QWidget *widget)
{
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
    else if (const auto *toast = qobject_cast<const RVZPromptView *>(widget))
        text = toast->info();
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char('#') + widget->objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"") + text.simplified().left(40) + QLatin1Char('"');
    return name;
}

QRect rectInWindow(const QWidget *widget, const QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

bool isOverlay(const QWidget *widget)
{
    return widget->property(QZ_LayoutIntent::kOverlayProperty).toBool() || qobject_cast<const RVZPromptView *>(widget)
           || qobject_cast<const QZ_BusyIndicatorView *>(widget) || qobject_cast<const QZ_CustomTitleAlertView *>(widget)
           || qobject_cast<const QZ_CustomBasePopView *>(widget) || qobject_cast<const GVXCustomActionSheetView *>(widget)
           || qobject_cast<const QZ_PickerPanel *>(widget);
}

bool showsText(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return !label->text().isEmpty();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return !button->text().isEmpty();
    return false;
}

bool isCjk(QChar c)
{
    return c.script() == QChar::Script_Han || c.script() == QChar::Script_Hiragana
           || c.script() == QChar::Script_Katakana || c.script() == QChar::Script_Hangul;
}

// The lines a word-wrapped plain text breaks into at this width, as the label lays them out.
QStringList wrappedLines(const QString &text, const QFont &font, qreal width)
{
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

// A wrap a reader stumbles on: a line of one or two characters before the caption goes on, or a
// break between two letters of a Latin word.
QString badWrap(const QStringList &lines)
{
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (!line.isEmpty() && line.size() <= 2 && isCjk(line.front()))
            return QStringLiteral("a line of %1 character(s) before \"%2\"").arg(line.size()).arg(lines[i + 1].trimmed());
        const QString next = lines[i + 1];
        if (!lines[i].isEmpty() && !next.isEmpty() && lines[i].back().isLetter() && next.front().isLetter()
            && !isCjk(lines[i].back()) && !isCjk(next.front()))
            return QStringLiteral("a word broken at \"%1|%2\"").arg(lines[i].right(6), next.left(6));
    }
    return {};
}

QSizeF neededTextSize(const QLabel *label, const QRectF &box)
{
    const bool rich = label->textFormat() == Qt::RichText
                      || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (rich) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(label->font());
        document.setHtml(label->text());
        if (label->wordWrap())
            document.setTextWidth(box.width());
        return QSizeF(document.idealWidth(), document.size().height());
    }
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    return QFontMetricsF(label->font()).boundingRect(box, flags, label->text()).size();
}

// Text set in type smaller than a reader's eye takes in at arm's length.
void checkTextSize(const QWidget *widget, const QWidget *window, QList<Finding> &findings)
{
    const int pixels = QFontInfo(widget->font()).pixelSize();
    if (pixels < QZ_LayoutCheck::kReadablePixels)
        findings << Finding{Kind::SmallText, describe(widget) + QStringLiteral(" in %1 px").arg(pixels), rectInWindow(widget, window)};
}

void checkLabel(const QLabel *label, const QWidget *window, QList<Finding> &findings)
{
    if (label->textFormat() != Qt::PlainText)
        findings << Finding{Kind::ReadsMarkup, describe(label), rectInWindow(label, window)};
    if (label->text().isEmpty())
        return;
    checkTextSize(label, window, findings);
    if (label->property(QZ_LayoutIntent::kElidesProperty).toBool())
        return;
    const int margin = label->margin();
    const QRectF box = QRectF(label->contentsRect()).adjusted(margin, margin, -margin, -margin);
    const QSizeF needed = neededTextSize(label, box);
    const QFontMetricsF metrics(label->font());
    // The line box of a CJK font is taller than its glyphs: a label as high as the glyphs shows them whole.
    const qreal heightSlack = qMax(kSliverPx, metrics.height() * 0.3);
    if (needed.width() > box.width() + kSliverPx || needed.height() > box.height() + heightSlack) {
        findings << Finding{Kind::TextCut, describe(label), rectInWindow(label, window)};
        return;
    }
    if (label->wordWrap() && label->textFormat() != Qt::RichText && !Qt::mightBeRichText(label->text())) {
        const QString fault = badWrap(wrappedLines(label->text(), label->font(), box.width()));
        if (!fault.isEmpty())
            findings << Finding{Kind::BadWrap, describe(label) + QStringLiteral(": ") + fault, rectInWindow(label, window)};
    }
}

void checkButton(const QPushButton *button, const QWidget *window, QList<Finding> &findings)
{
    if (button->text().isEmpty())
        return;
    checkTextSize(button, window, findings);
    qreal needed = QFontMetricsF(button->font()).horizontalAdvance(button->text());
    if (!button->icon().isNull())
        needed += button->iconSize().width();
    if (needed > button->width() + kSliverPx)
        findings << Finding{Kind::TextCut, describe(button), rectInWindow(button, window)};
}

bool isRound(const QWidget *widget)
{
    return widget->property(QZ_LayoutIntent::kRoundProperty).toBool();
}

// Two round widgets whose discs do not meet, though their rectangles do.
bool discsApart(const QWidget *a, const QWidget *b)
{
    if (!isRound(a) || !isRound(b))
        return false;
    const QPointF between = QRectF(a->geometry()).center() - QRectF(b->geometry()).center();
    const qreal radii = (qMin(a->width(), a->height()) + qMin(b->width(), b->height())) / 2.0;
    return std::hypot(between.x(), between.y()) >= radii - kSliverPx;
}

void checkSiblings(const QList<QWidget *> &children, const QWidget *window, QList<Finding> &findings)
{
    for (int i = 0; i < children.size(); ++i) {
        for (int j = i + 1; j < children.size(); ++j) {
            const QRect a = children[i]->geometry();
            const QRect b = children[j]->geometry();
            const QRect shared = a.intersected(b);
            if (shared.width() <= kSliverPx || shared.height() <= kSliverPx)
                continue;
            if (discsApart(children[i], children[j]))
                continue;
            // A backdrop holding another widget is a layer, unless both carry text.
            const bool nested = a.contains(b) || b.contains(a);
            if (nested && !(showsText(children[i]) && showsText(children[j])))
                continue;
            findings << Finding{Kind::Overlap, describe(children[i]) + QStringLiteral(" and ") + describe(children[j])
                                                   + QStringLiteral(" in ") + describe(children[i]->parentWidget()),
                                QRect(children[i]->parentWidget()->mapTo(window, shared.topLeft()), shared.size())};
        }
    }
}

// A widget that brings what lies past its edges into view: a scroll area's viewport, a widget a
// scroller moves, or one that moves its content on its own drag (a map, a pager).
bool reachesHiddenContent(const QWidget *widget)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    return (area && area->viewport() == widget) || QScroller::hasScroller(const_cast<QWidget *>(widget))
           || QZ_TouchScrolling::keepsOwnDrag(widget);
}

QRectF textRect(const QWidget *widget);

// An alert's or a pop-up's card grows from a point as it pops in, and a sheet or panel slides in
// from past an edge, their content laid out for their full size and place meanwhile.
bool insideOverlay(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *up = widget; up && up != window; up = up->parentWidget()) {
        if (isOverlay(up))
            return true;
    }
    return false;
}

// Content above or below a widget that nothing scrolls is cut off for good: reported once for the
// widget, naming the first child out of reach; true when reported. A child whose text is checked
// against its parents' edges is left to that check, which names the text cut.
bool checkReach(const QWidget *widget, const QList<QWidget *> &laidOut, const QWidget *window, QList<Finding> &findings)
{
    if (reachesHiddenContent(widget))
        return false;
    if (insideOverlay(widget, window))
        return false;
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget);
    for (const QWidget *child : laidOut) {
        if (!textRect(child).isEmpty())
            continue;
        // A scroll area moves its own viewport past its edge while a finger pulls past an end.
        if (area && area->viewport() == child)
            continue;
        const QRect rect = child->geometry();
        // A picture larger than the widget on every side is its backdrop, not content to reach.
        if (rect.contains(widget->rect()) && child->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty())
            continue;
        if (rect.bottom() > widget->height() - 1 + kSliverPx || rect.top() < -kSliverPx) {
            findings << Finding{Kind::CannotScroll,
                                describe(widget) + QStringLiteral(" holds ") + describe(child)
                                    + QStringLiteral(" past its edge"),
                                rectInWindow(widget, window)};
            return true;
        }
    }
    return false;
}

// A view across the whole width and most of the height of its parent that stops short of the
// bottom by a band no taller than a bar, the parent's backdrop showing in the band: its height was
// figured for a bar that is not there.
void checkBandBelow(const QWidget *widget, const QList<QWidget *> &laidOut, const QWidget *window, QList<Finding> &findings)
{
    if (reachesHiddenContent(widget) || insideOverlay(widget, window))
        return;
    // A screen, or the window: a pin's or a row's picture over its caption is no band.
    if (widget->width() < window->width() - kSliverPx || widget->height() < window->height() / 2)
        return;
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget);
    for (const QWidget *child : laidOut) {
        // A scroll area keeps its margins round its viewport for what it shows there (a footer).
        if (area && area->viewport() == child)
            continue;
        const QRect rect = child->geometry();
        if (rect.left() > kSliverPx || rect.right() < widget->width() - 1 - kSliverPx || rect.height() < widget->height() * kFillingShare)
            continue;
        const int band = widget->height() - 1 - rect.bottom();
        if (band <= kSliverPx || band > kBarBandPx)
            continue;
        const QRect strip(0, rect.bottom() + 1, widget->width(), band);
        // A band that holds something (a button on the page's foot) is a footer, laid out so.
        const bool holdsSomething = std::any_of(laidOut.cbegin(), laidOut.cend(), [&](const QWidget *other) {
            return other != child && other->geometry().intersects(strip);
        });
        if (holdsSomething)
            continue;
        // Only a band in sight: nothing laid over it from elsewhere in the window (a screen
        // presented over this one, a sheet).
        const QPoint middle = widget->mapTo(window, strip.center());
        const QWidget *shown = window->childAt(middle);
        if ((shown ? shown : window) != widget)
            continue;
        findings << Finding{Kind::BandBelow,
                            describe(child) + QStringLiteral(" leaves %1 px of ").arg(band) + describe(widget)
                                + QStringLiteral(" under it"),
                            QRect(widget->mapTo(window, strip.topLeft()), strip.size())};
    }
}

// The rectangle, in the widget's own coordinates, that its text takes; empty for a widget with no
// text to show or one that shortens its text on purpose.
QRectF textRect(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->text().isEmpty() || label->property(QZ_LayoutIntent::kElidesProperty).toBool())
            return {};
        const int margin = label->margin();
        const QRectF box = QRectF(label->contentsRect()).adjusted(margin, margin, -margin, -margin);
        const QSizeF needed = neededTextSize(label, box);
        return QStyle::alignedRect(label->layoutDirection(), QStyle::visualAlignment(label->layoutDirection(), label->alignment()),
                                   needed.toSize(), box.toRect());
    }
    if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
        if (button->text().isEmpty())
            return {};
        const QFontMetricsF metrics(button->font());
        qreal width = metrics.horizontalAdvance(button->text());
        if (!button->icon().isNull())
            width += button->iconSize().width();
        const QSizeF needed(width, metrics.height());
        return QRectF(QRectF(button->rect()).center() - QPointF(needed.width() / 2, needed.height() / 2), needed);
    }
    return {};
}

// Text its ancestors cut: what of it lies past the edge of a widget that does not scroll to it.
// fixedClip is what the ancestors below the nearest scrolling one leave visible.
void checkTextInParent(const QWidget *widget, const QWidget *window, const QRect &fixedClip, QList<Finding> &findings)
{
    const QRectF text = textRect(widget);
    if (text.isEmpty() || insideOverlay(widget, window))
        return;
    const qreal heightSlack = qMax(kSliverPx, QFontMetricsF(widget->font()).height() * 0.3);
    // What its own widget cuts is reported with the widget.
    const QRectF shown = text.intersected(QRectF(widget->rect()))
                             .translated(widget->mapTo(window, QPoint(0, 0)))
                             .adjusted(kSliverPx, heightSlack / 2, -kSliverPx, -heightSlack / 2);
    if (shown.isEmpty())
        return;
    if (!QRectF(fixedClip).contains(shown))
        findings << Finding{Kind::TextCut, describe(widget) + QStringLiteral(" cut by its parent"), rectInWindow(widget, window)};
}

// Text that shows nowhere: a text-bearing widget laid out with no width or height (collapsed) or
// wholly past the edge of a parent that never scrolls to it (cut), or every text-bearing widget
// inside such a one.
void reportHiddenText(const QWidget *widget, const QWidget *window, Kind kind, QList<Finding> &findings)
{
    if (showsText(widget)) {
        const QString why = kind == Kind::TextCut ? QStringLiteral(" hidden by its parent") : QString();
        findings << Finding{kind, describe(widget) + why, rectInWindow(widget, window)};
        return;
    }
    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (child && !child->isWindow() && child->isVisible())
            reportHiddenText(child, window, kind, findings);
    }
}

// Walks one widget's visible subtree; clip is what its ancestors below the window leave visible,
// fixedClip what those below the nearest scrolling ancestor leave (a scrolled row may lie past its
// list's edge, never past its own row's).
void walk(const QWidget *widget, const QWidget *window, const QRect &clip, const QRect &fixedClip, bool edgeReported,
          QList<Finding> &findings)
{
    const QRect own = rectInWindow(widget, window);
    if (own.isEmpty()) {
        reportHiddenText(widget, window, Kind::TextCollapsed, findings);
        return;
    }
    const QRect visible = own.intersected(clip);
    if (visible.isEmpty()) {
        // Scrolled away is fine, and so is a sheet or panel parked past the edge it slides in
        // from; text hidden by an edge that never moves is not.
        if (!own.intersects(fixedClip) && !insideOverlay(widget, window))
            reportHiddenText(widget, window, Kind::TextCut, findings);
        return;
    }
    if (!edgeReported && !window->rect().contains(visible)) {
        findings << Finding{Kind::OutsideWindow, describe(widget), own};
        edgeReported = true;
    }
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        checkLabel(label, window, findings);
    else if (const auto *button = qobject_cast<const QPushButton *>(widget))
        checkButton(button, window, findings);
    checkTextInParent(widget, window, fixedClip, findings);

    QList<QWidget *> laidOut;
    QList<QWidget *> shown;
    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isWindow() || !child->isVisible())
            continue;
        if (!isOverlay(child))
            laidOut << child;
        shown << child;
    }
    // Content out of reach is one fault: the text inside it is not reported again.
    const bool outOfReach = checkReach(widget, laidOut, window, findings);
    checkBandBelow(widget, laidOut, window, findings);
    const QRect everywhere(QPoint(-100000, -100000), QPoint(100000, 100000));
    const QRect childFixedClip = reachesHiddenContent(widget) || outOfReach ? everywhere : own.intersected(fixedClip);
    for (QWidget *child : std::as_const(shown))
        walk(child, window, visible, childFixedClip, edgeReported, findings);
    // Pins and their callouts lie where their places are: on a map they overlap by nature.
    if (!qobject_cast<const QZ_MapView *>(widget))
        checkSiblings(laidOut, window, findings);
}

bool readable(const RVZPromptView *toast)
{
    const auto *opacity = qobject_cast<const QGraphicsOpacityEffect *>(toast->graphicsEffect());
    return toast->isVisible() && (!opacity || opacity->opacity() > kReadableOpacity);
}

void checkToasts(const QWidget *window, QList<Finding> &findings)
{
    QList<const RVZPromptView *> toasts;
    for (const RVZPromptView *toast : window->findChildren<RVZPromptView *>()) {
        if (readable(toast))
            toasts << toast;
    }
    if (toasts.size() > 1) {
        QStringList texts;
        for (const RVZPromptView *toast : toasts)
            texts << describe(toast);
        findings << Finding{Kind::TwoToasts, texts.join(QStringLiteral(" and ")), rectInWindow(toasts.first(), window)};
    }
    QList<const QWidget *> cards;
    for (const QZ_CustomTitleAlertView *alert : window->findChildren<QZ_CustomTitleAlertView *>()) {
        if (alert->isVisible())
            cards << alert->mContentView();
    }
    // A card fading away is no longer read, as a toast shown over it knows.
    for (const QZ_CustomBasePopView *pop : window->findChildren<QZ_CustomBasePopView *>()) {
        if (pop->isVisible() && !pop->isFading())
            cards << pop->mTopView();
    }
    for (const RVZPromptView *toast : toasts) {
        for (const QWidget *card : cards) {
            if (rectInWindow(toast, window).intersects(rectInWindow(card, window)))
                findings << Finding{Kind::ToastOverAlert, describe(toast), rectInWindow(toast, window)};
        }
    }
}
} // namespace

QString QZ_LayoutCheck::kindName(Kind kind)
{
    switch (kind) {
    case Kind::TextCut:
        return QStringLiteral("text cut");
    case Kind::TextCollapsed:
        return QStringLiteral("collapsed text");
    case Kind::BadWrap:
        return QStringLiteral("bad wrap");
    case Kind::Overlap:
        return QStringLiteral("overlap");
    case Kind::OutsideWindow:
        return QStringLiteral("outside the window");
    case Kind::TwoToasts:
        return QStringLiteral("two toasts");
    case Kind::ToastOverAlert:
        return QStringLiteral("toast over an alert");
    case Kind::ReadsMarkup:
        return QStringLiteral("reads markup");
    case Kind::CannotScroll:
        return QStringLiteral("cannot scroll");
    case Kind::BandBelow:
        return QStringLiteral("band below");
    case Kind::SmallText:
        return QStringLiteral("small text");
    }
    return {};
}

QString QZ_LayoutCheck::Finding::toString() const
{
    return QStringLiteral("%1: %2 at %3,%4 %5x%6")
        .arg(kindName(kind), widget)
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

QList<QZ_LayoutCheck::Finding> QZ_LayoutCheck::check(QWidget *window)
{
    QList<Finding> findings;
    if (!window || !window->isVisible())
        return findings;
    const QRect everywhere(QPoint(-100000, -100000), QPoint(100000, 100000));
    QList<QWidget *> laidOut;
    for (QObject *object : window->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isWindow() || !child->isVisible())
            continue;
        if (!isOverlay(child))
            laidOut << child;
        walk(child, window, everywhere, everywhere, false, findings);
    }
    checkSiblings(laidOut, window, findings);
    checkBandBelow(window, laidOut, window, findings);
    checkToasts(window, findings);
    return findings;
}
