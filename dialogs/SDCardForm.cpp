/*
 * Lists the removable volumes once, when the dialog is built, and keeps that copy, so the list's
 * indexes line up with volumes_. OK copies the chosen entry into the caller's variable and then
 * asks RemovableDrives whether it is still a removable drive.
 */
#include "dialogs/SDCardForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/QtText.h"

TSDCardForm::TSDCardForm(const zel::RemovableDrives& drives, zel::RemovableVolume& drive,
                         QWidget* parent)
    : ZelDialog("SD_CARD", "SD_CARD_SCR", parent),
      drives_(drives),
      drive_(drive),
      volumes_(drives.Volumes()) {
    setObjectName("SDCardForm");
    DriveLBL = MakeLabel("DriveLBL", "SD_CARD_DRIVE_LBL");
    DriveComboBox = Make<QComboBox>("DriveComboBox", DriveLBL);
    DriveComboBox->setMinimumWidth(300);
    for (const zel::RemovableVolume& volume : volumes_) DriveComboBox->addItem(VolumeText(volume));
    // An index of -1 leaves no volume chosen, so OK refuses until the user picks one.
    DriveComboBox->setCurrentIndex(-1);

    auto* form = new QFormLayout;
    form->addRow(DriveLBL, DriveComboBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(MakeOkCancelRow());
    setTabOrder(DriveComboBox, OKBTN());
    setTabOrder(OKBTN(), CancelBTN());
    setTabOrder(CancelBTN(), HelpBTN());
    Retranslate();
    DriveComboBox->setFocus();
}

QString TSDCardForm::VolumeText(const zel::RemovableVolume& volume) {
    return zel::Q(volume.MountPoint + "  (" + volume.Device + ")");
}

bool TSDCardForm::AcceptEdits() {
    const int chosen = DriveComboBox->currentIndex();
    // Rejects -1 (no choice) and any index past the copied list.
    if (chosen < 0 || chosen >= static_cast<int>(volumes_.size())) return false;
    drive_ = volumes_[static_cast<std::size_t>(chosen)];
    return drives_.IsRemovableDrive(drive_);
}
