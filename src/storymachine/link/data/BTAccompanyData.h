#pragma once

#include <QString>
#include <QtGlobal>

// An accompaniment the module declares; nothing creates one.
struct BTAccompanyData {
    QString lrc;
    QString accompany;
    QString audio;
    qint64 storyid = 0;
};
