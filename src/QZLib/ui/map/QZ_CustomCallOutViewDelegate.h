#pragma once

#include <QString>

class QZ_CustomCallOutView;

// Hears which function of a pin's callout was tapped.
class QZ_CustomCallOutViewDelegate {
public:
    virtual ~QZ_CustomCallOutViewDelegate() = default;
    virtual void customCallOutView(QZ_CustomCallOutView *callOut, const QString &deviceID, int functionID) = 0;
};
