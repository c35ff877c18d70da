/*
 * Gives the place pages stateless helpers around a place record held as a QVariantMap. The
 * record's position is read out to centre the picker, the picked point is written into a copy of
 * the record, and the manager's answer to the save becomes a result for the page. The selected
 * watch is looked up again at each call, so nothing here has to be refreshed when another watch is
 * chosen.
 */
#include "QZ_HomeSchoolPlaces.h"

#include "QZ_ArrivalMarkLocationDelegate.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeSchoolNotices.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NewHomeSchoolManager.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_WearerKey.h"
#include "RVZPromptView.h"

namespace {
const QString kLatitude = QStringLiteral("latitude");
const QString kLongitude = QStringLiteral("longitude");

std::optional<double> degreesOf(const QVariant &value)
{
    // Numbers, or numbers as text; a switch's true is no degree.
    bool ok = false;
    const double degrees = value.toDouble(&ok);
    // QVariant turns a bool into 1 or 0 with ok set, so its type is checked separately. The text
    // "31.2" gives 31.2; an absent key arrives as an invalid QVariant and fails ok.
    if (!ok || value.typeId() == QMetaType::Bool)
        return std::nullopt;
    return degrees;
}
} // namespace

bool QZ_HomeSchoolPlaces::hasCoordinate(const QVariantMap &place)
{
    return place.contains(kLatitude) && place.contains(kLongitude);
}

std::optional<QGeoCoordinate> QZ_HomeSchoolPlaces::coordinateOf(const QVariantMap &place)
{
    const std::optional<double> latitude = degreesOf(place.value(kLatitude));
    const std::optional<double> longitude = degreesOf(place.value(kLongitude));
    if (!latitude || !longitude)
        return std::nullopt;
    const QGeoCoordinate point(*latitude, *longitude);
    // Latitude must lie within -90 to 90 and longitude within -180 to 180, so 95, 120 yields
    // nothing although both values are numbers.
    if (!point.isValid())
        return std::nullopt;
    return point;
}

// The record comes in by value, so the caller's map stays as it was and its other keys, such as
// the id, are carried over.
QVariantMap QZ_HomeSchoolPlaces::pickedPlace(QVariantMap place, const QString &address, double latitude, double longitude)
{
    place.insert(QZ_SocketKeys::kAddress, address);
    place.insert(kLatitude, latitude);
    place.insert(kLongitude, longitude);
    return place;
}

QZ_BaseViewController *QZ_HomeSchoolPlaces::createPicker(QObject *delegate, const std::optional<QGeoCoordinate> &centre)
{
    QVariantMap args{{QStringLiteral("state"), kPickerState},
                     {QString::fromLatin1(QZ_ArrivalMarkLocationDelegate::kArgument), QZ_ArrivalMarkLocationDelegate::argument(delegate)}};
    if (centre)
        args.insert(QStringLiteral("locationCoordinate"),
                    QVariantMap{{QStringLiteral("lat"), centre->latitude()}, {QStringLiteral("lon"), centre->longitude()}});
    return QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_ArrivalMarkLocationViewController"), args);
}

QString QZ_HomeSchoolPlaces::currentWearId()
{
    return QZ_WearerKey::keyOf(QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kWearID));
}

QString QZ_HomeSchoolPlaces::currentImei()
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
}

QZ_NewHomeSchoolConfigModel &QZ_HomeSchoolPlaces::currentConfig()
{
    return QZ_NewHomeSchoolManager::shareManager()->getConfigDicByWearId(currentWearId());
}

QZ_HomeSchoolPlaces::SaveAnswer QZ_HomeSchoolPlaces::saveAnswer(const QZ_HomeSchoolAnswer &answer)
{
    const bool added = answer.request == QZ_HomeSchoolAnswer::Request::AddPlace;
    // Sorts out foreign requests before looking at success, so that a failed answer to something
    // else is not taken for a refused save.
    if (!added && answer.request != QZ_HomeSchoolAnswer::Request::UpdatePlace)
        return SaveAnswer::None;
    if (!answer.succeeded)
        return SaveAnswer::Refused;
    RVZPromptView::showInfo(QZ_Localizable::text("保存成功"), Qt::black, QZ_KeyWindow::window(), true, 1.0);
    if (!added)
        QZ_NewHomeSchoolManager::shareManager()->resetHomeShoolManagerOf(currentConfig());
    return SaveAnswer::Saved;
}
