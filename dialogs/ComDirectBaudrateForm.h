#pragma once
// The terminal mode and baud rate with which the device opens a pass-through to one of its
// internal serial ports, for a port whose settings the configuration does not give. It offers
// the modes the current device mask allows on the port and every baud rate of the catalogue,
// the port's default chosen. OK hands back the two catalogue ids (not a rate in bit/s); it does
// nothing while either list is empty. Cancel leaves the caller's numbers alone.

#include <string>

#include "dialogs/ZelDialog.h"
#include "dialogs/logic/DirectBaudrateChoices.h"

class QComboBox;
class QLabel;
class TZelDeviceMask;
class TZelProgramXml;

class TComDirectBaudrateForm : public zel::ZelDialog {
    Q_OBJECT
public:
    // `mask` and `catalogue`: the device type's mask and the catalogue the choices come from.
    TComDirectBaudrateForm(int& mode, int& baud, const TZelDeviceMask* mask,
                           const TZelProgramXml* catalogue, const std::string& port,
                           QWidget* parent);

protected:
    bool AcceptEdits() override;

private:
    QLabel* ModeLBL;
    QComboBox* ModeCB;
    QLabel* BaudRateLBL;
    QComboBox* BaudRateCB;

    int& mode_;
    int& baud_;
    zel::DirectBaudrateChoices choices_;
};
