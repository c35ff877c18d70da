#pragma once

#include <QWidget>

#include <functional>

class QAbstractScrollArea;
class QLabel;
class QZ_RecycledRowList;

// The footer under a list that can load more: it lies just below the last row, in a row of room
// (kLabelHeight) the list keeps for it at its end so that it scrolls into sight there; it says to
// pull for more, and asks for more when the list is let go at its end or wheeled on past it.
class BTLoadMoreFooterView : public QWidget {
    Q_OBJECT
public:
    enum class State { Normal, Pulling, Loading };
    static constexpr int kLabelHeight = 50;

    explicit BTLoadMoreFooterView(QWidget *parent = nullptr);

    // The delegate's side: whether more is loading, and the ask for more.
    std::function<bool()> isLoading;
    std::function<void()> didTriggerLoadMore;

    State state() const { return mState; }
    QLabel *statusLabel() const { return mStatusLabel; }

    // Follows the list: placed below its last row, pulled past the end or not.
    void loadMoreScrollViewDidScroll(QZ_RecycledRowList *list);
    // Let go: asks for more when pulled far enough and nothing is loading.
    void loadMoreScrollViewDidEndDragging(QAbstractScrollArea *list);
    // The load has finished: back to pull for more.
    void loadMoreScrollViewDataSourceDidFinishedLoading(QZ_RecycledRowList *list);
    // Places the footer below the list's last row, in the room at its end.
    void placeBelowContent(QZ_RecycledRowList *list);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setState(State state);

    QLabel *mStatusLabel = nullptr;
    State mState = State::Normal;
};
