/*
 * Builds the chat's input row, with an emoticon grid and a function panel that unfold below it,
 * and reports what the user does through signals. Parts that were not asked for stay null, and the
 * methods shared by all set-ups test for that. The emoticon button's checked state and the panel's
 * hidden state decide which of the two is open, never both, and shownHeight() derives the height
 * from them. The bar does not resize itself: it emits heightChanged() and leaves the new height to
 * its owner, while layoutRow() places the children by hand.
 */
#include "QZ_ChatBottomBar.h"

#include "QZ_AppColors.h"
#include "QZ_Localizable.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>

namespace {
constexpr int kMargin = 8;
constexpr int kIconSide = 36;
constexpr int kControlHeight = 40;
constexpr int kPanelButtonSide = 55;
} // namespace

QZ_ChatBottomBar::QZ_ChatBottomBar(bool textFunctions, const QStringList &emoticons, const QString &emoticonFolder,
                                   QWidget *parent)
    : QWidget(parent), mEmoticonCount(int(emoticons.size()))
{
    setObjectName(QStringLiteral("mBottomView"));
    // Without this attribute a QWidget subclass does not paint the background its style sheet asks
    // for.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_ChatBottomBar { background: #f4f5f7; border-top: 1px solid #dcdfe3; }"));
    mRecord = new QPushButton(QZ_Localizable::text("按住说话"), this);
    mRecord->setObjectName(QStringLiteral("mRecordBtn"));
    mRecord->setFont(QZ_ViewStyle::systemFont(15));
    mRecord->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid %1; border-radius: 6px; }"
                                          "QPushButton:pressed { background: #dfe3e8; }")
        .arg(QZ_AppColors::kInputBorder.name()));
    // clicked() does not come for a release outside the button, so eventFilter() watches the press
    // and the release itself.
    mRecord->installEventFilter(this);
    if (textFunctions) {
        mChatType = iconButton(QStringLiteral("qzvoice_txttypeicon.png"), kIconSide);
        mChatType->setObjectName(QStringLiteral("mChatTypeBtn"));
        mChatType->setCheckable(true);
        connect(mChatType, &QPushButton::clicked, this, &QZ_ChatBottomBar::chatTypeChangeAction);
        mText = new QLineEdit(this);
        mText->setObjectName(QStringLiteral("mTextField"));
        mText->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid %1; border-radius: 4px; }")
            .arg(QZ_AppColors::kInputBorder.name()));
        mText->hide();
        QZ_TextInputFilter::install(mText, kMaxTextLength);
        mText->installEventFilter(this);
        // The same signal also comes when the field loses the focus, so one text can be reported
        // twice: on Return and again on leaving.
        connect(mText, &QLineEdit::returnPressed, this, &QZ_ChatBottomBar::textEditingEnded);
        mMore = iconButton(QStringLiteral("qzvoice_moreicon.png"), kIconSide);
        mMore->setObjectName(QStringLiteral("mMoreBtn"));
        connect(mMore, &QPushButton::clicked, this, [this] { setFunctionPanelShown(!isFunctionPanelShown()); });
        buildFunctionPanel();
    }
    if (mEmoticonCount > 0) {
        mEmoticon = iconButton(QStringLiteral("qzvoice_emoicon.png"), kIconSide);
        mEmoticon->setObjectName(QStringLiteral("mEmojiBtn"));
        mEmoticon->setCheckable(true);
        // The button has already flipped its checked state when clicked() arrives; setting it
        // again in the slot emits no second click.
        connect(mEmoticon, &QPushButton::clicked, this, [this](bool open) { setEmoticonPanelOpen(open); });
        buildEmoticonGrid(emoticons, emoticonFolder);
    }
}

QPushButton *QZ_ChatBottomBar::iconButton(const QString &image, int side)
{
    auto *button = new QPushButton(this);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QZ_ViewStyle::image(image));
    button->setIconSize(QSize(side, side));
    button->setFixedSize(side, side);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return button;
}

