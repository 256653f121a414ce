#pragma once
// terminalPage: a terminal into the device. The text area keeps every key for the device; the
// row under it opens and closes a pass-through to one of the device's internal serial ports.

#include <string>

#include "app/logic/InternalPorts.h"
#include "app/pages/Page.h"

class QComboBox;
class QPushButton;

namespace zel {

class TerminalWidget;

class TerminalPage : public Page {
    Q_OBJECT
public:
    explicit TerminalPage(QWidget* parent = nullptr);

    // The port list (entry 0 the blank one) with its preselection; Open enabled when a port
    // is preselected, Close disabled.
    void ShowPorts(const InternalPortList& ports);
    // The terminal id of the chosen port; empty for the blank entry.
    std::string ChosenPort() const;

    TerminalWidget* TerminalWND;
    QComboBox* InternalComPortCB;
    QPushButton* OpenComChannelBTN;
    QPushButton* CloseComChannelBTN;
    QPushButton* TerminalCancelBTN;
    QPushButton* MainMenuTerminalBTN;
};

}  // namespace zel
