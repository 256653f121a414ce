#include "app/logic/workflows/CardReaderCopy.h"

#include <cstdint>
#include <fstream>
#include <utility>

#include "app/logic/workflows/SdLogCopier.h"
#include "platform/AtomicFileWriter.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

namespace zel {

namespace {

std::string TargetError(const std::string& target, const AtomicFileWriter& out) {
    return WithReason("Data file error! " + target, out.Error());
}

}  // namespace

CardReaderCopy::CardReaderCopy(RemovableVolume card, std::string target,
                               const OperationToken& operation)
    : WorkflowCancel(operation), card_(std::move(card)), target_(std::move(target)) {}

CardCopyOutcome CardReaderCopy::Run(WorkflowListener& listener) {
    CardCopyOutcome outcome;
    // The card's log file, else the raw volume: only ever a device of the removable list.
    std::string source = card_.MountPoint + "/" + LogFileName;
    bool raw = false;
    if (!std::ifstream(source, std::ios::binary).is_open()) {
        source = card_.Device;
        raw = true;
    }
    std::ifstream in(source, std::ios::binary);
    if (!in.is_open()) {
        outcome.Message = Text("SDCARD_READ_FAILED");
        // Reading a volume raw needs rights the user may lack: the hint names the device.
        if (raw) outcome.Message += "\n" + FormatText(Text("SDCARD_RAW_ACCESS_HINT"), {source});
        return outcome;
    }
    // The user's logged data: created as the user's umask allows, for colleagues to open.
    AtomicFileWriter out(target_, {.newFileMode = AtomicFileWriter::kUserUmask});
    if (!out.IsOpen()) {
        outcome.Message = TargetError(target_, out);
        return outcome;
    }

    listener.Status("SAVING");
    SdLogCopier copier(in, [&out](std::string_view bytes) { return out.Write(bytes); });
    copier.Cancel = &flag_;
    copier.Progress = [&listener, &copier](std::uint64_t chunks) {
        listener.Copied("SAVING", copier.Kilobytes(chunks));
    };
    switch (SettleCopy(copier.Run(), out)) {
        case SdLogCopier::Outcome::Done:
            outcome.Ended = CardCopyOutcome::Result::Done;
            outcome.Message = Text("READ_DATA_OK");
            break;
        case SdLogCopier::Outcome::Cancelled:
            outcome.Ended = CardCopyOutcome::Result::Cancelled;
            break;
        case SdLogCopier::Outcome::ReadError:
            outcome.Message = Text("SDCARD_READ_FAILED");
            break;
        case SdLogCopier::Outcome::WriteError:
            outcome.Message = TargetError(target_, out);
            break;
    }
    return outcome;
}

}  // namespace zel
