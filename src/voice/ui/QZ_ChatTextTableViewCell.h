#pragma once

#include "QZ_ChatCellBase.h"

class QZ_ChatBubbleView;

// A text message: its "content" in a bubble sized to the text with room around it (one line: the
// text's width; more: 160 wide and as high as the text, at most 10 lines), the failure mark of
// state 4.
class QZ_ChatTextTableViewCell : public QZ_ChatCellBase {
    Q_OBJECT
public:
    static constexpr int kTextWidth = 160;
    // Room between the text and the bubble's edge: more on the tail's side, which the tail takes.
    static constexpr int kTailSidePadding = 16;
    static constexpr int kFarSidePadding = 10;
    static constexpr int kVerticalPadding = 7;
    static constexpr int kBubbleWidth = kTextWidth + kTailSidePadding + kFarSidePadding;
    static constexpr int kMaxLines = 10;

    explicit QZ_ChatTextTableViewCell(QWidget *parent = nullptr);

    // The text shown for a message's JSON record: its "content", a single space when there is none.
    static QString contentOf(const QString &json);
    // The text as the label shows it: whole up to 10 lines at the label's width, else its first 10
    // lines, the last ending in an ellipsis.
    static QString shownText(const QString &text);
    static qreal calculateChatTextCellHeight(const QString &text);
    static QFont textFont();

    QZ_ChatBubbleView *bubble() const { return mBubble; }
    QLabel *textLabel() const { return mText; }
    QLabel *failureMark() const { return mFailure; }

protected:
    void layoutMessage() override;

private:
    QZ_ChatBubbleView *mBubble;
    QLabel *mText;
    QLabel *mFailure;
};
