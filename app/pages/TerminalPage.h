#pragma once
// terminalPage: a terminal into the device. The text area keeps every key for the device; the
// row under it opens and closes a pass-through to one of the device's internal serial ports.
// The page keeps its widgets and says through its signals what the user asked for.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/logic/rules/InternalPorts.h"
#include "app/pages/Page.h"

class QComboBox;
class QPushButton;

namespace zel {

class TerminalWidget;

class TerminalPage final : public Page {
    Q_OBJECT
public:
    explicit TerminalPage(QWidget* parent = nullptr);

    // The port list (entry 0 the blank one) with its preselection; Open enabled when a port
    // is preselected, Close disabled.
    void ShowPorts(const InternalPortList& ports);
    // Whether an entry other than the blank one is chosen.
    bool PortChosen() const;
    // The terminal id of the chosen port; empty for the blank entry.
    std::string ChosenPort() const;
    // Open enabled when a port is chosen.
    void OfferOpenForChoice();
    // The pass-through opened: only Close enabled.
    void ShowPortOpen();
    // The pass-through closed: the blank entry, Open and Close disabled.
    void ShowPortClosed();

    // The text area: emptied, bytes the device sent appended, the focus for typing.
    void ClearTerminal();
    void ShowReceived(std::string_view bytes);
    void FocusTerminal();

signals:
    // A byte typed for the device (already shown).
    void ByteTyped(std::uint8_t byte);
    // An entry of the port list chosen (activated).
    void PortChoiceMade();
    void OpenPortRequested();
    void ClosePortRequested();
    void MainMenuRequested();

private:
    TerminalWidget* TerminalWND;
    QComboBox* InternalComPortCB;
    QPushButton* OpenComChannelBTN;
    QPushButton* CloseComChannelBTN;
    QPushButton* TerminalCancelBTN;
    QPushButton* MainMenuTerminalBTN;
};

}  // namespace zel
