#pragma once

#include "QZ_BaseViewController.h"

class QButtonGroup;
class QLabel;

// The health screen of the newer watch line ("健康"): a segmented control over what each health
// function does on the watch. It sends nothing and opens nothing.
class QZLL_HealthyViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    explicit QZLL_HealthyViewController(QWidget *parent = nullptr);

    QButtonGroup *mSegHealthy() const { return mSegHealthy_; }
    QLabel *segmentText() const { return mSegmentText; }

protected:
    void viewDidLoad() override;

private:
    void showSegment(int index);

    QButtonGroup *mSegHealthy_ = nullptr;
    QLabel *mSegmentText = nullptr;
};
