#pragma once

#include <QString>

#include <functional>

// The phone's identifier for the services: a random UUID made once and kept as the record
// {"device_uuid": uuid} under a service name in the secret store, or, on a machine without a
// keyring, in a file of the application's data folder that only the user can read. Never logged.
class DeviceUuidStore {
public:
    // The service name the home-school module keeps the phone's identifier under.
    static constexpr const char *kDeviceUuidService = "com.GVX.app.device_uuid";

    // A new random UUID, upper-case hexadecimal groups joined by hyphens.
    static QString gen_uuid();
    // The identifier kept under the module's service name, as deviceUuid() hands it over.
    static void getDeviceUUID(std::function<void(const QString &uuid)> onAnswer);
    // Hands over the kept identifier (making and keeping one when there is none) once the store
    // has answered: at once, or later on the main loop. The empty text when the kept record
    // holds no identifier.
    static void deviceUuid(const QString &service, std::function<void(const QString &uuid)> onAnswer);
    // The file that stands in for the keyring.
    static QString fallbackFile(const QString &service);
};
