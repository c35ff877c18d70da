/*
 * Runs the chat page around one list of lines, mLines, which the row list reads through callbacks
 * instead of keeping its own copy. The greeting and the user's messages both enter through append,
 * which changes mLines first and then tells the list which rows came or went. A sent text goes to
 * QZ_CustomerServiceChat before it joins the conversation. The widgets are built in viewDidLoad,
 * and layout waits until they exist.
 */
#include "QZ_CustomerServiceViewController.h"

#include "QZ_AppColors.h"
#include "QZ_CustomerServiceChat.h"
#include "QZ_Localizable.h"
#include "QZ_RecycledRowList.h"
#include "QZ_ViewStyle.h"

#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace {
constexpr int kBarMargin = 8;
constexpr int kSendButtonWidth = 64;
} // namespace

QZ_CustomerServiceViewController::QZ_CustomerServiceViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_CustomerServiceViewController"));
}

void QZ_CustomerServiceViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("在线客服"));
    // A QWidget subclass does not paint a style sheet's background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_CustomerServiceViewController { background: white; }"));

    mList = new QZ_RecycledRowList(this);
    mList->setObjectName(QStringLiteral("messageList"));
    mList->setFrameShape(QFrame::NoFrame);
    QZ_RecycledRowList::DataSource source;
    source.rowCount = [this] { return int(mLines.size()); };
    source.rowHeight = [this](int row) {
        // Measured in the viewport's width, not the page's, because that is the width the rows
        // have for wrapping.
        return QZ_CustomerServiceMessageCell::heightFor(mLines.at(row).text, mList->viewport()->width());
    };
    // The sender is the cell kind because a cell fixes its side and colours when built; a recycled
    // cell may therefore only change its text.
    source.kindOf = [this](int row) { return int(mLines.at(row).sender); };
    source.makeCell = [](int kind, QWidget *parent) -> QWidget * {
        return new QZ_CustomerServiceMessageCell(QZ_CustomerServiceMessageCell::Sender(kind), parent);
    };
    source.fillCell = [this](QWidget *cell, int row) {
        static_cast<QZ_CustomerServiceMessageCell *>(cell)->showText(mLines.at(row).text);
    };
    mList->setDataSource(std::move(source));

    mInputBar = new QWidget(this);
    mInputBar->setObjectName(QStringLiteral("inputBar"));
    mInputBar->setAttribute(Qt::WA_StyledBackground);
    mInputBar->setStyleSheet(QStringLiteral("#inputBar { background: %1; border-top: 1px solid %2; }")
        .arg(QZ_AppColors::kBarGround.name(), QZ_AppColors::kBarLine.name()));
    mField = new QLineEdit(mInputBar);
    mField->setObjectName(QStringLiteral("messageField"));
    mField->setFont(QZ_ViewStyle::systemFont(15));
    // The chat's input, as the voice chat's text bar draws it: no desktop frame or focus ring.
    mField->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid %2; border-radius: 4px;"
                                         " padding: 0 8px; color: %1; }")
        .arg(QZ_AppColors::kStrongText.name(), QZ_AppColors::kInputBorder.name()));
    mField->setMaxLength(kMaxTextLength);
    mField->setPlaceholderText(QZ_Localizable::text("请输入您要咨询的问题"));
    connect(mField, &QLineEdit::returnPressed, this, &QZ_CustomerServiceViewController::send);
    mSendButton = new QPushButton(QZ_Localizable::text("发送"), mInputBar);
    mSendButton->setObjectName(QStringLiteral("sendButton"));
    mSendButton->setFont(QZ_ViewStyle::systemFont(15));
    // Keeps the keyboard focus in the field when the button is clicked, so typing can go on.
    mSendButton->setFocusPolicy(Qt::NoFocus);
    mSendButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; }")
                                   .arg(QZ_ViewStyle::accentColor().name()));
    connect(mSendButton, &QPushButton::clicked, this, &QZ_CustomerServiceViewController::send);

    // Comes last because append needs the list and its data source in place.
    append({QZ_CustomerServiceMessageCell::Service, QZ_Localizable::text("您好，客服人员稍后会回复您，请稍候。")});
}

void QZ_CustomerServiceViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    // A resize may arrive before viewDidLoad has built the children; the list stands for all of
    // them here.
    if (!mList)
        return;
    const int barTop = qMax(0, height() - kInputBarHeight);
    mList->setGeometry(0, 0, width(), barTop);
    mInputBar->setGeometry(0, barTop, width(), kInputBarHeight);
    const int fieldHeight = kInputBarHeight - 2 * kBarMargin;
    mSendButton->setGeometry(width() - kBarMargin - kSendButtonWidth, kBarMargin, kSendButtonWidth, fieldHeight);
    // At a page width of 320 the button starts at 320 - 8 - 64 = 248 and the field is 248 - 16 =
    // 232 wide, from 8 to 240, leaving a margin of 8 between them.
    mField->setGeometry(kBarMargin, kBarMargin, qMax(0, mSendButton->x() - 2 * kBarMargin), fieldHeight);
    // Heights follow the width the texts wrap in.
    mList->reloadData();
}

void QZ_CustomerServiceViewController::send()
{
    const QString text = mField->text().trimmed();
    // Text of spaces alone is not sent and stays in the field.
    if (text.isEmpty())
        return;
    QZ_CustomerServiceChat::shared()->sendText(text);
    mField->clear();
    append({QZ_CustomerServiceMessageCell::User, text});
}

void QZ_CustomerServiceViewController::append(const Line &line)
{
    mLines.append(line);
    mList->rowsInserted(int(mLines.size()) - 1, 1);
    // The 501st line is inserted as row 500, then row 0 leaves, so the newest line ends at row
    // 499. Each change of mLines is reported before the next, keeping the list's row count in
    // step.
    if (mLines.size() > kMaxLines) {
        mLines.removeFirst();
        mList->rowsRemoved(0, 1);
    }
    mList->scrollToRow(int(mLines.size()) - 1);
}
