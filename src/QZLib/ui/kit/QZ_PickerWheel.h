#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

// One turning column of a picker: the chosen row stands in the middle band, its neighbours fade
// above and below it. A drag, the mouse wheel, the arrow keys or a tap on a neighbour turn it.
class QZ_PickerWheel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 32;

    explicit QZ_PickerWheel(QWidget *parent = nullptr);

    // Keeps the chosen row where it can (clamped into the new rows); no rowChanged.
    void setRows(const QStringList &rows);
    QStringList rows() const { return mRows; }
    // Chooses a row (clamped into the rows); no rowChanged.
    void setCurrentRow(int row);
    int currentRow() const { return mCurrent; }
    // The colour of the chosen row; one paler than the faded neighbours would make the chosen row
    // the faintest, so the chosen row then keeps the dark text colour.
    void setTint(const QColor &tint);
    // What the chosen row is drawn in.
    QColor chosenRowColor() const;
    // The width its widest row needs when chosen (the chosen row's font is the largest).
    int naturalWidth() const;

signals:
    // The user turned the wheel to another row.
    void rowChanged(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void turnTo(int row);
    int clamped(int row) const;

    QStringList mRows;
    QColor mTint = Qt::black;
    int mCurrent = 0;
    int mPressY = 0;
    int mPressRow = 0;
    bool mDragged = false;
    int mWheelAngle = 0;
};
