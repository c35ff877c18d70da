#pragma once

#include "BTMaSStory.h"
#include "MaSStory.h"

// A story record of the story server as the story screens keep it: the first resource as the low
// address, the second (else the first again) as the high one, fetched now.
BTMaSStory btMaSStoryFromRecord(const MaSStory &story);
