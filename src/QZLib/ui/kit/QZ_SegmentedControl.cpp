/*
 * Builds one checkable button per title, sharing the width equally. Taps and calls from code both
 * go through setSelectedSegmentIndex, which keeps the stored index and the checked buttons in
 * step.
 */
#include "QZ_SegmentedControl.h"

#include "QZ_ViewStyle.h"

#include <QHBoxLayout>
#include <QPushButton>

QZ_SegmentedControl::QZ_SegmentedControl(const QStringList &titles, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QString accent = QZ_ViewStyle::accentColor().name();
    setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; color: %1; background: white; min-height: 28px; }"
                                 " QPushButton:checked { background: %1; color: white; }")
                      .arg(accent));
    for (const QString &title : titles) {
        auto *segment = new QPushButton(title, this);
        segment->setCheckable(true);
        const int index = int(mSegments.size());
        // A click has already toggled the button, so tapping the selected segment would leave it
        // unchecked; the call checks it again. valueChanged is emitted for such a tap too.
        connect(segment, &QPushButton::clicked, this, [this, index] {
            setSelectedSegmentIndex(index);
            emit valueChanged(index);
        });
        mSegments << segment;
        row->addWidget(segment, 1);
    }
    setSelectedSegmentIndex(0);
}

void QZ_SegmentedControl::setTitleForSegmentAtIndex(const QString &title, int index)
{
    // value() gives nullptr for an index out of range, which makes the call do nothing.
    if (QPushButton *segment = mSegments.value(index))
        segment->setText(title);
}

QString QZ_SegmentedControl::titleForSegmentAtIndex(int index) const
{
    QPushButton *segment = mSegments.value(index);
    return segment ? segment->text() : QString();
}

void QZ_SegmentedControl::setSelectedSegmentIndex(int index)
{
    // An index out of range leaves the selection alone; with no titles, the constructor's own call
    // ends here.
    if (index < 0 || index >= mSegments.size())
        return;
    mSelected = index;
    for (int i = 0; i < mSegments.size(); ++i)
        mSegments.at(i)->setChecked(i == index);
}
