#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// What the watch screen's form holds when it is checked, in the form's own terms.
struct QZ_WearerForm {
    int mode = 0; // 0 add, 1 view, 2 edit
    QString name;
    int gender = 0;
    QString birthday; // 14 digits, may be empty
    QString height;
    QString weight;
    QString mobile;     // the watch's number
    QString userMobile; // the guardian's number
    QString imei;
    int relationShipId = 0;
    int relationPicId = 0;
    QString relationName;
    QString imageName; // the uploaded custom portrait's file name, may be empty
};

// The wearer profile a bind or a save sends, built from the form and checked step by step: the
// first failing check gives the message to show and no profile.
class QZ_WearerInputForm {
public:
    static constexpr int kCustomPortrait = 11;
    static constexpr int kMinPhoneLength = 2;
    static constexpr int kImeiLength = 15;

    struct Result {
        QVariantMap record;   // empty when a check failed
        QString problem;      // the alert's message, empty on success
        int relationShipId = 0; // the relation as sent (a custom portrait makes both 11)
        int relationPicId = 0;
        bool ok() const { return problem.isEmpty(); }
    };

    // record: the watch's device record (empty in add mode); devices: every cached device record,
    // for the name check. The name is cut to the watch-name limit first.
    static Result getInputDic(const QZ_WearerForm &form, const QVariantMap &record, const QVariantList &devices);
};
