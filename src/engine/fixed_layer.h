#pragma once
// The fixed layer: what the user fixed and what it forces, in place before a run's first day and
// judged once. Fixed are the days before the start day and last month's days, the reservations,
// the followers their required sequences carry (day by day, as long as a follower asks for
// another), a pair's shift on its other members' open days where one of them holds it, and the
// rests the fixed cells leave a member: a day on which every shift is excluded or barred by the
// fixed cells around it. The judge holds the layer to the rule checks; what it finds and what the
// checks excuse are in fixed_conflicts.h.
#include <QString>

// Builds the layer of the conditions just read (the reservations, the exclusions, last month's
// days and the days before the start day as the table holds them) and judges it into
// fixedConflicts. The table is left as it is.
void judgeFixedLayer();
// judgeFixedLayer, then every fixed shift the table lacks (a carried follower, a pair partner's
// shift) is placed, reserved and counted, before the first day is staffed.
void layFixedLayer();

// One line per conflict ("番号 氏名 mm/dd 略称：rule"; a record's members joined by "・"), each
// text once; "" when there is none.
QString fixedConflictLines();
