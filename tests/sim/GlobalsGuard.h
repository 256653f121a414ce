#pragma once
// Saves the model's globals (and the catalogue check) and restores them when the scope ends,
// so a test can point them at its own objects.

#include <string>
#include <utility>

#include "model/Globals.h"
#include "model/ValidationPass.h"

namespace zel::sim {

class GlobalsGuard {
public:
    GlobalsGuard()
        : settings_(SettingsXml),
          language_(LanguageXml),
          program_(ProgramXml),
          config_(ConfigXml),
          mask_(CurrentDeviceType),
          baudRate_(BaudRate),
          check_(GetCatalogueCheck()) {}

    ~GlobalsGuard() {
        SettingsXml = settings_;
        LanguageXml = language_;
        ProgramXml = program_;
        ConfigXml = config_;
        CurrentDeviceType = mask_;
        BaudRate = baudRate_;
        SetCatalogueCheck(std::move(check_));
    }

    GlobalsGuard(const GlobalsGuard&) = delete;
    GlobalsGuard& operator=(const GlobalsGuard&) = delete;

    // For tests without a catalogue object: validation sees a ready catalogue (or, with a
    // name, that element missing).
    void FakeCatalogue(std::string missing = {}) {
        SetCatalogueCheck([missing] { return missing; });
    }

private:
    TZelSettingsXml* settings_;
    TZelLanguageXml* language_;
    TZelProgramXml* program_;
    TZelConfigXml* config_;
    TZelDeviceMask* mask_;
    int baudRate_;
    CatalogueCheck check_;
};

}  // namespace zel::sim
