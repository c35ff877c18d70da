#pragma once

#include <QPushButton>

// The small rounded time button of the period editors: grey border, light grey 12-point text
// holding the time as "HH:mm".
class QZ_TimeButton : public QPushButton {
    Q_OBJECT
public:
    explicit QZ_TimeButton(const QString &title = {}, QWidget *parent = nullptr);
};
