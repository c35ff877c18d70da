#include "QZ_ChatTextTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_ChatBubbleView.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_SocketKeys.h"
#include "QZ_ViewStyle.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QFontMetricsF>
#include <QLabel>
#include <QTextLayout>

namespace {
// The height of one line the rule was made for; our font's line is taller, and a text of one
// line of it still counts as one line.
constexpr qreal kNominalLine = 18;

qreal oneLine()
{
    static const qreal line = qMax(kNominalLine, QZ_CommonViewMethod::getStringDrawHeightWithFontWithShowWidth(
                                                     QStringLiteral("国"), QZ_ChatTextTableViewCell::textFont(), 160));
    return line;
}
constexpr int kChatTextBubbleY = 20;
constexpr int kSideInset = 45;
constexpr int kPortraitBottom = 21 + QZ_ChatCellBase::kPortraitSide;
// Space below the lower of the portrait and the bubble, so the text never touches the bubble's edge.
constexpr int kRowGap = 5;
constexpr int kSidePadding = QZ_ChatTextTableViewCell::kTailSidePadding + QZ_ChatTextTableViewCell::kFarSidePadding;

// The bubble holds the label with room above and below it.
qreal bubbleHeightFor(qreal textHeight)
{
    return qMax(textHeight, oneLine()) + 2 * QZ_ChatTextTableViewCell::kVerticalPadding;
}
} // namespace

QZ_ChatTextTableViewCell::QZ_ChatTextTableViewCell(QWidget *parent)
    : QZ_ChatCellBase(parent), mBubble(new QZ_ChatBubbleView(this)), mText(new QLabel(mBubble)), mFailure(new QLabel(this))
{
    mText->setFont(textFont());
    mText->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name()));
    mText->setAttribute(Qt::WA_TransparentForMouseEvents);
    mFailure->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzvoice_send_fail.png")));
    mFailure->setScaledContents(true);
}

QFont QZ_ChatTextTableViewCell::textFont()
{
    return QZ_ViewStyle::systemFont(14);
}

QString QZ_ChatTextTableViewCell::contentOf(const QString &json)
{
    const QString content = QJsonDocument::fromJson(json.toUtf8()).object().value(QZ_SocketKeys::kContent).toString();
    return content.isEmpty() ? QStringLiteral(" ") : content;
}

QString QZ_ChatTextTableViewCell::shownText(const QString &text)
{
    // The lines the label wraps the text into at its width (a new line character breaks one);
    // past the last one it may show, the text ends in an ellipsis on that line.
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, textFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    qsizetype lastStart = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(kTextWidth);
        if (++lines > kMaxLines) {
            layout.endLayout();
            const QString last = text.mid(lastStart).replace(QLatin1Char('\n'), QLatin1Char(' '));
            const QString elided = QFontMetricsF(textFont()).elidedText(last + QChar(0x2026), Qt::ElideRight, kTextWidth);
            return text.left(lastStart) + elided;
        }
        lastStart = line.textStart();
    }
    layout.endLayout();
    return text;
}

qreal QZ_ChatTextTableViewCell::calculateChatTextCellHeight(const QString &content)
{
    const QString text = shownText(content);
    const qreal h = QZ_CommonViewMethod::getStringDrawHeightWithFontWithShowWidth(text, textFont(), kTextWidth);
    // One line's 49 points would cut the portrait: the row holds whichever ends lower.
    return qMax<qreal>(kPortraitBottom, kChatTextBubbleY + bubbleHeightFor(h)) + kRowGap;
}

void QZ_ChatTextTableViewCell::layoutMessage()
{
    const QZ_LuvetraVoiceMode &voice = mLuvetraVoice();
    const QString text = shownText(contentOf(voice.mVoiceWavPath));
    mText->setText(text);
    const qreal h = QZ_CommonViewMethod::getStringDrawHeightWithFontWithShowWidth(text, textFont(), kTextWidth);
    int labelWidth = kTextWidth;
    const int bubbleHeight = qCeil(bubbleHeightFor(h));
    const int labelHeight = qCeil(qMax(h, oneLine()));
    if (h <= oneLine())
        labelWidth = qMin(kTextWidth, qCeil(QZ_CommonViewMethod::getStringDrawSizeWithFont(text, textFont()).width()));
    const int bubbleWidth = labelWidth + kSidePadding;
    const int bubbleX = voice.mIsRecieved ? kSideInset : width() - kSideInset - bubbleWidth;
    mBubble->setParent(visibleHalf());
    mBubble->setGeometry(bubbleX, kChatTextBubbleY, bubbleWidth, bubbleHeight);
    mBubble->setImageName(voice.mIsRecieved ? QStringLiteral("qzvoice_normalback_left")
                                            : QStringLiteral("qzvoice_normalback_right.png"));
    mBubble->show();
    // The label sits inside the bubble, clear of its tail; a single line never wraps.
    mText->setWordWrap(h > oneLine());
    mText->setGeometry(voice.mIsRecieved ? kTailSidePadding : kFarSidePadding, kVerticalPadding, labelWidth, labelHeight);

    mFailure->setParent(visibleHalf());
    mFailure->setGeometry(voice.mIsRecieved ? bubbleX + bubbleWidth + 5 : bubbleX - 15, kChatTextBubbleY, 10, 10);
    mFailure->setVisible(voice.mVoiceState == QZ_LuvetraVoiceMode::State::Failed);
    markReadOnDisplay();
}
