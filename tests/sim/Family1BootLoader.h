#pragma once
// The firmware side of a family 1 device. The application takes "UPGRADE FIRMWARE" (ZEL93III
// only): ACK, then a Ymodem receiver asks for the file, and DONE follows it; the next "GOTO
// BOOT LOADER" restarts into the boot loader, which copies that file and runs it at once.
// Otherwise "GOTO BOOT LOADER" restarts into the boot loader, which speaks one-byte commands
// and answers in tabbed texts:
//
//   ESC  back to the prompt                 "\r\n>"
//   '1'  ERASE the upload area              "FE\tOK", refused "FE\tER"
//   '2'  HEX FILE UPLOAD                    "RE\tREADY", refused "EE\tUP"; then the file: hex
//        text ending with its end record (answered "RO\tOK", a bad checksum "*CS", a bad line
//        "*DE"), or on a ZEL93III a Ymodem file (answered "RO\tOK" once it is in)
//   '3'  RUN PROGRAM: the application runs (with the new firmware once it was copied)
//   '4'  COPY HEX FILE into the program     "RR\tOK", no file "RR\tNF"
//
// Answers end with CR LF. After "*CS" or "*DE" the rest of the stream is dropped until ESC.
// While the device restarts (into the boot loader, and into the program after RUN PROGRAM) it
// hears nothing: a byte then is an error, the program did not wait.
// The hex text may end with blank lines; the CR LF the program sends behind the file is taken
// as one. Failures before COPY leave the running firmware as it was.
//
// Strict: a byte the boot loader does not expect in its state, a bad hex line, a file that
// arrived different from the one the test expects, or a Ymodem fault is reported as an error.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/sim/SimPeer.h"
#include "tests/sim/YModemReceiverSim.h"

namespace zel::sim {

class Family1BootLoader {
public:
    static constexpr std::string_view kPrompt = "\r\n>";
    static constexpr std::string_view kRestart = "\r\nBOOT 1.00\r\n>";
    static constexpr std::string_view kEraseDone = "FE\tOK\r\n";
    static constexpr std::string_view kEraseRefused = "FE\tER\r\n";
    static constexpr std::string_view kUploadReady = "RE\tREADY\r\n";
    static constexpr std::string_view kUploadRefused = "EE\tUP\r\n";
    static constexpr std::string_view kUploadTaken = "RO\tOK\r\n";
    static constexpr std::string_view kChecksumError = "*CS\r\n";
    static constexpr std::string_view kDataError = "*DE\r\n";
    static constexpr std::string_view kCopyDone = "RR\tOK\r\n";
    static constexpr std::string_view kCopyNoFile = "RR\tNF\r\n";

    enum class State {
        Application,   // the application runs; frames go to it
        AppReceiving,  // the application takes a file by Ymodem
        Prompt,        // the boot loader waits for a command
        HexUpload,     // hex text is arriving
        HexRejected,   // after "*CS" / "*DE": the stream is dropped until ESC
        HexTaken,      // after the end record: line ends, then the next command
        YmodemUpload,  // the boot loader takes a file by Ymodem
    };
    // How the device answers a command: as it should, with its refusal, or not at all (the
    // answer is lost; the work is done all the same).
    enum class Reply { Normal, Refused, Silent };

    struct Faults {
        Reply upgradeFirmware = Reply::Normal;  // Refused: NAK
        int loseDone = 0;                       // the next N DONE after the application's file
        Reply erase = Reply::Normal;            // Refused: "FE\tER"
        Reply uploadStart = Reply::Normal;      // the answer to '2'; Refused: "EE\tUP"
        Reply uploadEnd = Reply::Normal;        // the answer to the file; Refused: "*DE"
        Reply copy = Reply::Normal;             // Refused: "RR\tNF"
        // "*CS" as soon as this many bytes of the hex text arrived (once).
        std::optional<std::size_t> checksumErrorAtByte;
    };
    // Every fixed wait of the device, so tests on real links can run them short.
    struct Pauses {
        Millis answer{1};          // frame answers, ESC, COPY's refusal, '2'
        Millis restart{50};        // GOTO BOOT LOADER to the restart chatter, deaf meanwhile
        Millis programStart{0};    // RUN PROGRAM to the application hearing again
        Millis erase{100};         // from '1' to its answer
        Millis copy{100};          // from '4' to its answer
        Millis transferStart{10};  // from the acceptance to the Ymodem receiver's 'C'
        Millis afterTransfer{10};  // from the end of a file to its answer
        Millis inStream{0};        // an answer given while the hex text still streams
    };
    using Report = std::function<void(std::string)>;
    // The device restarts now and hears nothing for this long.
    using Restart = std::function<void(Millis)>;

