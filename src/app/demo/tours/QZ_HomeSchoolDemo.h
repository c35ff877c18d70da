#pragma once

#include "QZ_DemoTour.h"

// The demo's home-school reminder: the vq71's day starts afresh and the watch is asked where it
// is; its report at school in the morning period makes the engine's event, whose toast is shot.
// The world's school day has fixed times and the run any time of day: while the watch is asked,
// the engine's copy of the periods is moved so that school started a quarter of an hour ago.
namespace QZ_HomeSchoolDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
