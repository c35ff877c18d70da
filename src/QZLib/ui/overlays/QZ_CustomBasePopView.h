#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

// The base of the small input pop-ups: a full-screen catcher that leaves the screen behind visible,
// a white card (mTopView) in which subclasses build their content, the pop-in and shrink-away
// animations, and the answer to a tap beside the card (button type 4). The delegate is whoever
// connects to the answer signal; the pop-up holds no reference to it.
class QZ_CustomBasePopView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTappedOutside = 4;

    // The base creates a plain pop-up and uses neither argument; subclasses return their own kind,
    // answering the delegate and working on the watch.
    static QZ_CustomBasePopView *customPopViewWithDelegateWithImei(QObject *delegate, const QString &imei);

    explicit QZ_CustomBasePopView(QWidget *parent = nullptr);

    // Adds the pop-up to the key window (or the parent given at creation) and pops the card in.
    void fadeIn();
    // Shrinks and fades the card; the pop-up removes itself when the shrink ends.
    void fadeOut();
    virtual void cancelBtnAction();

    QWidget *mTopView() const { return mTopView_; }
    bool isFading() const { return mFading; }
    QString mImei() const { return mImei_; }
    void setMImei(const QString &imei) { mImei_ = imei; }

signals:
    // The answer to the delegate: the base sends type 4 (tapped beside the card) with no number.
    void customBasePopViewWithSenderWithBtnTypeWithImeiWithaNumber(QZ_CustomBasePopView *sender, int btnType,
                                                                 const QString &imei, const QVariant &number);

protected:
    // Subclasses build their content in mTopView here.
    virtual void createSubView() {}
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void layoutForSize(const QSize &screen);

    QWidget *mTopView_ = nullptr;
    QString mImei_;
    bool mFading = false;
};
