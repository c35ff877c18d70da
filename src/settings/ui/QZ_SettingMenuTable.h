#pragma once

#include <QHash>
#include <QList>
#include <QScrollArea>
#include <functional>

class QVBoxLayout;
class QZ_SettingTableViewCell;

// The settings menu's grouped table: sections of 60-point rows on a clear background, a header
// of 1 and a footer of 14 points each. Its rows come from a cell provider that dequeues a cell
// by identifier or makes one; reloading hands every shown cell back for reuse first, so a cell may
// next show any other row.
class QZ_SettingMenuTable : public QScrollArea {
    Q_OBJECT
public:
    using CellProvider = std::function<QZ_SettingTableViewCell *(int section, int row)>;

    explicit QZ_SettingMenuTable(QWidget *parent = nullptr);

    void setCellProvider(CellProvider provider) { mProvider = std::move(provider); }
    void setRowCounts(const QList<int> &rowCounts) { mRowCounts = rowCounts; }
    int numberOfSections() const { return int(mRowCounts.size()); }
    int numberOfRowsInSection(int section) const { return mRowCounts.value(section); }

    void reloadData();
    // A cell handed back under the identifier, or nullptr: then the provider makes one.
    QZ_SettingTableViewCell *dequeueReusableCellWithIdentifier(const QString &identifier);
    QZ_SettingTableViewCell *cellForRowAtIndexPath(int section, int row) const;

signals:
    void didSelectRowAtIndexPath(int section, int row);

private:
    void watchTaps(QZ_SettingTableViewCell *cell);

    CellProvider mProvider;
    QList<int> mRowCounts;
    QWidget *mContent;
    QVBoxLayout *mLayout;
    QList<QList<QZ_SettingTableViewCell *>> mShown;
    QHash<QString, QList<QZ_SettingTableViewCell *>> mReusable;
};
