#pragma once

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

class QZ_BaseViewController;

// The 44-point bar of a navigation controller: it shows the title and the bar items of the screen
// on top, and an optional logo in place of the title.
class QZ_NavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static constexpr int kEdgeMargin = 16;

    explicit QZ_NavigationBar(QWidget *parent = nullptr);

    // Shows the screen's title and items; the previous screen gets its items back.
    void showItemsOf(QZ_BaseViewController *screen);
    QZ_BaseViewController *shownScreen() const { return mScreen; }
    QLabel *titleLabel() const { return mTitleLabel; }
    void setTitleFont(const QFont &font);
    void setTitleColor(const QColor &color);
    void setBackgroundImage(const QPixmap &image);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void returnItems();
    void layoutItems();

    QLabel *mTitleLabel;
    QPixmap mBackground;
    QPointer<QZ_BaseViewController> mScreen;
    QList<QPointer<QWidget>> mLeft;
    QList<QPointer<QWidget>> mRight;
};
