#pragma once

#include "BTServiceResult.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// A screen-sized view naming why the content did not come, a tap anywhere retrying. The block
// stays in the vertical middle whatever the frame.
class BTNewErrorView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBlockHeight = 200;

    BTNewErrorView(const std::optional<BTServiceError> &error, std::function<void()> action,
                   QWidget *parent = nullptr);

    // The text for the error: the services' no-network (-4) and nothing-found (-7), else the
    // read failure.
    static QString textForError(const std::optional<BTServiceError> &error);

    QLabel *imageView() const { return mImageView; }
    QLabel *label() const { return mLabel; }
    QWidget *aboveView() const { return mAboveView; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> mAction;
    QWidget *mAboveView = nullptr;
    QLabel *mImageView = nullptr;
    QLabel *mLabel = nullptr;
    bool mPressed = false;
};
