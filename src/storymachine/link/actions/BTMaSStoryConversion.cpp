/*
 * Copies a server record into the screens' story model, picking the play addresses by their
 * position in the resource list and stamping the result with the current time in seconds.
 */
#include "BTMaSStoryConversion.h"

#include "QZ_Clock.h"

BTMaSStory btMaSStoryFromRecord(const MaSStory &story)
{
    BTMaSStory model;
    model.uID = story.uID;
    model.strName = story.strName;
    // A story without resources keeps empty addresses and sizes 0.
    const QList<MaSRFile> resources = story.vecRes.value_or(QList<MaSRFile>());
    if (!resources.isEmpty()) {
        model.lstory = model.hstory = resources.at(0).strUrl;
        model.lsize = model.hsize = resources.at(0).uSize;
    }
    // Of three resources, the third is ignored.
    if (resources.size() > 1) {
        model.hstory = resources.at(1).strUrl;
        model.hsize = resources.at(1).uSize;
    }
    model.uSeconds = story.uSeconds;
    model.storyUpdateTime = QZ_Clock::currentMSecsSinceEpoch() / 1000;
    return model;
}