void QZ_ChatBottomBar::buildEmoticonGrid(const QStringList &emoticons, const QString &folder)
{
    mGrid = new QScrollArea(this);
    mGrid->setObjectName(QStringLiteral("mEmojiScrollView"));
    mGrid->setFrameShape(QFrame::NoFrame);
    mGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    // Rounds up: one emoticon beyond a full row adds a row.
    const int rows = (mEmoticonCount + kEmoticonsPerRow - 1) / kEmoticonsPerRow;
    content->resize(kEmoticonsPerRow * kEmoticonPitch, rows * kEmoticonPitch);
    const int inset = (kEmoticonPitch - kEmoticonButtonSide) / 2;
    for (int i = 0; i < mEmoticonCount; ++i) {
        auto *button = new QPushButton(content);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        // The folder must end in its separator, as the file name is just appended.
        button->setIcon(QIcon(folder + emoticons.at(i)));
        button->setIconSize(QSize(kEmoticonButtonSide, kEmoticonButtonSide));
        button->setGeometry((i % kEmoticonsPerRow) * kEmoticonPitch + inset, (i / kEmoticonsPerRow) * kEmoticonPitch + inset,
                            kEmoticonButtonSide, kEmoticonButtonSide);
        // A button reports its place in the list given to the constructor, so the receiver must
        // look it up in the same order.
        connect(button, &QPushButton::clicked, this, [this, i] { emit emoticonTapped(i); });
        mEmoticonButtons << button;
    }
    mGrid->setWidget(content);
    mGrid->hide();
}

void QZ_ChatBottomBar::buildFunctionPanel()
{
    mPanel = new QWidget(this);
    mPanel->setObjectName(QStringLiteral("mFunctionView"));
    mCamera = iconButton(QStringLiteral("qzvoice_cameraicon.png"), kPanelButtonSide);
    mLocation = iconButton(QStringLiteral("qzvoice_locicon.png"), kPanelButtonSide);
    mPicture = iconButton(QStringLiteral("qzvoice_picicon.png"), kPanelButtonSide);
    int x = 20;
    for (QPushButton *button : {mCamera, mLocation, mPicture}) {
        // iconButton() made them children of the bar; as children of the panel they hide and show
        // with it.
        button->setParent(mPanel);
        button->move(x, (kRowHeight - kPanelButtonSide) / 2);
        // Gives left edges at 20, 95 and 170: 55 for a button and 20 between two.
        x += kPanelButtonSide + 20;
    }
    // Each first puts the panel away.
    connect(mCamera, &QPushButton::clicked, this, [this] { setFunctionPanelShown(false); emit cameraTapped(); });
    connect(mLocation, &QPushButton::clicked, this, [this] { setFunctionPanelShown(false); emit locationTapped(); });
    connect(mPicture, &QPushButton::clicked, this, [this] { setFunctionPanelShown(false); emit pictureTapped(); });
    mPanel->hide();
}

// The bar's height with the grid open, its own row included. Where kMaxEmoticonHeight cuts the
// grid short, the rest is reached by scrolling.
int QZ_ChatBottomBar::emoticonBarHeight(int emoticonCount)
{
    return qMin(kMaxEmoticonHeight, (emoticonCount / kEmoticonsPerRow + 1) * kEmoticonPitch + kRowHeight);
}

int QZ_ChatBottomBar::shownHeight() const
{
    if (isEmoticonPanelOpen())
        return emoticonBarHeight(mEmoticonCount);
    return isFunctionPanelShown() ? 2 * kRowHeight : kRowHeight;
}

QPushButton *QZ_ChatBottomBar::emoticonButtonAt(int index) const
{
    return index >= 0 && index < mEmoticonButtons.size() ? mEmoticonButtons.at(index) : nullptr;
}

bool QZ_ChatBottomBar::isEmoticonPanelOpen() const
{
    return mEmoticon && mEmoticon->isChecked();
}

