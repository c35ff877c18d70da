#pragma once

#include "QZ_CapturePopBase.h"

#include <QImage>

class QLabel;
class QPushButton;

// A snapshot or photo of the chat in full size: the picture fitted into the screen less 10
// points a side (shrunk with its aspect kept, never enlarged) and a delete button in the top-right
// corner, away from the chat bar's buttons that show through the backdrop.
// A tap on the picture closes it and keeps the message; the delete button closes it and tells
// the owner to delete.
class QZ_CheckCaptureView : public QZ_CapturePopBase {
    Q_OBJECT
public:
    static constexpr int kMargin = 10;

    explicit QZ_CheckCaptureView(QWidget *parent = nullptr);

    void setMShowImage(const QImage &image);
    void sureAction();

    QLabel *imageView() const { return mImageView; }
    QPushButton *deleteButton() const { return mDelete; }

signals:
    void checkCaptureViewClose(QZ_CheckCaptureView *view, bool isDelete);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void didShow() override;
    void didClose() override;

private:
    QLabel *mImageView;
    QPushButton *mDelete;
};
