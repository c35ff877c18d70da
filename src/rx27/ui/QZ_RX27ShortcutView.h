#pragma once

#include <QWidget>
#include <functional>

class QAbstractButton;
class QZ_ShortcutButton;

// The function grid of a second-family device page: nine buttons in three rows of 117 points,
// tagged 2200-2208, which only report the tag and button tapped; the home tab decides what a tag
// opens. Whatever height it is given, the grid is 351 points high.
class QZ_RX27ShortcutView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFirstTag = 2200;
    static constexpr int kButtonCount = 9;
    static constexpr int kRowHeight = 117;
    static constexpr int kHeight = 3 * kRowHeight;
    using SelectFunction = std::function<void(int tag, QAbstractButton *button)>;

    explicit QZ_RX27ShortcutView(const QRect &frame, QWidget *parent = nullptr);

    // Without a delegate a tap does nothing.
    void setMDelegate(SelectFunction delegate) { mDelegate = std::move(delegate); }
    QZ_ShortcutButton *buttonForTag(int tag) const;

private:
    void btnAction(QZ_ShortcutButton *button);

    SelectFunction mDelegate;
};
