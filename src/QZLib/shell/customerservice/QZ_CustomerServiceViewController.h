#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_CustomerServiceMessageCell.h"

#include <QList>

class QLineEdit;
class QPushButton;
class QZ_RecycledRowList;

// The customer-service chat page: the conversation as a list, and a field with a send button
// below it. No agent answers on this machine: the page opens with the service's note that one
// will, and what the user sends goes to the service and joins the list.
class QZ_CustomerServiceViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    // The conversation keeps its latest lines; older ones leave the list.
    static constexpr int kMaxLines = 500;
    static constexpr int kMaxTextLength = 500;
    static constexpr int kInputBarHeight = 50;

    explicit QZ_CustomerServiceViewController(QWidget *parent = nullptr);

    QZ_RecycledRowList *messageList() const { return mList; }
    QLineEdit *textField() const { return mField; }
    QPushButton *sendButton() const { return mSendButton; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Line {
        QZ_CustomerServiceMessageCell::Sender sender;
        QString text;
    };
    void send();
    void append(const Line &line);

    QList<Line> mLines;
    QZ_RecycledRowList *mList = nullptr;
    QWidget *mInputBar = nullptr;
    QLineEdit *mField = nullptr;
    QPushButton *mSendButton = nullptr;
};
