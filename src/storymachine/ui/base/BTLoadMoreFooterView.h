#pragma once

#include <QWidget>

#include <functional>

class QAbstractScrollArea;
class QLabel;
class QZ_RecycledRowList;

// The footer under a list that can load more: it lies just below the last row, in a row of room
// (kLabelHeight) the list keeps for it at its end so that it scrolls into sight there. At rest it
// says to pull for more; while the hand holds the list pulled past its end by kPullDistance it says
// to let go, and a let-go then asks for more, as does a wheel turned on past the end.
class BTLoadMoreFooterView : public QWidget {
    Q_OBJECT
public:
    enum class State { Normal, Pulling, Loading };
    static constexpr int kLabelHeight = 50;
    static constexpr int kPullDistance = kLabelHeight;

    explicit BTLoadMoreFooterView(QWidget *parent = nullptr);

    // The delegate's side: whether more is loading, and the ask for more.
    std::function<bool()> isLoading;
    std::function<void()> didTriggerLoadMore;

    State state() const { return mState; }
    QLabel *statusLabel() const { return mStatusLabel; }

    // Follows the list: placed below its last row, held pulled past the end or not.
    void loadMoreScrollViewDidScroll(QZ_RecycledRowList *list);
    // Let go: asks for more when held pulled far enough and nothing is loading.
    void loadMoreScrollViewDidEndDragging(QAbstractScrollArea *list);
    // The load has finished: back to pull for more.
    void loadMoreScrollViewDataSourceDidFinishedLoading(QZ_RecycledRowList *list);
    // Places the footer below the list's last row, in the room at its end.
    void placeBelowContent(QZ_RecycledRowList *list);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setState(State state);
    // Not loading: the text the hand's hold on the list calls for.
    void followPull();
    bool heldPastEnd() const;
    void askForMore();

    QLabel *mStatusLabel = nullptr;
    State mState = State::Normal;
    // How far the list stands past its end (the scroller moves the view by it).
    int mOvershoot = 0;
};
