#pragma once

#include "QZ_LayoutIntent.h"

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

// What a careful reviewer would flag on a screen, found by walking the visible widgets of a
// window: text that does not fit (in its own widget or in what its parents leave of it), text
// laid out with no room at all, captions wrapped inside a word or after a character or two,
// siblings drawn over each other, widgets cut by the window's edge, toasts piled up or over an
// alert's card, a label that would read its text as markup (much of what labels show comes
// from peers: a place name or an album title must never draw a picture or a link), and content
// taller than the widget showing it where nothing scrolls to reach the rest (rows past the
// bottom of a plain widget are out of reach of a finger), a view that fills its screen but for a
// thin band at the bottom (a height taken for a bar that is not there), and text set below a
// readable size.
// Size: one walk of the window because the text, reach and sibling checks each need what the walk
// carries down (the clip its parents leave, whether a parent's edge was reported); each check is a
// small function of its own in the source.
class QZ_LayoutCheck {
public:
    enum class Kind { TextCut, TextCollapsed, BadWrap, Overlap, OutsideWindow, TwoToasts, ToastOverAlert, ReadsMarkup,
                      CannotScroll, BandBelow, SmallText };
    // The least pixel size a phone's text is read at.
    static constexpr int kReadablePixels = 11;

    struct Finding {
        Kind kind;
        QString widget; // class, object name and text of the widget at fault
        QRect rect;     // in window coordinates
        QString toString() const;
    };

    static QList<Finding> check(QWidget *window);
    static QString kindName(Kind kind);
};
