#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QScrollArea;

// The chat's bottom bar: the 63-point row of controls (chat-type button, hold-to-talk button or
// text field, more button, emoticon button), below it the emoticon grid (4 a row on a 75-point
// pitch) and the function panel (snapshot, position, photo). Which controls exist follows the
// watch's gates; the bar is made anew when they or the emoticons change. It only shows and
// reports; the chat screen acts.
class QZ_ChatBottomBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 63;
    static constexpr int kEmoticonPitch = 75;
    static constexpr int kEmoticonButtonSide = 55;
    static constexpr int kEmoticonsPerRow = 4;
    static constexpr int kMaxEmoticonHeight = 220;
    static constexpr int kMaxTextLength = 100;

    // textFunctions: chat-type button, text field and more button; emoticons: the names of the
    // emoticon pictures in emoticonFolder (none: no emoticon button).
    QZ_ChatBottomBar(bool textFunctions, const QStringList &emoticons, const QString &emoticonFolder,
                     QWidget *parent = nullptr);

    // The whole bar's height with the emoticon grid: min(220, (n div 4 + 1) x 75 + 63).
    static int emoticonBarHeight(int emoticonCount);
    // The height the bar needs in its present state: the row, plus the panel or the grid shown.
    int shownHeight() const;

    QPushButton *chatTypeButton() const { return mChatType; }
    QPushButton *recordButton() const { return mRecord; }
    QLineEdit *textField() const { return mText; }
    QPushButton *moreButton() const { return mMore; }
    QPushButton *emoticonButton() const { return mEmoticon; }
    QWidget *functionPanel() const { return mPanel; }
    QPushButton *emoticonButtonAt(int index) const;
    QPushButton *cameraButton() const { return mCamera; }
    QPushButton *locationButton() const { return mLocation; }
    QPushButton *pictureButton() const { return mPicture; }

    bool isEmoticonPanelOpen() const;
    bool isFunctionPanelShown() const;
    void setEmoticonPanelOpen(bool open);
    void setFunctionPanelShown(bool shown);

signals:
    void recordPressed();
    void recordReleasedInside();
    void recordReleasedOutside();
    // The Send key, or the field lost the focus to the screen (not to another window or a pop-up).
    void textEditingEnded();
    void emoticonTapped(int index);
    void cameraTapped();
    void locationTapped();
    void pictureTapped();
    // The bar's shown height changed (panel or grid opened or closed).
    void heightChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *iconButton(const QString &image, int side);
    void buildEmoticonGrid(const QStringList &emoticons, const QString &folder);
    void buildFunctionPanel();
    void layoutRow();
    void chatTypeChangeAction();

    QPushButton *mChatType = nullptr;
    QPushButton *mRecord = nullptr;
    QLineEdit *mText = nullptr;
    QPushButton *mMore = nullptr;
    QPushButton *mEmoticon = nullptr;
    QScrollArea *mGrid = nullptr;
    QList<QPushButton *> mEmoticonButtons;
    QWidget *mPanel = nullptr;
    QPushButton *mCamera = nullptr;
    QPushButton *mLocation = nullptr;
    QPushButton *mPicture = nullptr;
    int mEmoticonCount = 0;
};
