#pragma once

#include "QZ_RelationManageCell.h"

class QLabel;

// One row of a second-family device's relations: the member row with a status after the name
// ("(管理员)", "(待审核)" ...), a type icon at the right end (app user, friend, phone contact), the
// phone number in grey and the delete column titled "删除". Contacts show the delete column alone
// while editing (setMSetOnlyDelete); the icon moves left of the column whenever it shows.
class QZ_RX27RelationTableViewCell : public QZ_RelationManageCell {
    Q_OBJECT
public:
    static constexpr int kTypeIconSide = 23;
    static constexpr int kStatusWidth = 100;
    static constexpr int kStatusGap = 10;

    explicit QZ_RX27RelationTableViewCell(int contentWidth, QWidget *parent = nullptr);

    QLabel *mStatusLabel() const { return mStatusLabel_; }
    QLabel *mTypeImageview() const { return mTypeImageview_; }

    QString mStatusStr() const { return mStatusStr_; }
    // Narrows the name (set before) to its text and shows the status right after it; a name too
    // long for the row is cut short with an ellipsis.
    void setMStatusStr(const QString &status);
    bool mSetOnlyDelete() const { return mSetOnlyDelete_; }
    void setMSetOnlyDelete(bool onlyDelete);
    void setIsEditing(bool editing) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeStatus();
    void placeTypeIcon();

    QLabel *mStatusLabel_;
    QLabel *mTypeImageview_;
    QString mStatusStr_;
    QString mFullName;
    bool mSetOnlyDelete_ = false;
};
