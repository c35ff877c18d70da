#pragma once

// The child-insurance words on the simulated device server, per watch of the world.
// CHECK_INSURANCE_INFO&<stamp>&{imei, city, provice} is answered
// R_CHECK_INSURANCE_INFO&0&<stamp>&{canInsure, insuranceCooperation{adUrl, termsUrl, cautionsUrl, …},
// insurancePolicy}: the insurer's offer (its pages at the web base, the notes page with "&" in its
// query) while the watch has no policy, and the policy with the holder's signature as hex once it
// has one. C_INSURANCE_POLICY&<stamp>&{…} must carry exactly the application's keys, all texts,
// with a signature that is the hex of a PNG picture; the policy is stored with status 1.
// A test may script a policy (status 2 with its period, …), a refusal with its message, silence,
// or a dropped link (the connection that asks is cut instead of answered).
//
//   DevServerInsuranceWords &insurance = simulation.insurance();
//   insurance.setPolicy(imei, {{"status", 2}, {"effectiveFrom", "20260101"}, …});
//   insurance.refuseWith("系统繁忙");
//   insurance.setDropsLink(true);
//   insurance.applications();               // [{imei, phName, …, signature}, …]

#include <QByteArrayList>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

class DevServer;
struct DevServerFrame;

class DevServerInsuranceWords {
public:
    explicit DevServerInsuranceWords(DevServer &server);

    // "https://127.0.0.1:<port>", the web server that serves DevServerInsurancePages.
    void setWebBase(const QString &base) { mWebBase = base; }
    QString adUrl() const;
    QString termsUrl() const;
    QString cautionsUrl() const;

    void setPolicy(const QString &imei, const QVariantMap &policy) { mPolicies.insert(imei, policy); }
    QVariantMap policy(const QString &imei) const { return mPolicies.value(imei); }
    // The insurer accepts the watch's policy: valid (status 2) for a year from the day its
    // application was filed starts cover. False when the watch has none.
    bool approve(const QString &imei);
    // Cover starts on a Tuesday or a Friday, as the application's confirmation tells the guardian:
    // filed from Tuesday to Friday, on the next week's Tuesday; from Saturday to Monday, on the
    // Friday that follows.
    static QDate coverStartsOn(const QDate &filed);
    void refuseWith(const QString &message) { mRefusal = message; }
    void setSilent(bool silent) { mSilent = silent; }
    void setDropsLink(bool drops) { mDropsLink = drops; }
    void answerNormally();
    QList<QVariantMap> applications() const { return mApplications; }

    // The application's keys, in the order of the wire.
    static QStringList applicationKeys();

private:
    QByteArrayList check(const DevServerFrame &frame);
    QByteArrayList apply(const DevServerFrame &frame);
    // Cuts the asking connection once its frame has been handled; true when the link is to drop.
    bool dropLinkOf(const DevServerFrame &frame);
    bool knows(const QString &imei) const;

    DevServer &mServer;
    QString mWebBase = QStringLiteral("https://127.0.0.1");
    QHash<QString, QVariantMap> mPolicies;
    QList<QVariantMap> mApplications;
    QString mRefusal;
    bool mSilent = false;
    bool mDropsLink = false;
};
