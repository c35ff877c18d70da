#pragma once

#include "QZ_ActivityWeek.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QZ_ActivityStarEvaluator;

// The week under the activity page's figures: a star for each day of the shown day's week whose
// target was reached, and the three lines that count them. The week is judged on a worker; the
// last judged week is kept until the days change, so moving within it needs no new judgement.
class QZ_ActivityWeekStars : public QWidget {
    Q_OBJECT
public:
    // shownDay: the day the page shows now; a judgement of another day comes too late.
    QZ_ActivityWeekStars(std::function<QString()> shownDay, QWidget *parent);

    // The stars of the record's week, from the kept week or a new judgement over these days.
    void showWeekFinishStars(const QVariantMap &record, const QVariantList &days, const QString &today);
    // Every star empty and no text, until the week is drawn.
    void clear();
    // The days changed: the kept week no longer holds.
    void dropWeekCaches();

    QStringList mOneWeekStrArr() const { return mOneWeekStrArr_; }
    QList<bool> mOneWeekStarArr() const { return mOneWeekStarArr_; }
    QList<QLabel *> starViews() const { return mStarViews; }
    QStringList starTexts() const;
    QZ_ActivityStarEvaluator *starEvaluator() const { return mStarEvaluator; }

private:
    void starsEvaluated(const QZ_ActivityWeek::Stars &stars);
    void drawWeekStars(const QZ_ActivityWeek::Stars &stars);

    std::function<QString()> mShownDay;
    QStringList mOneWeekStrArr_;
    QList<bool> mOneWeekStarArr_;
    QList<QLabel *> mStarViews;
    QList<QLabel *> mStarTextLabels;
    QZ_ActivityStarEvaluator *mStarEvaluator;
};
