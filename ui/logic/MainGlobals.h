#pragma once
// The main window's globals besides the documents and the device mask of model/Globals.h:
// the chosen link, the pending operation, the access level and a few flags. Only the window
// thread reads or writes them; tests install and restore them with a guard.

#include <string>

class TZelSubStation;

// Pending device operation, set by the menu buttons and read by the dispatcher and the way
// back from the link pages.
enum : int {
    omNewSubStation = 0,
    omDownloadData = 1,
    omActualValues = 2,
    omReadConfiguration = 3,
    omWriteConfiguration = 4,
    omTerminal = 5,
    omFirmwareUpgrade = 6,
    omGsmInfo = 7,
    omGpsInfo = 8,
    omSDCard = 9,
    omSensorParameters = 10,
};

// Kind of link to the substation.
enum : int {
    lkDirectCom = 0,
    lkModem = 1,
    lkTcpIp = 2,
};

extern int OperationMode;                  // omNewSubStation until a menu button sets one
extern int LinkKind;                       // lkDirectCom
extern std::string LinkTarget;             // serial port, modem, or TCP host
extern std::string LinkNumber;             // phone number, or TCP port
extern int AccessLevel;                    // 0 until an access password is given, then 1 or 2
extern bool LoggingAvailable;              // the configuration can store logged data
extern std::string HelpFileName;           // help of the current language
extern TZelSubStation* CurrentSubStation;  // entry of the settings' list, not owned; or null
// Id of the sensor whose parameters are read from the device. An id, not a pointer: every undo
// restore replaces the document's item objects.
extern std::string ProbeSensor;

namespace zel {

// The device family of the link was fixed by the chosen substation, so the port page did not
// ask for it. Set by the link pages; every way back to the link choice reads it.
extern bool FamilyFixedByStation;

}  // namespace zel
