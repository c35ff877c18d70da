#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QPushButton;

// A row of exclusive segments, one selected at a time. A tap emits valueChanged; setting the
// selection from code does not.
class QZ_SegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit QZ_SegmentedControl(const QStringList &titles, QWidget *parent = nullptr);

    int numberOfSegments() const { return int(mSegments.size()); }
    void setTitleForSegmentAtIndex(const QString &title, int index);
    QString titleForSegmentAtIndex(int index) const;
    int selectedSegmentIndex() const { return mSelected; }
    void setSelectedSegmentIndex(int index);
    QPushButton *segment(int index) const { return mSegments.value(index); }

signals:
    void valueChanged(int index);

private:
    QList<QPushButton *> mSegments;
    int mSelected = 0;
};
