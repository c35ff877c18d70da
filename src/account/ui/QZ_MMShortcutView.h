#pragma once

#include <QWidget>
#include <functional>

class QAbstractButton;
class QZ_ShortcutButton;

// The story toy's page of the home tab: six buttons in the function grid's look, the first of
// which connects and disconnects the toy and names the link's state. While the toy is connected
// the panel registers it with the device server, whose answer can lock the panel.
class QZ_MMShortcutView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kConnectId = 1100;
    static constexpr int kButtonCount = 6;
    static constexpr int kRowHeight = 117;
    static constexpr int kHeight = 2 * kRowHeight;
    // Told of every tap it lets through: the id and its button, or -1 and no button while nobody is
    // logged in.
    using SelectFunction = std::function<void(int functionId, QAbstractButton *button)>;

    explicit QZ_MMShortcutView(const QRect &frame, QWidget *parent = nullptr);

    void setMDelegate(SelectFunction delegate) { mDelegate = std::move(delegate); }
    // Names the link's state on the connect button and registers a connected toy again.
    void refreshConnectBtn();

    QZ_ShortcutButton *mConnectBtn() const { return mConnectBtn_; }
    QZ_ShortcutButton *buttonForId(int functionId) const;
    // 0 (and any status but "1" and "2"), 1 locked, 2.
    int mMacCheckResult() const { return mMacCheckResult_; }

private:
    void btnAction(QZ_ShortcutButton *button);
    QString linkTitle() const;

    QZ_ShortcutButton *mConnectBtn_ = nullptr;
    int mMacCheckResult_ = 0;
    SelectFunction mDelegate;
};