    // `ymodem`: the model takes its firmware by Ymodem (ZEL93III), else as hex text.
    Family1BootLoader(bool ymodem, SimPeer::Output output, Report report, Restart restart);
    ~Family1BootLoader();

    // Knobs.
    Faults& GetFaults() { return faults_; }
    Pauses& GetPauses() { return pauses_; }
    // The firmware file as it lies on disk: what arrives must be it, read in text mode on the
    // hex path, byte for byte by Ymodem.
    void ExpectFile(std::vector<std::uint8_t> onDisk) { expected_ = std::move(onDisk); }

    // From the application: "UPGRADE FIRMWARE" and "GOTO BOOT LOADER".
    void OnUpgradeFirmware();
    void OnGotoBootLoader();
    // True while the link belongs to the boot loader or a file transfer, not to the frames.
    bool Active() const { return state_ != State::Application; }
    // Takes bytes while Active(): how many it took (it stops where the application runs again).
    std::size_t OnBytes(std::span<const std::uint8_t> bytes);
    // A byte outside a frame while the application runs: true when it is a RUN PROGRAM that a
    // failed upgrade sends whatever the device runs, or a CAN of the pair that ends a file
    // transfer the application never began (the program stopped waiting for its answer to
    // UPGRADE FIRMWARE). Counted, not an error.
    bool TakeStrayByte(std::uint8_t byte);

    // What happened.
    State GetState() const { return state_; }
    // Boot-loader commands taken, in order ("\x1b" for ESC).
    const std::string& Commands() const { return commands_; }
    // The bytes of the last upload as they arrived: the hex text with what followed it up to
    // the next command, or the Ymodem file.
    const std::vector<std::uint8_t>& LastUpload() const { return upload_; }
    // How the program wrote the hex text: the length of each write (in-memory links only).
    const std::vector<std::size_t>& UploadWrites() const { return uploadWrites_; }
    const std::string& LastFileName() const { return fileName_; }
    // The firmware the application runs, and how often a new one was put in.
    const std::vector<std::uint8_t>& Firmware() const { return firmware_; }
    int FirmwareInstalls() const { return installs_; }
    int BootLoaderStarts() const { return loaderStarts_; }
    int ProgramStarts() const { return programStarts_; }
    int StrayRunPrograms() const { return strayRuns_; }
    int StrayCancels() const { return strayCancels_; }

private:
    void Say(std::string_view text, Millis delay) const;
    void Frame(std::uint8_t code, Millis delay) const;
    void OnByte(std::uint8_t byte);
    void Command(std::uint8_t byte);
    void HexByte(std::uint8_t byte);
    void HexLineEnded();
    void Reject(std::string_view answer, Millis delay);
    void Install();
    void LeaveHexTaken();
    void StartReceiver();
    void ReceiverByte(std::uint8_t byte);
    void ReceiverEnded(bool ok);
    bool ArrivedAsExpected(bool textMode);
    void Error(std::string text) const { report_(std::move(text)); }

    bool ymodem_;
    SimPeer::Output output_;
    Report report_;
    Restart restart_;
    Faults faults_;
    Pauses pauses_;
    std::optional<std::vector<std::uint8_t>> expected_;

    State state_ = State::Application;
    std::unique_ptr<YModemReceiverSim> receiver_;
    bool erased_ = false;
    // The upload area: a whole file that a COPY (or, from the application, the next boot
    // loader start) puts into the program.
    std::optional<std::vector<std::uint8_t>> staged_;
    bool stagedByApplication_ = false;
    bool stageOnLeaving_ = false;  // the hex text was accepted; staged once its end is known
    char hexFormat_ = 0;
    std::string line_;
    std::size_t records_ = 0;
    std::size_t hexBytes_ = 0;

    std::string commands_;
    std::vector<std::uint8_t> upload_;
    std::vector<std::size_t> uploadWrites_;
    std::string fileName_;
    std::vector<std::uint8_t> firmware_;
    int installs_ = 0;
    int loaderStarts_ = 0;
    int programStarts_ = 0;
    int strayRuns_ = 0;
    int strayCancels_ = 0;
};

}  // namespace zel::sim
