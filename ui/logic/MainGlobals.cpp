/*
 * Defines the window's globals with their start values: a new-substation operation over a direct
 * serial link, access level 0, logging available, no substation.
 */
#include "ui/logic/MainGlobals.h"

int OperationMode = omNewSubStation;
int LinkKind = lkDirectCom;
std::string LinkTarget;
std::string LinkNumber;
int AccessLevel = 0;
bool LoggingAvailable = true;
std::string HelpFileName;
TZelSubStation* CurrentSubStation = nullptr;
std::string ProbeSensor;

namespace zel {

bool FamilyFixedByStation = false;

}  // namespace zel
