#pragma once
// The records of a ZEL-717 / ZEL-8140 station as one is found in the field, set from the record
// descriptions of the wire (not from what the program writes): the system records, the modem,
// and configured channels of every kind with every record away from its default. The
// round-trip tests read it, write it back and compare.
//
// What it holds:
//   system     name, id, the three inputs, the four relays, a wake-up time, a terminal text,
//              the switch and both alarm numbers
//   modem      on, at 19200; A1, C2 and E1 go out over it (with output ids 7, 12 and 9)
//   A1, A2     analog inputs on 1.3 (4..20 mA, range 4 to 20, an alarm, relays P1, P4 and R128)
//              and on the analog module's 1.05 (range -5 to 10)
//   C1..C4     a synchronous serial sensor on 5.1 with two values, serial line values 12 on
//              6.2 (with an alarm) and 3 on 7.1
//   D1, D2     digital inputs on 2.1 (inverted, warm-up 2 s, relay Q16) and 2.2 (an alarm)
//   E1..E4     counters: value 7 on 4.1, value 2 of the counter on port 1 (line 1), a type 3
//              counter's value 2 on 4.1, and value 1 on port 1 line 2, where the modem is
//   P1         a pulse input on 3.1
//   B1, B2     output channels on 1.3 (on) and 2.1 (pulse)
//   40, 41     average channels: mean over 60 s, maximum over 900 s

#include "tests/sim/Family2Records.h"
#include "tests/sim/RecordStore.h"

namespace zel::sim::family2 {

// Sets the station's records over those of a device as delivered (DefaultRecords); the model
// needs at least the channels named above.
void SetFieldStation(RecordStore& store);

}  // namespace zel::sim::family2
