#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class QWidget;

// What the place picker ("QZ_ArrivalMarkLocationViewController", opened by name) tells the screen
// that asked for a place when the guardian saves it. The asking screen, a QObject implementing
// this interface, travels in the picker's request under kArgument; the picker keeps it weakly.
class QZ_ArrivalMarkLocationDelegate {
public:
    static constexpr char kArgument[] = "arrivalMarkLocationDelegate";

    virtual ~QZ_ArrivalMarkLocationDelegate() = default;
    virtual void arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView(const QString &address, double latitude,
                                                                             double longitude, QWidget *view) = 0;

    // The request's entry for the asking screen.
    static QVariant argument(QObject *delegate) { return QVariant::fromValue(QPointer<QObject>(delegate)); }
    // The delegate a request carries; nullptr when it has none or the screen is gone.
    static QZ_ArrivalMarkLocationDelegate *from(const QVariantMap &args);
};

#define QZ_ArrivalMarkLocationDelegate_iid "luvetra.QZ_ArrivalMarkLocationDelegate"
Q_DECLARE_INTERFACE(QZ_ArrivalMarkLocationDelegate, QZ_ArrivalMarkLocationDelegate_iid)

inline QZ_ArrivalMarkLocationDelegate *QZ_ArrivalMarkLocationDelegate::from(const QVariantMap &args)
{
    const QPointer<QObject> asking = args.value(QString::fromLatin1(kArgument)).value<QPointer<QObject>>();
    return qobject_cast<QZ_ArrivalMarkLocationDelegate *>(asking.data());
}
