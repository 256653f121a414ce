// The card-reader choice: what it offers, OK without a choice, a card pulled meanwhile.

#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <string>

#include "dialogs/SDCardForm.h"
#include "tests/sim/TempFolder.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"

using zel::test::Named;

class SDCardFormTest : public QObject {
    Q_OBJECT

    zel::test::TempFolder folder;

    // Builds the tree the drives are read from: sdb is removable with partition sdb1, sda is not,
    // and the mount table always mounts sda1 at "/", adding sdb1 at /media/CARD only when
    // cardMounted is set.
    void Machine(bool cardMounted) {
        std::filesystem::create_directories(folder.File("sys/block/sdb/sdb1"));
        std::filesystem::create_directories(folder.File("sys/block/sda/sda1"));
        folder.Write("sys/block/sdb/removable", "1\n");
        folder.Write("sys/block/sdb/sdb1/partition", "1\n");
        folder.Write("sys/block/sda/removable", "0\n");
        folder.Write("sys/block/sda/sda1/partition", "1\n");
        std::string table = "20 1 8:1 / / rw - ext4 /dev/sda1 rw\n";
        if (cardMounted) table += "40 1 8:17 / /media/CARD rw - vfat /dev/sdb1 rw\n";
        folder.Write("mountinfo", table);
    }
    // Reads from the folder's sys tree and mountinfo file, not from the machine's own.
    zel::RemovableDrives Drives() const {
        return zel::RemovableDrives(folder.File("sys"), folder.File("mountinfo"));
    }

private slots:
    void offersTheCardReaderOnlyAndNothingChosen() {
        Machine(true);
        const zel::RemovableDrives drives = Drives();
        zel::RemovableVolume chosen;
        TSDCardForm dialog(drives, chosen, nullptr);
        // Only the mounted removable partition sdb1 is offered; sda1 is left out because sda's
        // removable flag is 0.
        QCOMPARE(Named<QComboBox>(dialog, "DriveComboBox")->count(), 1);
        // Index -1: nothing is chosen in advance.
        QCOMPARE(Named<QComboBox>(dialog, "DriveComboBox")->currentIndex(), -1);
        QVERIFY(Named<QComboBox>(dialog, "DriveComboBox")->itemText(0).contains("/media/CARD"));
        QVERIFY(Named<QComboBox>(dialog, "DriveComboBox")->itemText(0).contains("/dev/sdb1"));
        QVERIFY(dialog.OKBTN()->isDefault());
    }

    void okWithoutAChoiceDoesNothing() {
        Machine(true);
        const zel::RemovableDrives drives = Drives();
        zel::RemovableVolume chosen;
        TSDCardForm dialog(drives, chosen, nullptr);
        dialog.show();
        // OK with no choice keeps the dialog open and leaves chosen untouched.
        dialog.OKBTN()->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(chosen.Device.empty());
        Named<QComboBox>(dialog, "DriveComboBox")->setCurrentIndex(0);
        dialog.OKBTN()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Once index 0 is chosen, OK fills both the device and its mount point.
        QCOMPARE(chosen.Device, std::string("/dev/sdb1"));
        QCOMPARE(chosen.MountPoint, std::string("/media/CARD"));
    }

    void aCardPulledAfterTheChoiceKeepsTheDialogOpen() {
        Machine(true);
        const zel::RemovableDrives drives = Drives();
        zel::RemovableVolume chosen;
        TSDCardForm dialog(drives, chosen, nullptr);
        dialog.show();
        Named<QComboBox>(dialog, "DriveComboBox")->setCurrentIndex(0);
        // Rewrites the mount table without the card line; OK must then find the chosen card gone.
        Machine(false);
        dialog.OKBTN()->click();
        QVERIFY(dialog.isVisible());
        // chosen is filled before the mount check fails, so a caller has to look at the dialog's
        // result, not at chosen.
        QCOMPARE(chosen.Device, std::string("/dev/sdb1"));  // written all the same
        dialog.CancelBTN()->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

ZEL_QTEST(SDCardFormTest)
#include "SDCardFormTest.moc"
