/*
 * Turns typed text into a list of places, and a chosen row into one coordinate and address for the
 * delegate. Each changed text goes to the installed geocoder, whose answer fills mSearchList and
 * the table together, so that a row number finds its suggestion. A choice uses the tip's own
 * location, a lookup or two geocoding steps, and its result leaves through sendResult, which calls
 * the delegate and closes the screen. Answers can come late, so they are tied to what is current:
 * mSearchStr for suggestions, mResolving for a choice.
 */
#include "QZ_MapSearchViewController.h"

#include "QZ_AppColors.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_MapSearchDelegate.h"
#include "QZ_MapSearchRowDelegate.h"
#include "QZ_NavigationBar.h"
#include "QZ_Notifier.h"
#include "QZ_Reachability.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QResizeEvent>

namespace {
// Debug lines stay off unless logging rules turn them on; warnings are printed by default.
Q_LOGGING_CATEGORY(lcMapSearch, "qz.map.search", QtWarningMsg)
} // namespace

QZ_MapSearchViewController::QZ_MapSearchViewController(QWidget *parent) : QZ_BaseEditViewController(parent) {}

// Read afresh on every call; it picks both the service method to ask and the texts of the rows.
bool QZ_MapSearchViewController::isGoogle() const
{
    return QZ_SystemConfig::shareSystemConfig()->mapType() == QZ_SystemConfig::kMapTypeGoogle;
}

// The cancel button is made first because its width decides what is left for the field. With a
// 390-point screen, a 50-point button and margins of 10, barWidth is 390 - 50 - 20 = 320, and the
// field, which starts after the icon at 26, gets 294.
void QZ_MapSearchViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    setTitle(QString());
    const QPushButton *cancel = createNaviRightBtnWithSelector(QZ_Localizable::text("取消"), [this] { cancelAction(); });
    // The field takes the bar beside the cancel button, which is as wide as its title needs.
    const int barWidth = QZ_KeyWindow::screenSize().width() - cancel->width() - 2 * QZ_NavigationBar::kEdgeMargin;
    auto *titleView = new QWidget;
    titleView->resize(barWidth, QZ_NavigationBar::kHeight);
    auto *icon = new QLabel(titleView);
    icon->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzloc_search.png")));
    icon->setGeometry(0, 12, 20, 20);
    mSearchField = new QLineEdit(titleView);
    mSearchField->setObjectName(QStringLiteral("searchField"));
    mSearchField->setFont(QZ_ViewStyle::systemFont(14));
    mSearchField->setClearButtonEnabled(true);
    mSearchField->setFrame(false);
    mSearchField->setGeometry(26, 7, barWidth - 26, 30);
    adoptTextField(mSearchField);
    // textEdited fires for the user's typing only, so a text set by code starts no search unless
    // it empties the field.
    connect(mSearchField, &QLineEdit::textEdited, this, [this] { textFieldEditChanged(); });
    // A cleared field is an edit too.
    connect(mSearchField, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            textFieldEditChanged();
    });
    auto *line = new QWidget(titleView);
    line->setGeometry(0, 37, barWidth, 1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kMapBlue.name()));
    setLeftBarItems({titleView});

    mTable = new QListWidget(this);
    mTable->setObjectName(QStringLiteral("searchTableView"));
    mTable->setFrameShape(QFrame::NoFrame);
    mTable->setSelectionMode(QAbstractItemView::NoSelection);
    mTable->setFocusPolicy(Qt::NoFocus);
    mTable->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Holds because the delegate gives every row the same height; the list can then measure one
    // row instead of all.
    mTable->setUniformItemSizes(true);
    mTable->setItemDelegate(new QZ_MapSearchRowDelegate(mTable));
    const QSize screen = QZ_KeyWindow::screenSize();
    mTable->setGeometry(0, 0, screen.width(), screen.height() - 64);
    connect(mTable, &QListWidget::clicked, this, [this](const QModelIndex &index) { tableViewDidSelectRow(index.row()); });
}

