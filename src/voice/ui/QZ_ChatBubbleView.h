#pragma once

#include <QString>
#include <QWidget>

// A chat bubble: one of the application's bubble pictures stretched to the view's size, its
// rounded corners and tail kept.
class QZ_ChatBubbleView : public QWidget {
public:
    explicit QZ_ChatBubbleView(QWidget *parent);

    QString imageName() const { return mImageName; }
    void setImageName(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString mImageName;
};
