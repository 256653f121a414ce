#pragma once
// What the window-rule tests of a whole configuration stand on: the test catalogue and the
// pump station of config_full.xml (a ZEL717 1.2 with items of every kind), current in the
// globals with its device mask; and a board fitted to a document.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelHardware.h"
#include "model/ZelProgramXml.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/GlobalsGuard.h"

namespace zel::test {

class PumpStation : public testing::Test {
protected:
    void SetUp() override { OpenPumpStation(); }

    // Loads (again) the catalogue and the document and makes them current.
    void OpenPumpStation() {
        std::string error;
        catalogue_ = sim::LoadFixtureCatalogue(&error);
        ASSERT_NE(catalogue_, nullptr) << error;
        ProgramXml = catalogue_.get();
        ConfigXml = &document_;
        ASSERT_TRUE(document_.LoadFromFile(sim::FixturesDir() + "config_full.xml"))
            << document_.LastError;
        mask_ = catalogue_->DeviceMaskFor(*catalogue_->FindDeviceType("ZEL717"));
        CurrentDeviceType = mask_;
    }

    sim::GlobalsGuard globals_;
    std::unique_ptr<TZelProgramXml> catalogue_;
    TZelConfigXml document_;
    TZelDeviceMask* mask_ = nullptr;
};

// The document's hardware holds exactly the board `id`.
inline void FitOptionBoard(TZelConfigXml& document, const std::string& id) {
    document.Hardware = std::make_unique<TZelHardware>();
    auto board = std::make_unique<TZelOptionBoard>();
    board->Id = id;
    document.Hardware->Add(std::move(board));
}

}  // namespace zel::test
