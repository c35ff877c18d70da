#pragma once

#include <QWidget>

class QLabel;

// One line of the customer-service conversation: a bubble of plain text, on the left for the
// service and on the right, in the accent colour, for the user.
class QZ_CustomerServiceMessageCell : public QWidget {
    Q_OBJECT
public:
    enum Sender { Service = 0, User = 1 };

    QZ_CustomerServiceMessageCell(Sender sender, QWidget *parent = nullptr);

    void showText(const QString &text);
    QString text() const;
    // The row height a text needs in a list this wide.
    static int heightFor(const QString &text, int listWidth);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeBubble();

    Sender mSender;
    QLabel *mBubble;
};
