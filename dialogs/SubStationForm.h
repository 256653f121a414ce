#pragma once
// The phone number or TCP/IP address ("host:port") of one remembered substation. OK stores the
// text exactly as typed, an empty one too; where the address is used it is checked (the modem
// dialler checks a number, the dispatcher a host and port). Cancel changes nothing.

#include "dialogs/ZelDialog.h"

class QLabel;
class QLineEdit;
class TZelSubStation;

class TSubStationForm : public zel::ZelDialog {
    Q_OBJECT
public:
    TSubStationForm(TZelSubStation& station, QWidget* parent);

    // The title names the substation: "EDIT_REMOTE_NUMBER_LBL: <name>".
    void Retranslate() override;

protected:
    bool AcceptEdits() override;

private:
    QLabel* PortLBL;
    QLineEdit* PortNbrEdit;

    TZelSubStation& station_;
};
