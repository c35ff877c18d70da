#pragma once

#include "QZ_PickerPanel.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QPushButton;
class QWidget;

// A one-column list picker that slides up over the whole of a screen (on the kit's picker panel)
// with "取消" and "确定" above its wheel. "确定" reports the selected row through finishSelect
// (which nobody need answer); both buttons slide the panel away, and it removes itself. It knows
// nothing of its rows: the user checks a reported row against its list.
class QZ_AddressPickerView : public QObject {
    Q_OBJECT
public:
    static constexpr int kToolbarHeight = 44;
    static constexpr int kWheelHeight = 180;
    static constexpr qint64 kSlideMsecs = 300;

    // Builds the panel over the screen and slides it in.
    QZ_AddressPickerView(const QStringList &rows, QWidget *screen);

    QZ_PickerPanel *panel() const { return mPanel; }
    QPushButton *cancelButton() const { return mCancel; }
    QPushButton *doneButton() const { return mDone; }

    void showPickerView();
    void cancelAction();
    void doneAction();

signals:
    void finishSelect(int row);

private:
    void slideOut();

    QPointer<QZ_PickerPanel> mPanel;
    QPushButton *mCancel = nullptr;
    QPushButton *mDone = nullptr;
};
