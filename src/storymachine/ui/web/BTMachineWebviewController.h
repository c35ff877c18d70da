#pragma once

#include "BTJavascriptViewController.h"

// The story machine's sale or experience page: always titled "vaz", with the link "先去体验" on
// the bar unless the opener hides it.
class BTMachineWebviewController : public BTJavascriptViewController {
    Q_OBJECT
public:
    explicit BTMachineWebviewController(QWidget *parent = nullptr);

    bool isHideLink() const { return mIsHideLink; }
    void setIsHideLink(bool hide) { mIsHideLink = hide; }
    void clickVedeVeve() {}

protected:
    void viewWillAppear() override;

private:
    bool mIsHideLink = false;
};
