#pragma once

#include <QList>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QLabel;
class QZ_ShortcutButton;

// A watch's page of the home tab: one button per function id, three to a row, with the switch,
// strap, accompany, unread-count and "more" states the home tab hands it. A tap goes to the
// delegate, whose answer (the router's) only the accompany button uses.
class QZ_ShortcutView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 117;
    // The tap's answer: the router's result for the id.
    using ClickFunction = std::function<int(int functionId)>;

    QZ_ShortcutView(const QRect &frame, const QList<int> &functionIds, QWidget *parent = nullptr);

    void setMDelegate(ClickFunction delegate) { mDelegate = std::move(delegate); }
    // Applies every key (a function id as text) to the button of that id; others are ignored.
    void changeOneBtnStatus(const QVariantMap &status);

    QList<int> mFunctionIdArr() const { return mFunctionIds; }
    QZ_ShortcutButton *buttonForId(int functionId) const;
    QWidget *mRedNumBackView() const { return mRedNumBackView_; }
    QLabel *mRedNumLabel() const { return mRedNumLabel_; }
    QString redNumImageName() const { return mRedNumImageName; }
    QWidget *mRedForMoreView() const { return mRedForMoreView_; }

private:
    void btnAction(QZ_ShortcutButton *button);
    void createRedNumView(QZ_ShortcutButton *button);
    void createRedDotForMore(QZ_ShortcutButton *button);
    void applyAccompanyState(QZ_ShortcutButton *button, int state);
    void showRedNum(int count);

    QList<int> mFunctionIds;
    QWidget *mRedNumBackView_ = nullptr;
    QLabel *mRedNumImgview = nullptr;
    QLabel *mRedNumLabel_ = nullptr;
    QString mRedNumImageName;
    QWidget *mRedForMoreView_ = nullptr;
    ClickFunction mDelegate;
};
