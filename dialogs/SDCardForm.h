#pragma once
// The choice of the card reader that holds a substation's SD card: the mounted volumes of the
// removable disks (zel::RemovableDrives), none chosen at first. OK without a choice does
// nothing; OK on a volume that has gone meanwhile (the card was pulled) writes the choice but
// keeps the dialog open, silently, as it does for any drive that is not removable.

#include <vector>

#include "dialogs/ZelDialog.h"
#include "ui/logic/RemovableDrives.h"

class QComboBox;
class QLabel;

class TSDCardForm : public zel::ZelDialog {
    Q_OBJECT
public:
    // `drive` receives the chosen volume.
    TSDCardForm(const zel::RemovableDrives& drives, zel::RemovableVolume& drive, QWidget* parent);

    // What the list shows for a volume: its mount point and its device.
    static QString VolumeText(const zel::RemovableVolume& volume);

protected:
    bool AcceptEdits() override;

private:
    QLabel* DriveLBL;
    QComboBox* DriveComboBox;

    const zel::RemovableDrives& drives_;
    zel::RemovableVolume& drive_;
    std::vector<zel::RemovableVolume> volumes_;
};
