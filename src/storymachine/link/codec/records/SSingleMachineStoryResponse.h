/*
 * Wraps a single MaSStory as a reply record.
 */
#pragma once

#include "JceObjectV2.h"
#include "MaSStory.h"

// "KP.SSingleMachineStoryResponse": one story's fresh play addresses.
class SSingleMachineStoryResponse : public JceObjectV2 {
public:
    static QString className() { return QStringLiteral("SSingleMachineStoryResponse"); }
    static QString staticJceType() { return QStringLiteral("KP.SSingleMachineStoryResponse"); }
    QString jceType() const override { return staticJceType(); }
    const JceFieldTable &jcePropsDescription() const override;

    MaSStory stStory;

    // Refers to the member inside this record, so copy the story if it must outlive the response.
    const MaSStory &jce_stStory() const { return stStory; }
    void setJce_stStory(const MaSStory &value) { stStory = value; }
};
