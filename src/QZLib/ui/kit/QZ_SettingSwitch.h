#pragma once

#include "QZ_AppColors.h"

#include <QAbstractButton>
#include <QColor>

// The on/off switch of a settings row: a rounded track with a round knob, tinted with the on
// colour while on. A tap flips it and emits clicked(bool) (the value-changed event); setting it
// from the code emits nothing of the kind.
class QZ_SettingSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit QZ_SettingSwitch(QWidget *parent = nullptr);

    void setOnTintColor(const QColor &color);
    QColor onTintColor() const { return mOnTint; }
    QSize sizeHint() const override { return {51, 31}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor mOnTint = QZ_AppColors::kActionBlue;
};
