#pragma once

#include <QMargins>
#include <QPixmap>
#include <QPushButton>

// A button drawn on a stretchable picture (its corners of the cap sizes kept, the rest stretched),
// one picture for the normal and one for the pressed state, its title centred over the whole
// button.
class BTStretchButton : public QPushButton {
    Q_OBJECT
public:
    BTStretchButton(const QString &title, const QPixmap &normal, const QPixmap &pressed, const QMargins &caps,
                    QWidget *parent = nullptr);
    void setTitleColor(const QColor &color) { mTitleColor = color; update(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap mNormal;
    QPixmap mPressed;
    QMargins mCaps;
    QColor mTitleColor = Qt::white;
};
