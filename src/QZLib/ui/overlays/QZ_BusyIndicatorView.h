#pragma once

#include "QZ_Timer.h"

#include <QString>
#include <QTimer>
#include <QWidget>

class QGraphicsOpacityEffect;

// The busy indicator: a dark rounded square with a turning spinner and an optional label, centred
// in the view it covers; or, in text mode, only the label. It can hide itself after a delay.
class QZ_BusyIndicatorView : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Spinner, Text };
    static constexpr qint64 kAnimationMsecs = 300;

    // Covers the view (transparent around the bezel) and stays hidden until show().
    QZ_BusyIndicatorView(QWidget *view, Mode mode = Mode::Spinner);

    QString labelText() const { return mLabelText; }
    void setLabelText(const QString &text);
    void setMargin(int margin);
    void setYOffset(int yOffset);
    // Text-only hints let touches through to the screen underneath.
    void setIgnoresTouches(bool ignores);
    void setRemoveFromSuperViewOnHide(bool remove) { mRemoveOnHide = remove; }

    void showAnimated(bool animated);
    void hideAnimated(bool animated);
    void hideAnimatedAfterDelay(bool animated, qint64 delayMsecs);
    bool isShown() const { return mShown; }
    QRect bezelRect() const;

signals:
    void wasHidden();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finishHiding();

    Mode mMode;
    QString mLabelText;
    int mMargin = 20;
    int mYOffset = 0;
    int mSpinnerStep = 0;
    bool mShown = false;
    bool mRemoveOnHide = false;
    QTimer mSpinTimer;
    QZ_Timer mHideTimer;
    QGraphicsOpacityEffect *mOpacity = nullptr;
};
