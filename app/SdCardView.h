#pragma once
// SD cards: how full the card inside a connected substation is (the dispatcher's branch of the
// SD-card operation and its page, zel::SdCardFillingRead), and reading the data log of a card
// put into a card reader of the PC (zel::CardReaderCopy).

#include <QObject>

#include "app/logic/workflows/OperationToken.h"

namespace zel {

class DevicePageFrame;
class WindowServices;
class SdCardPage;

class SdCardView final : public QObject {
    Q_OBJECT
public:
    SdCardView(DevicePageFrame& frame, QObject* parent);

private:
    void SdCardFillingBranch(const OperationToken& operation);
    void SDCardCancelBTNClick();
    void MainMenuSDCardBTNClick();
    // The data log of a card in a card reader of the PC into a file of the user's choice.
    void ReadSDCardBTNClick();

    DevicePageFrame& frame_;
    WindowServices& window_;
    SdCardPage& page_;
};

}  // namespace zel
