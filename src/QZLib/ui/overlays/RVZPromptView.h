#pragma once

#include <QColor>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QGraphicsOpacityEffect;

// The transient toast: a text on a rounded, translucent card that fades in, stays about a second
// and fades away, 2.5 s in all. Nothing holds it but the view it is shown in. One shows at a
// time, and never over an open alert's card. A toast about a screen goes when that screen goes.
class RVZPromptView : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kFadeInMsecs = 300;
    static constexpr qint64 kFadeAwayDelayMsecs = 1000;
    static constexpr qint64 kFadeAwayMsecs = 1500;
    static constexpr qreal kFontPoints = 16;

    // Shows a toast in the view and returns at once. Centred on the view when isCenter is true,
    // else centred 80 points above its bottom. The last argument is accepted and not used.
    static RVZPromptView *showInfo(const QString &info, const QColor &bgColor, QWidget *inView, bool isCenter,
                                   float vertical);

    // A toast for a measured text box (width, height); its own size is 1.2 times that box.
    RVZPromptView(const QSizeF &textBox, const QColor &bgColor, const QString &info, QWidget *parent = nullptr);

    QString info() const { return info_; }
    QColor bgColor() const { return bgcolor_; }
    QSizeF textBox() const { return fontSize_; }

    void fadeAway();
    void remove();
    // Goes at once when the screen is hidden (another pushed over it, popped, its tab left) or
    // deleted: what it tells is about that screen alone.
    void belongTo(QWidget *screen);
    QWidget *screen() const { return mScreen; }
    // Moves the toast off the cards of the alerts and pop-ups open over its view.
    void stayClearOfAlerts();
    // Every toast showing in the window moves off the open cards and stays on top: called when
    // an alert or pop-up opens over it.
    static void keepClearOfOpenCards(QWidget *window);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fadeTo(qreal opacity, qint64 msecs);

    QColor bgcolor_;
    QString info_;
    QSizeF fontSize_;
    QGraphicsOpacityEffect *mOpacity = nullptr;
    QPointer<QWidget> mScreen;
};
