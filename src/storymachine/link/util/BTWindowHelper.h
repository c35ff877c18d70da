#pragma once

class QWidget;

// Overlays on the key window, stacked by their tag: a higher tag lies in front, equal tags keep
// the order they were added in. A widget's tag is its "btTag" property (0 when unset).
class BTWindowHelper {
public:
    static void setTag(QWidget *view, int tag);
    static int tagOf(const QWidget *view);

    // Adds the view to the key window and restacks the window's overlays; without a window the
    // view is deleted.
    static void addSubview(QWidget *view);
    // The frontmost overlay with the tag, or nullptr.
    static QWidget *viewWithTag(int tag);
    static void removeSubviewWithTag(int tag);
    static void removeSubview(QWidget *view);
    static void sortSubviews();
};
