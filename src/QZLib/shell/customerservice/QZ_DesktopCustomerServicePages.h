#pragma once

#include "QZ_CustomerServicePages.h"
#include "QZ_CustomerServiceViewController.h"

#include <QPointer>

// The customer-service chat page of this machine, pushed on a navigation controller.
class QZ_DesktopCustomerServicePages : public QZ_CustomerServicePages {
public:
    void pushPage(QObject *navigation) override;
    void removePage() override;

    QZ_CustomerServiceViewController *page() const { return mPage; }

private:
    QPointer<QZ_CustomerServiceViewController> mPage;
};
