#pragma once
// zelsim --modem: the served device (any model) behind a simulated Hayes modem on the
// pseudo-terminal, so the program can choose the port as a modem and dial it. With --login the
// log-in gate sits behind the modem, fresh for every call.
//
//   --modem [--dial-result CONNECT|BUSY|NO CARRIER|NO DIALTONE|NO ANSWER|ERROR|SILENT]
//           [--dial-delay MS] [--guard-time MS]

#include <optional>

#include "tests/sim/HayesModemSim.h"

namespace zelsim {

// Takes the modem's options out of argv (argc shrinks), for the model's own parser to see
// the rest. An exit status when one of them is wrong.
std::optional<int> TakeModemOptions(int& argc, char** argv);

// The modem's settings when --modem was given, else null.
const zel::sim::HayesModemSim::Knobs* ModemKnobs();

}  // namespace zelsim
