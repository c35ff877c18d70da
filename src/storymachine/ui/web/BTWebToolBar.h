#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// What the tool bar's owner does for its buttons.
class BTWebToolbarDelegate {
public:
    virtual ~BTWebToolbarDelegate() = default;
    virtual void webToolbarGoBack() = 0;
    virtual void webToolbarGoForward() = 0;
    virtual void webToolbarRefresh() = 0;
    virtual void webToolbarMore() = 0;
};

// The module's page tool bar: back and forward at the left (both disabled until the owner says
// otherwise) and refresh at the right, on a stretched bar picture. There is no "more" button;
// goMoreClicked is for an owner that adds one.
class BTWebToolBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 80;

    explicit BTWebToolBar(QWidget *parent = nullptr);

    // Not owned.
    void setEventDelegate(BTWebToolbarDelegate *delegate) { mEventDelegate = delegate; }
    BTWebToolbarDelegate *eventDelegate() const { return mEventDelegate; }

    void setGoBackEnable(bool enable);
    void setGoForwardEnable(bool enable);

    void goBackClicked();
    void goForwardClicked();
    void goRefreshClicked();
    void goMoreClicked();

    QPushButton *goBackBtn() const { return mGoBackBtn; }
    QPushButton *goForwardBtn() const { return mGoForwardBtn; }
    QPushButton *refreshBtn() const { return mRefreshBtn; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initWebToolBarUI();
    QPushButton *button(const QString &normal, const QString &disabled, void (BTWebToolBar::*action)());

    QLabel *mBackground = nullptr;
    QPushButton *mGoBackBtn = nullptr;
    QPushButton *mGoForwardBtn = nullptr;
    QPushButton *mRefreshBtn = nullptr;
    BTWebToolbarDelegate *mEventDelegate = nullptr;
};