bool QZ_ChatBottomBar::isFunctionPanelShown() const
{
    // isHidden() tells whether the panel itself was put away; isVisible() would also be false
    // while the bar is not on screen.
    return mPanel && !mPanel->isHidden();
}

void QZ_ChatBottomBar::setEmoticonPanelOpen(bool open)
{
    if (!mEmoticon)
        return;
    mEmoticon->setChecked(open);
    // The grid takes the panel's place.
    if (open && mPanel)
        mPanel->hide();
    mGrid->setVisible(open);
    layoutRow();
    // Comes last, so that a listener asking for shownHeight() gets the new state.
    emit heightChanged();
}

// Hiding the panel leaves an open grid alone; showing it closes the grid, whose visibility follows
// the emoticon button.
void QZ_ChatBottomBar::setFunctionPanelShown(bool shown)
{
    if (!mPanel)
        return;
    if (shown && mEmoticon)
        mEmoticon->setChecked(false);
    if (mGrid)
        mGrid->setVisible(isEmoticonPanelOpen());
    mPanel->setVisible(shown);
    layoutRow();
    emit heightChanged();
}

// The record button and the text field share one place in the row, so exactly one of them may be
// visible. An open grid or panel stays as it is.
void QZ_ChatBottomBar::chatTypeChangeAction()
{
    const bool typing = mChatType->isChecked();
    mChatType->setIcon(QZ_ViewStyle::image(typing ? QStringLiteral("qzvoice_voicetypeicon.png")
                                                  : QStringLiteral("qzvoice_txttypeicon.png")));
    mText->setVisible(typing);
    mRecord->setVisible(!typing);
    if (typing)
        mText->setFocus(Qt::OtherFocusReason);
}

void QZ_ChatBottomBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutRow();
}

// Buttons take their room from both edges and the field gets what is left. With all three buttons
// at width 360, the left edge moves from 8 to 52 and the right one from 352 to 264, which leaves a
// field 212 wide.
void QZ_ChatBottomBar::layoutRow()
{
    const int centreY = kRowHeight / 2;
    int left = kMargin;
    int right = width() - kMargin;
    if (mChatType) {
        mChatType->move(left, centreY - kIconSide / 2);
        left += kIconSide + kMargin;
    }
    if (mEmoticon) {
        right -= kIconSide;
        mEmoticon->move(right, centreY - kIconSide / 2);
        right -= kMargin;
    }
    if (mMore) {
        right -= kIconSide;
        mMore->move(right, centreY - kIconSide / 2);
        right -= kMargin;
    }
    // A bar too narrow for its buttons gives a field of width 0, not a negative one.
    const QRect field(left, centreY - kControlHeight / 2, qMax(0, right - left), kControlHeight);
    mRecord->setGeometry(field);
    if (mText)
        mText->setGeometry(field);
    if (mPanel)
        mPanel->setGeometry(0, kRowHeight, width(), kRowHeight);
    if (mGrid) {
        const int gridHeight = emoticonBarHeight(mEmoticonCount) - kRowHeight;
        mGrid->setGeometry((width() - kEmoticonsPerRow * kEmoticonPitch) / 2, kRowHeight,
                           kEmoticonsPerRow * kEmoticonPitch + 2, gridHeight);
    }
}

// Only listens: the events still go on to the button and the field, so the pressed look and the
// editing work as usual.
bool QZ_ChatBottomBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mRecord) {
        if (event->type() == QEvent::MouseButtonPress)
            emit recordPressed();
        else if (event->type() == QEvent::MouseButtonRelease) {
            const QPointF at = static_cast<QMouseEvent *>(event)->position();
            // The pressed button keeps the mouse, so a release elsewhere still arrives here, with
            // its position relative to the button.
            if (mRecord->rect().contains(at.toPoint()))
                emit recordReleasedInside();
            else
                emit recordReleasedOutside();
        }
    } else if (watched == mText && event->type() == QEvent::FocusOut) {
        // Another window or a pop-up taking the focus does not end the editing.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            emit textEditingEnded();
    }
    return QWidget::eventFilter(watched, event);
}