// mTable is null until viewDidLoad has run; a resize before that reaches the base class only.
void QZ_MapSearchViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseEditViewController::resizeEvent(event);
    // The results run to the screen's foot.
    if (mTable)
        mTable->resize(event->size());
}

// Erasing the last character fires both connected signals; the comparison with mSearchStr ends the
// second call before the service is asked twice.
void QZ_MapSearchViewController::textFieldEditChanged()
{
    const QString text = mSearchField->text();
    if (text == mSearchStr)
        return;
    // Set before the request goes out, because the answer compares its own text with this one,
    // even if it comes back at once.
    mSearchStr = text;
    // The typed text stays out of the log.
    qCDebug(lcMapSearch).noquote() << ":::::textFieldEditChanged:::::" << text.size() << "characters";
    QZ_Geocoder *geocoder = QZ_Geocoder::installed();
    if (!geocoder)
        return;
    // The lambda keeps its own copy of the text. If "par" is asked and then "pari", a late answer
    // for "par" finds mSearchStr changed and is dropped. A failed answer leaves the rows already
    // listed.
    auto answer = [this, text](bool ok, const QList<QZ_PlaceSuggestion> &suggestions, const QString &error) {
        // An answer for an earlier text would replace the current one's.
        if (text != mSearchStr)
            return;
        if (!ok) {
            qCWarning(lcMapSearch).noquote() << "Autocomplete error" << error;
            return;
        }
        showSuggestions(suggestions);
    };
    if (isGoogle())
        geocoder->autocomplete(text, this, answer);
    else
        geocoder->inputTips(text, this, answer);
}

// For the prediction "Main Street, Springfield" the title is "Main Street" and the detail the
// whole text; without a comma both are the whole text.
std::pair<QString, QString> QZ_MapSearchViewController::rowTexts(const QZ_PlaceSuggestion &suggestion, bool google)
{
    if (!google)
        return {suggestion.name, suggestion.district};
    return {suggestion.fullText.section(QLatin1Char(','), 0, 0), suggestion.fullText};
}

// Replaces mSearchList and the table's items together and in the same order, because
// tableViewDidSelectRow uses the row as an index into mSearchList.
void QZ_MapSearchViewController::showSuggestions(const QList<QZ_PlaceSuggestion> &suggestions)
{
    // However many a service answers, the list holds a screenful or two.
    mSearchList = suggestions.mid(0, kMaxRows);
    mTable->clear();
    const bool google = isGoogle();
    for (const QZ_PlaceSuggestion &suggestion : std::as_const(mSearchList)) {
        const auto [title, content] = rowTexts(suggestion, google);
        // Giving the table as parent appends the item and hands it over; clear() above has deleted
        // the items of the previous answer.
        auto *item = new QListWidgetItem(title, mTable);
        item->setData(QZ_MapSearchRowDelegate::kDetailRole, content);
    }
}

