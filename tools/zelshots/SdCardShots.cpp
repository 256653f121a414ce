// SD cards: the filling of a substation's card (a card nearly full), the choice of the card
// reader and the wait page while a card's log is saved.

#include <QComboBox>
#include <QLabel>
#include <filesystem>
#include <memory>

#include "app/logic/rows/SdCardFilling.h"
#include "app/pages/SdCardPage.h"
#include "app/pages/WaitPage.h"
#include "dialogs/SDCardForm.h"
#include "platform/MessageText.h"
#include "tests/uisupport/Named.h"
#include "tools/zelshots/ShotRegistry.h"
#include "ui/QtText.h"

using zel::test::Named;

namespace zel::shots {

namespace {

// The volume the dialog of the walk writes its choice into.
RemovableVolume chosen;

const Register kFilling(186, "sdcard-page", [](Context& c) {
    Pages(c.Form).sdcardPage->ShowFilling(SdCardFillingOf(82, 1536000));
    c.After = [&c] { Pages(c.Form).sdcardPage->ShowFilling(SdCardFillingOf(0, 0)); };
    return ShowPage(c, PageId::sdcardPage, "SD_CARD_BTN", "Lakeside");
});

const Register kFillingLow(187, "sdcard-page-green", [](Context& c) {
    Pages(c.Form).sdcardPage->ShowFilling(SdCardFillingOf(12, 245760));
    c.After = [&c] { Pages(c.Form).sdcardPage->ShowFilling(SdCardFillingOf(0, 0)); };
    return ShowPage(c, PageId::sdcardPage, "SD_CARD_BTN", "Riverside gauge");
});

// Two card readers with cards: a USB reader and the laptop's own slot.
const Register kDrives(188, "sdcard-drive", [](Context& c) {
    namespace fs = std::filesystem;
    const test::FixtureFolder& folder = c.App.Folder;
    for (const char* dir :
         {"sys/block/sdb/sdb1", "sys/block/mmcblk0/mmcblk0p1", "sys/block/mmcblk0/device"})
        fs::create_directories(folder.File(dir));
    folder.Write("sys/block/sdb/removable", "1\n");
    folder.Write("sys/block/sdb/sdb1/partition", "1\n");
    folder.Write("sys/block/mmcblk0/removable", "0\n");
    folder.Write("sys/block/mmcblk0/device/type", "SD\n");
    folder.Write("sys/block/mmcblk0/mmcblk0p1/partition", "1\n");
    folder.Write("mountinfo",
                 "40 1 8:17 / /media/user/ZEL_CARD rw - vfat /dev/sdb1 rw\n"
                 "41 1 179:1 / /media/user/3A1F-0C22 rw - exfat /dev/mmcblk0p1 rw\n");
    auto dialog = std::make_unique<TSDCardForm>(c.App.Drives, chosen, &c.Form);
    Named<QComboBox>(*dialog, "DriveComboBox")->setCurrentIndex(0);
    return c.Keep(std::move(dialog));
});

const Register kSaving(189, "wait-page-saving", [](Context& c) {
    Pages(c.Form).waitPage->Begin("SAVING");
    Pages(c.Form).waitPage->ShowStatusText(Text("SAVING") + " (3264 KB)");
    return ShowPage(c, PageId::waitPage, "MAIN_MENU");
});

}  // namespace

}  // namespace zel::shots
