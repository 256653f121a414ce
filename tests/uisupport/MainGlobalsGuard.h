/*
 * Copies each window global in the member initialisers and writes it back in the destructor. The
 * model globals are covered separately by model_. Being declared first, model_ is destroyed last,
 * so the model globals are restored after the window's. CurrentSubStation is kept only as a
 * pointer, so the address comes back, not the object it pointed at.
 */
#pragma once
// Saves every global of the window (those of model/Globals.h and ui/logic/MainGlobals.h) and
// restores them when the scope ends.

#include <string>

#include "tests/sim/GlobalsGuard.h"
#include "ui/logic/MainGlobals.h"

namespace zel::test {

class MainGlobalsGuard {
public:
    MainGlobalsGuard()
        : operationMode_(OperationMode),
          linkKind_(LinkKind),
          linkTarget_(LinkTarget),
          linkNumber_(LinkNumber),
          accessLevel_(AccessLevel),
          loggingAvailable_(LoggingAvailable),
          helpFileName_(HelpFileName),
          currentSubStation_(CurrentSubStation),
          probeSensor_(ProbeSensor),
          familyFixedByStation_(FamilyFixedByStation) {}

    ~MainGlobalsGuard() {
        OperationMode = operationMode_;
        LinkKind = linkKind_;
        LinkTarget = linkTarget_;
        LinkNumber = linkNumber_;
        AccessLevel = accessLevel_;
        LoggingAvailable = loggingAvailable_;
        HelpFileName = helpFileName_;
        CurrentSubStation = currentSubStation_;
        ProbeSensor = probeSensor_;
        FamilyFixedByStation = familyFixedByStation_;
    }

    // Copying is deleted, so each snapshot is restored by exactly one destructor.
    MainGlobalsGuard(const MainGlobalsGuard&) = delete;
    MainGlobalsGuard& operator=(const MainGlobalsGuard&) = delete;

private:
    sim::GlobalsGuard model_;
    int operationMode_;
    int linkKind_;
    std::string linkTarget_;
    std::string linkNumber_;
    int accessLevel_;
    bool loggingAvailable_;
    std::string helpFileName_;
    TZelSubStation* currentSubStation_;
    std::string probeSensor_;
    bool familyFixedByStation_;
};

}  // namespace zel::test
