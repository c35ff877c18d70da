#pragma once

#include <QWidget>

// The still "connected" picture of the disconnect question: phone and toy joined, a check mark
// between them.
class BTConnectedView : public QWidget {
    Q_OBJECT
public:
    explicit BTConnectedView(const QRect &frame, QWidget *parent = nullptr);
};
