#pragma once

#include <QPushButton>

// A navigation-bar button whose checked state stands for the "selected" state: the screen sets it
// with setChecked(), a click never toggles it.
class QZ_BarButton : public QPushButton {
    Q_OBJECT
public:
    explicit QZ_BarButton(const QString &title = {}, QWidget *parent = nullptr);

protected:
    void nextCheckState() override {}
};
