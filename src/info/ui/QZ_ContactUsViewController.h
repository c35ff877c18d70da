#pragma once

#include "QZ_BaseViewController.h"

#include <QRect>

class QLabel;
class QPushButton;

// The maker's contact channels in a bordered box: web site, microblog and WeChat, then the
// service phone; the site and the microblog page open in the system's browser, the phone in its
// dialler. Under the box the WeChat QR picture, sized to the room above the prompt texts. The
// oversea editions show the microblog name in Latin letters and no phone row. The values are the
// deployment's "makerContact".
class QZ_ContactUsViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr int kQrMaxSize = 280;
    static constexpr int kQrMargin = 10;

    explicit QZ_ContactUsViewController(QWidget *parent = nullptr);

    // The QR picture's frame between the box's bottom and the first prompt's top: at most 280
    // points and 20 less than the gap, centred in the gap when there is room, else 10 below the box.
    static QRect qrFrame(int boxBottom, int promptTop, int screenWidth);

    QWidget *mBackView() const { return mBackView_; }
    QLabel *mQrImgview() const { return mQrImgview_; }
    QLabel *mPromptLabel1() const { return mPromptLabel1_; }

    void servicePhoneAction();
    void companyWebAction(QObject *sender);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *addRow(int index, const char *title, const QString &value, const char *name, bool underlined);
    void layoutQrPicture();

    QWidget *mSepLine1 = nullptr;
    QWidget *mSepLine2 = nullptr;
    QWidget *mSepLine3 = nullptr;
    QWidget *mBackView_ = nullptr;
    QLabel *mPhoneTitleLabel = nullptr;
    QPushButton *mPhoneTitleBtn = nullptr;
    QPushButton *mWebBtn = nullptr;
    QPushButton *mSinaBtn = nullptr;
    QPushButton *mWechatBtn = nullptr;
    QLabel *mPromptLabel1_ = nullptr;
    QLabel *mPromptLabel2 = nullptr;
    QLabel *mQrImgview_ = nullptr;
};
