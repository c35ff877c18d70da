#pragma once

#include "QZ_BaseViewController.h"

class QLabel;
class QPushButton;
class QZ_PainterView;

// The policy holder's signature, drawn by hand on a pad and saved as the selected watch's
// signature file. Shown as the root of a flow of its own; "重写" clears the pad, "保存" (usable
// once a stroke left a mark) saves the pad's picture, one pixel per point, and closes the flow.
class QZ_SigntureViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr int kShortScreenHeight = 568;
    static constexpr int kShortPadHeight = 200;
    static constexpr int kPadHeight = 357;

    explicit QZ_SigntureViewController(QWidget *parent = nullptr);

    QZ_PainterView *painterView() const { return mPainterView; }
    QWidget *signtureView() const { return mSigntureView; }
    QWidget *poitView() const { return mPoitView; }
    QPushButton *mSubmitBtn() const { return mSubmitBtn_; }

    void clear();
    void erase();
    void finish();
    static QImage getImageFromView(QWidget *view);
    bool writeToFile(const QImage &image);

protected:
    void viewDidLoad() override;

private:
    QWidget *mSigntureView = nullptr;
    QWidget *mPoitView = nullptr;
    QZ_PainterView *mPainterView = nullptr;
    QPushButton *mSubmitBtn_ = nullptr;
};
