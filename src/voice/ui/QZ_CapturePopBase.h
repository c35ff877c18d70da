#pragma once

#include <QPointer>
#include <QWidget>

// The chat's full-screen pop-ups over the application window: a dimmed backdrop and one content
// view (a card or a picture) that pops in when shown and shrinks away on closing; the pop-up
// removes itself once the content is gone.
class QZ_CapturePopBase : public QWidget {
    Q_OBJECT
public:
    explicit QZ_CapturePopBase(QWidget *parent = nullptr);

    void popShow();
    bool isClosing() const { return mClosing; }

protected:
    void setContentView(QWidget *content) { mContent = content; }
    QWidget *contentView() const { return mContent; }
    // Takes the pop-up away; run then right away (before the animation ends).
    void popClose();
    virtual void didShow() {}
    virtual void didClose() {}
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> mContent;
    bool mClosing = false;
};
