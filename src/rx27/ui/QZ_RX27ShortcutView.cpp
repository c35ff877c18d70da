/*
 * Builds a grid of picture buttons from a fixed table and passes each tap on to one callback. The
 * table position gives a button its cell, its tag and its object name; the name serves
 * buttonForTag, and the tag property serves btnAction.
 */
#include "QZ_RX27ShortcutView.h"

#include "QZ_GridLayout.h"
#include "QZ_Localizable.h"
#include "QZ_ShortcutButton.h"

namespace {
struct GridButton {
    const char *title;
    const char *normal;
    const char *pressed;
};

// Order matters: entry i reports tag 2200 + i, so the sixth entry, at index 5, reports 2205.
// Moving an entry changes its tag, and the receiver of the tags must follow.
const GridButton kButtons[QZ_RX27ShortcutView::kButtonCount] = {
    {"互动聊天", "qzmain_rx27_chat_n.png", "qzmain_rx27_chat_p.png"},
    {"视频控制", "qzmain_rx27_monitor_n.png", "qzmain_rx27_monitor_p.png"},
    {"联系人", "qzmain_rx27_contact_n.png", "qzmain_rx27_contact_p.png"},
    {"消息记录", "qzmain_rx27_msg_n.png", "qzmain_rx27_msg_p.png"},
    {"防沉迷设置", "qzmain_rx27_setting_n.png", "qzmain_rx27_setting_p.png"},
    {"好习惯", "qzmain_rx27_goods_n.png", "qzmain_rx27_goods_p.png"},
    {"使用记录", "qzmain_rx27_history_n.png", "qzmain_rx27_history_p.png"},
    {"计划任务", "qz_rx27_plan_n.png", "qz_rx27_plan.png"},
    {"使用说明", "qzmain_rx27_help_n.png", "qzmain_rx27_help_p.png"},
};
} // namespace

QZ_RX27ShortcutView::QZ_RX27ShortcutView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QZ_RX27ShortcutView"));
    setGeometry(frame.x(), frame.y(), frame.width(), kHeight);
    // Divided as float, since a width of 320 gives about 106.67 per column, where whole numbers
    // would give 106 and lose 2 over the row.
    const float cellWidth = float(frame.width()) / 3;
    for (int i = 0; i < kButtonCount; ++i) {
        auto *button = new QZ_ShortcutButton(this);
        const int tag = kFirstTag + i;
        button->setObjectName(QStringLiteral("rx27_%1").arg(tag));
        button->setProperty("tag", tag);
        button->setGeometry(QZ_GridLayout::cell(i, cellWidth, kRowHeight));
        button->setText(QZ_Localizable::text(kButtons[i].title));
        button->setImage(QZ_ShortcutButton::Normal, QString::fromLatin1(kButtons[i].normal));
        button->setImage(QZ_ShortcutButton::Highlighted, QString::fromLatin1(kButtons[i].pressed));
        button->setHighlightedBackground(QStringLiteral("qzmain_btnbg_h.png"));
        connect(button, &QZ_ShortcutButton::clicked, this, [this, button] { btnAction(button); });
    }
    QZ_GridLayout::drawSeparators(this, cellWidth, 3, kRowHeight);
}

// Looks the button up by the name set in the constructor; a tag outside the grid gives null.
QZ_ShortcutButton *QZ_RX27ShortcutView::buttonForTag(int tag) const
{
    return findChild<QZ_ShortcutButton *>(QStringLiteral("rx27_%1").arg(tag), Qt::FindDirectChildrenOnly);
}

void QZ_RX27ShortcutView::btnAction(QZ_ShortcutButton *button)
{
    if (mDelegate)
        mDelegate(button->property("tag").toInt(), button);
}
