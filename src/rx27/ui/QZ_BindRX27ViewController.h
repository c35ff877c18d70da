#pragma once

#include "QZ_BaseHttpViewController.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QZ_HttpJob;

// Binds a second-family device to the signed-in guardian: its IMEI (prefilled from a scanned
// code), the guardian's relation name and phone number (prefilled from a login name that is a
// phone number) and an optional head portrait, uploaded as soon as it is picked. "提交" checks
// the fields and sends the bind; a success adds the device, reloads the list and closes the add
// flow. One request at a time: "提交" and the portrait wait while a bind or an upload runs.
class QZ_BindRX27ViewController : public QZ_BaseHttpViewController {
    Q_OBJECT
public:
    static constexpr int kImeiLength = 15;
    static constexpr int kTypedMaxLen = 15;
    static constexpr int kNameMaxLen = 20;
    static constexpr int kPortraitSide = 80;

    explicit QZ_BindRX27ViewController(QWidget *parent = nullptr);

    void setMImeiStr(const QString &imei) { mImeiStr_ = imei; }
    QString mImeiStr() const { return mImeiStr_; }
    QString mPortraitUrlStr() const { return mPortraitUrlStr_; }

    QLineEdit *mImeiField() const { return mImeiField_; }
    QLineEdit *mRelationField() const { return mRelationField_; }
    QLineEdit *mRelationMobileField() const { return mRelationMobileField_; }
    QPushButton *mPortraitBtn() const { return mPortraitBtn_; }
    QPushButton *mSubmitBtn() const { return mSubmitBtn_; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLineEdit *makeField(const char *name, const QString &placeholder, int maxLen);
    void bindAction();
    void selectPortraitAction();
    void takeOnePicture(int index);
    void portraitTaken(const QImage &picture);
    void httpCallBindRX27();
    void bindRequestFinished(QZ_HttpJob *job);
    void httpUploadSelectedImage(const QImage &portrait);
    void uploadSelectedImageRequestFinished(QZ_HttpJob *job);
    // Runs the job in the screen's one slot, with the busy indicator, "提交" and the portrait held.
    void startInSlot(QZ_HttpJob *job);
    void endSlot(QZ_HttpJob *job);
    void closeAfterBind();

    QString mImeiStr_;
    QString mPortraitUrlStr_;
    QLineEdit *mImeiField_ = nullptr;
    QLineEdit *mRelationField_ = nullptr;
    QLineEdit *mRelationMobileField_ = nullptr;
    QPushButton *mPortraitBtn_ = nullptr;
    QPushButton *mSubmitBtn_ = nullptr;
    QList<QLabel *> mLabels;
};
