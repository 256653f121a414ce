// The files of the family 4 simulator: Ymodem transfers hosted inside the device, started once
// the command was acknowledged and followed by the answer that ends the operation.

#include "tests/sim/Family4Sim.h"
#include "tests/sim/Family4Wire.h"

namespace zel::sim {

namespace {

using namespace family4;

// The frame whose answer a failing receive replaces by CAN CAN: the first after block 0.
constexpr int kFailingFrame = 2;

}  // namespace

void Family4Sim::StartSending(std::uint32_t code, std::vector<std::uint8_t> file,
                              std::string name) {
    auto transfer = std::make_unique<Transfer>();
    transfer->code = code;
    const bool hasData = !file.empty();
    transfer->sender = std::make_unique<YModemSenderSim>(ToProgram(), std::move(file),
                                                         std::move(name), blockSize_);
    if (hasData && faults_.failTransfers > 0) {
        --faults_.failTransfers;
        transfer->failing = true;
        transfer->sender->cancelAfterBlock = 1;
    }
    transfer_ = std::move(transfer);
}

void Family4Sim::StartReceiving(std::uint32_t code, Millis at) {
    auto transfer = std::make_unique<Transfer>();
    transfer->code = code;
    transfer->receiver = std::make_unique<YModemReceiverSim>(ToProgram(), 'C');
    if (faults_.failTransfers > 0) {
        --faults_.failTransfers;
        transfer->failing = true;
        transfer->receiver->overrides[kFailingFrame] = {std::string(2, static_cast<char>(kCan))};
    }
    transfer_ = std::move(transfer);
    // The receiver asks for the file itself, a moment after the ACK.
    Send("C", at);
}

void Family4Sim::TransferByte(std::uint8_t byte) {
    Transfer& t = *transfer_;
    if (t.receiver) {
        t.receiver->OnBytes(std::span(&byte, 1));
        if (t.receiver->cancelBytes >= 2) {
            // The program gave up: nothing more is said.
            TakeTransferErrors(t);
            transfer_.reset();
            return;
        }
        if (t.failing && t.receiver->Frames() >= kFailingFrame) return FinishTransfer(false);
        if (t.receiver->finished) return FinishTransfer(true);
        if (!t.receiver->errors.empty()) return FinishTransfer(false);
        return;
    }
    if (t.sender->blocksSent == 0 && byte == kSoh) {
        // A command before the receiver asked for the file: the device drops the file.
        transfer_.reset();
        return FrameByte(byte);
    }
    if (byte == kCan) {
        if (!t.heldCan) {
            t.heldCan = true;
            return;
        }
        // CAN CAN: the program gave up; nothing more is said.
        TakeTransferErrors(t);
        transfer_.reset();
        return;
    }
    if (t.heldCan) {
        t.heldCan = false;
        const std::uint8_t can = kCan;
        t.sender->OnBytes(std::span(&can, 1));
    }
    t.sender->OnBytes(std::span(&byte, 1));
    if (t.sender->finished) return FinishTransfer(true);
    if (t.sender->cancelAcknowledged || !t.sender->errors.empty()) return FinishTransfer(false);
}

void Family4Sim::TakeTransferErrors(const Transfer& transfer) {
    if (transfer.sender)
        for (const auto& e : transfer.sender->errors) Error("Ymodem send: " + e);
    if (transfer.receiver)
        for (const auto& e : transfer.receiver->errors) Error("Ymodem receive: " + e);
}

void Family4Sim::FinishTransfer(bool ok) {
    const std::unique_ptr<Transfer> done = std::move(transfer_);
    const Millis at = pauses_.afterTransfer;
    if (ok && done->receiver && faults_.refuseFiles > 0) {
        --faults_.refuseFiles;
        TakeTransferErrors(*done);
        return Answer(kNak, done->code, at);
    }
    if (ok && done->receiver) {
        std::vector<std::uint8_t> file = done->receiver->File();
        if (done->code == kUploadConfig) {
            if (file.size() == kFamily4ImageSize) {
                config_ = std::move(file);
                ++configUploads_;
            } else {
                Error("configuration upload of " + std::to_string(file.size()) + " bytes");
                ok = false;
            }
        } else {
            firmware_ = std::move(file);
            firmwareName_ = done->receiver->name;
            ++firmwareUpgrades_;
        }
    }
    TakeTransferErrors(*done);
    if (!ok) {
        ++transfersFailed_;
        return Answer(kNak, done->code, at);
    }
    if (faults_.loseFinalAcks > 0) {
        --faults_.loseFinalAcks;
        return;
    }
    Answer(kAck, done->code, at);
}

}  // namespace zel::sim
