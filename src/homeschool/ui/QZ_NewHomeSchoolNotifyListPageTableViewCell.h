#pragma once

#include <QWidget>

class QLabel;

// An event row of the reminder list (50 points): the watch's name on the left, the reminder and
// its time on the right in at most two lines, broken at any character.
class QZ_NewHomeSchoolNotifyListPageTableViewCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;

    explicit QZ_NewHomeSchoolNotifyListPageTableViewCell(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return mTitle; }
    QLabel *contentLabel() const { return mContent; }
    QLabel *separateLineImageView() const { return mLine; }

    // The content text as the label breaks it: at any character, two lines at most.
    void setContentText(const QString &text);
    QStringList contentLines() const { return mContentLines; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    QLabel *mTitle;
    QLabel *mContent;
    QLabel *mLine;
    QString mContentText;
    QStringList mContentLines;
};