// Starts resolving a row. A row outside mSearchList, no network or no geocoder ends it before the
// HUD appears or an earlier choice is dropped.
void QZ_MapSearchViewController::tableViewDidSelectRow(int row)
{
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    if (row < 0 || row >= mSearchList.size())
        return;
    // Resolving needs the map service, not the watch server's link.
    if (!QZ_Reachability::shared()->isReachable()) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("网络连接不可用,请检查设置"));
        return;
    }
    QZ_Geocoder *geocoder = QZ_Geocoder::installed();
    if (!geocoder)
        return;
    // One HUD at a time: a second choice replaces the first one's. It hides by itself after
    // kHudMsecs, 60 * 1000 ms or one minute.
    dropHud();
    showHudInViewHint(this, QString());
    HUD()->hideAnimatedAfterDelay(true, kHudMsecs);
    // Deleting the earlier choice's object clears each QPointer to it, which the answer in
    // resolveByGeocoding tests, so a late answer there cannot send the earlier place.
    delete mResolving;
    mResolving = new QObject(this);

    const QZ_PlaceSuggestion chosen = mSearchList.at(row);
    if (isGoogle()) {
        geocoder->lookUpPlace(chosen.placeId, mResolving,
                              [this](bool ok, const std::optional<QZ_PlaceDetails> &place, const QString &error) {
                                  if (!ok || !place) {
                                      qCWarning(lcMapSearch).noquote() << "place lookup failed:" << (ok ? QStringLiteral("no place") : error);
                                      return;
                                  }
                                  mLatitude = place->coordinate.latitude();
                                  mLongitude = place->coordinate.longitude();
                                  mFormattedAddress = place->formattedAddress;
                                  sendResult(mLatitude, mLongitude, mFormattedAddress);
                              });
        return;
    }
    // The district goes first and the name follows without a separator; the same text is the
    // address sent for a located tip and the query for one without a location.
    const QString address = chosen.district + chosen.name;
    if (chosen.location) {
        sendResult(chosen.location->latitude(), chosen.location->longitude(), address);
        return;
    }
    resolveByGeocoding(address);
}

// Two requests in a row: geocoding gives the coordinate, then reverse geocoding of that coordinate
// gives the address. The coordinate sent is the first answer's, not the reversed place's. The
// caller has already made sure that a geocoder is installed.
void QZ_MapSearchViewController::resolveByGeocoding(const QString &address)
{
    QZ_Geocoder *geocoder = QZ_Geocoder::installed();
    QPointer<QObject> resolving = mResolving;
    geocoder->geocode(address, resolving, [this, resolving](bool ok, const std::optional<QZ_PlaceDetails> &place, const QString &) {
        // While the answer was on its way the choice may have been replaced or the geocoder taken
        // away, so both are looked at again.
        if (!ok || !place || !resolving || !QZ_Geocoder::installed())
            return;
        mLatitude = place->coordinate.latitude();
        mLongitude = place->coordinate.longitude();
        QZ_Geocoder::installed()->reverseGeocode(
            place->coordinate, kReverseRadiusMetres, resolving,
            [this](bool found, const std::optional<QZ_PlaceDetails> &reversed, const QString &) {
                if (!found || !reversed)
                    return;
                mFormattedAddress = reversed->formattedAddress;
                sendResult(mLatitude, mLongitude, mFormattedAddress);
            });
    });
}

// The delegate is called first, while the screen still stands, and naviBackBtnAction comes last.
// The answer lambdas do nothing after calling this, since mResolving, the object their request was
// tied to, is deleted here.
void QZ_MapSearchViewController::sendResult(double latitude, double longitude, const QString &address)
{
    if (mDelegate)
        mDelegate->qz_MapSearchSelectedAtLatitude(latitude, longitude, address, mState);
    dropHud();
    delete mResolving;
    naviBackBtnAction();
}

// Leaves without calling the delegate, so the opener gets no place.
void QZ_MapSearchViewController::cancelAction()
{
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    naviBackBtnAction();
}

// Return only ends the editing: suggestions are asked on each change of the text, so there is no
// search left to start.
bool QZ_MapSearchViewController::textFieldShouldReturn(QLineEdit *field)
{
    if (field)
        field->clearFocus();
    return true;
}

// deleteLater keeps the HUD alive until control is back in the event loop, so it can be dropped
// even from within a call it made itself.
void QZ_MapSearchViewController::dropHud()
{
    if (QZ_BusyIndicatorView *hud = HUD()) {
        hud->hideAnimated(false);
        hud->deleteLater();
    }
}

void QZ_MapSearchViewController::viewDidDisappear()
{
    QZ_BaseEditViewController::viewDidDisappear();
    dropHud();
}

// Only the HUD goes here; mResolving is left alone, so a choice in progress can still end in
// sendResult.
void QZ_MapSearchViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_BaseEditViewController::handleSocketDisconnect(dropped);
    dropHud();
}
