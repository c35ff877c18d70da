#pragma once

#include <QPointer>
#include <QWidget>

// The drawn tab bar: image-and-title items (home, news, discovery, Mine; home and Mine in the
// oversea editions) and a red dot that marks an item.
class QZ_CustomTabbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 60;
    static constexpr int kItemTagBase = 100;

    explicit QZ_CustomTabbar(const QRect &frame, QWidget *parent = nullptr);

    qint64 mSelectIndex() const { return mSelectIndex_; }
    void setMSelectIndex(qint64 index);
    qint64 mTotalItemCount() const { return mTotalItemCount_; }
    // Places the red dot on the item; an index beyond the items changes nothing.
    void showRedDotInItem(int index);
    QWidget *mRedDotView() const { return mRedDotView_; }
    // True while the red dot is on the bar.
    bool isRedDotShown() const;
    int mRedDotItem() const { return mRedDotItem_; }

signals:
    // Sent after every change of selection.
    void QZ_CustomTabbar_SelectItem(qint64 index);

protected:
    // The bar's picture, stretched over it, read when the bar is first painted.
    void paintEvent(QPaintEvent *event) override;

private:
    void itemClickAction(int tag);
    void createRedDotView();

    qint64 mTotalItemCount_ = 0;
    qint64 mSelectIndex_ = -1;
    QPointer<QWidget> mRedDotView_;
    int mRedDotItem_ = 0;
};
