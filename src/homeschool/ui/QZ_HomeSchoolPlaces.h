#pragma once

#include <QGeoCoordinate>
#include <QString>
#include <QVariantMap>

#include <optional>

class QObject;
struct QZ_HomeSchoolAnswer;
class QZ_BaseViewController;
class QZ_NewHomeSchoolConfigModel;

// What the school and home place pages share: the place record's position, the map picker they
// open by name in its home-school state, and the selected watch they save for.
namespace QZ_HomeSchoolPlaces {

constexpr int kPickerState = 1001;

// Both "latitude" and "longitude" are there, whatever they hold.
bool hasCoordinate(const QVariantMap &place);
// The record's position; nothing when a key is missing or a value is no coordinate.
std::optional<QGeoCoordinate> coordinateOf(const QVariantMap &place);
// A copy of the record at the picked point, with its address.
QVariantMap pickedPlace(QVariantMap place, const QString &address, double latitude, double longitude);
// The place picker, centred on the point when there is one (else on the watch's last position),
// answering the delegate; null when no picker is registered.
QZ_BaseViewController *createPicker(QObject *delegate, const std::optional<QGeoCoordinate> &centre);

// The manager's answer to a place page's save: none for another request. A saved place shows
// "保存成功", and an edited one has today's arrivals and departures worked out anew, since they
// may no longer hold.
enum class SaveAnswer { None, Refused, Saved };
SaveAnswer saveAnswer(const QZ_HomeSchoolAnswer &answer);

// The selected watch: its wearer key and imei, and its configuration in the manager.
QString currentWearId();
QString currentImei();
QZ_NewHomeSchoolConfigModel &currentConfig();

} // namespace QZ_HomeSchoolPlaces
