#pragma once

#include "QZ_BaseEditViewController.h"
#include "QZ_Geocoder.h"

#include <QList>
#include <QPointer>

class QLineEdit;
class QListWidget;
class QZ_MapSearchDelegate;

// Place search: every change of the text asks the installed map service for suggestions (input
// tips on AMap, autocomplete predictions on Google) and lists the answer for the text on show;
// choosing a row resolves it to a coordinate and an address (AMap: the tip's own location, else
// geocoding then reverse geocoding within 1000 m; Google: a place lookup), hands them with the
// opener's state to the delegate and closes the screen. Nothing typed is written to the log. The
// list keeps at most kMaxRows suggestions and draws its rows without a widget per row.
class QZ_MapSearchViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr int kReverseRadiusMetres = 1000;
    static constexpr qint64 kHudMsecs = 60 * 1000;
    static constexpr int kMaxRows = 20;

    explicit QZ_MapSearchViewController(QWidget *parent = nullptr);

    void setQz_MapSearchDelegate(QZ_MapSearchDelegate *delegate) { mDelegate = delegate; }
    void setState(qint32 state) { mState = state; }
    qint32 state() const { return mState; }

    QLineEdit *searchField() const { return mSearchField; }
    QListWidget *searchTableView() const { return mTable; }
    const QList<QZ_PlaceSuggestion> &searchList() const { return mSearchList; }
    QString searchStr() const { return mSearchStr; }

    void textFieldEditChanged();
    void tableViewDidSelectRow(int row);
    void cancelAction();
    bool textFieldShouldReturn(QLineEdit *field) override;
    // The row texts of a suggestion: a tip's name and district; a prediction's text before its
    // first "," and the whole text.
    static std::pair<QString, QString> rowTexts(const QZ_PlaceSuggestion &suggestion, bool google);

protected:
    void viewDidLoad() override;
    void viewDidDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool isGoogle() const;
    void showSuggestions(const QList<QZ_PlaceSuggestion> &suggestions);
    void resolveByGeocoding(const QString &address);
    void sendResult(double latitude, double longitude, const QString &address);
    void dropHud();

    QLineEdit *mSearchField = nullptr;
    QListWidget *mTable = nullptr;
    QString mSearchStr;
    QList<QZ_PlaceSuggestion> mSearchList;
    double mLatitude = 0;
    double mLongitude = 0;
    QString mFormattedAddress;
    qint32 mState = 0;
    QZ_MapSearchDelegate *mDelegate = nullptr;
    // Answers for the choice in progress carry this; a new choice or a close makes it stale.
    QPointer<QObject> mResolving;
};
