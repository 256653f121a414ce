/*
 * Holds zelsim's usage text and a check for whether it was asked for. PrintHelp writes the whole
 * text to any stream it is given. AsksForHelp only reports whether --help or -h appears among the
 * arguments; deciding to print and exit is left to the caller.
 */
#include "tools/zelsim/Help.h"

#include <ostream>
#include <string_view>

namespace zelsim {

// Nothing is flushed here and nothing follows the text, so a caller writing to a buffered stream
// sees it only when that stream is flushed.
void PrintHelp(std::ostream& out) {
    // The adjacent string pieces join into one literal at compile time, so every line ending is an
    // explicit "\n". Descriptions line up only through the spaces typed into each piece, so
    // renaming or adding an option means padding its line by hand. No option name here is read by
    // any parser; the text must be kept in step with the argument handling manually.
    out << "zelsim: serves a simulated substation for trying ZEL-Programmer without a device.\n"
           "\n"
           "usage: zelsim [--model MODEL] (--pty | --tcp PORT) [options]\n"
           "\n"
           "It prints the pseudo-terminal (open it as a serial port, or as a modem with --modem)\n"
           "or the TCP address, then serves until Ctrl+C (SIGINT) or SIGTERM.\n"
           "\n"
           "models (--model):\n"
           "  ZEL93III (the default), ZEL93II, ZEL520   family 1, framed protocol\n"
           "  ZEL70, ZEL62                              family 4, framed protocol and Ymodem\n"
           "  ZEL717, ZEL8140                           family 2, text commands\n"
           "  ZEL6912                                   family 3, text commands\n"
           "\n"
           "every model:\n"
           "  --pty                  serve on a new pseudo-terminal\n"
           "  --tcp PORT             serve on TCP port PORT of the loopback address\n"
           "  --login USER:PASSWORD  the device's log-in (family 1 and 4 models: over --tcp or\n"
           "                         --modem; ZEL717 and ZEL8140 ask a password only: --login\n"
           "                         PASSWORD, on any line; the ZEL6912 has no log-in)\n"
           "  --modem                the device answers behind a simulated Hayes modem on the\n"
           "                         pseudo-terminal: choose it as the modem and dial any number\n"
           "  --dial-result RESULT   (with --modem) every dial ends so: CONNECT, BUSY,\n"
           "                         \"NO CARRIER\", \"NO DIALTONE\", \"NO ANSWER\", ERROR, SILENT\n"
           "  --dial-delay MS        (with --modem) from the dial to its result\n"
           "  --guard-time MS        (with --modem) silence around the \"+++\" escape\n"
           "\n"
           "family 1 and 4 models (ZEL93III, ZEL93II, ZEL520, ZEL70, ZEL62):\n"
           "  --version MAJOR.MINOR  the software version the device reports\n"
           "  --image FILE           start from a saved configuration image (raw bytes)\n"
           "  --save FILE            write the device's configuration image to FILE at exit\n"
           "  --records FILE         the logged records (without it: made-up records up to now)\n"
           "  --gsm                  a GSM modem behind the device's internal port\n"
           "  --gps                  a GPS receiver behind internal port 1 (ZEL70, ZEL62: port 3,\n"
           "                         and the station holds it as a sensor on that port)\n"
           "  --gps-port N           the GPS receiver on internal port N (implies --gps; ZEL70,\n"
           "                         ZEL62: a port the program's catalogue offers the receiver)\n"
           "  --log FILE             (family 1) append the device side of every session to FILE\n"
           "  --serial NUMBER        (family 4) the serial number of the information file\n"
           "  --option-board 0|9     (family 4) the option board of the information file\n"
           "\n"
           "text-command models (ZEL717, ZEL8140, ZEL6912):\n"
           "  --state FILE           keep the device's records in FILE across runs\n"
           "  --version MAJOR.MINOR  (ZEL717, ZEL8140) the version \"SYID\" reports\n"
           "  --password TEXT        (ZEL717, ZEL8140) the same as --login TEXT\n"
           "  --unasked-prompt       (ZEL717, ZEL8140) a prompt printed when the link comes up\n"
           "\n"
           "  --help, -h             this text\n";
}

// The scan starts at 1 to skip the program name. Any position counts, so "--tcp --help" asks for
// help even though --help sits where the port is expected.
bool AsksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // Comparison is exact, so "--help=yes" or "-help" does not match. The view wraps argv[i]
        // without copying and is only compared, never kept.
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return true;
    }
    // With no arguments beyond the program name the loop does not run and the result is false.
    return false;
}

}  // namespace zelsim
