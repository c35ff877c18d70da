#pragma once

#include "QZ_DemoTour.h"

// The demo's tour of the vq18w's child insurance: the settings hub's "保障计划" opens the entry
// with the insurer's advertisement; a share opens the form, which is filled, shows the insurer's
// terms and notes, refuses a submission without the province, is given one on the picker and is
// signed on the pad; the confirmed application comes back as a joined entry, whose identity gate
// opens the policy; once the insurer accepts it, the policy shows its period. Screenshots
// 120-129a.
namespace QZ_InsuranceDemo {
QZ_DemoTour tour(const QZ_DemoStage &stage);
}
