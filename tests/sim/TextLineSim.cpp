/*
 * Assembles CR-ended lines from the program's bytes and logs each one with the line rate it
 * arrived at. The answer is then decided in a fixed order: rate mismatch, link drop, silent count,
 * per-line fault knob, bare CR, overlength, and only then the family's HandleLine. Answer builds
 * the reply with the chosen fault applied. It sends the reply at once or, with a byte pace, one
 * byte at a time after an unpaced head.
 */
#include "tests/sim/TextLineSim.h"

#include <cstdio>

namespace zel::sim {

int TextLineSim::CountStartingWith(std::string_view prefix) const {
    int count = 0;
    for (const auto& line : received_) count += line.starts_with(prefix) ? 1 : 0;
    return count;
}

// A new link clears the partial line and the per-line and drop flags; the received log, line rates
// and fault knobs carry over.
void TextLineSim::OnConnect() {
    partial_.clear();
    badByte_ = false;
    dropped_ = false;
    NewSession();
    if (promptOnConnect_) Send("\r\n" + prompt_, promptDelay_);
}

void TextLineSim::OnBytes(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) {
        // After a drop, any further byte records one error and the rest of the chunk is discarded
        // until the next OnConnect.
        if (dropped_) {
            Error("bytes after the link was dropped");
            return;
        }
        if (b == '\r') {
            OnLine(std::move(partial_));
            partial_.clear();
            badByte_ = false;
            continue;
        }
        // LF counts too, so a program that ends lines with CR LF gets an error on the following
        // line.
        if (b < 0x20 || b == 0x7F) {
            // One error per line; the byte is not part of the command.
            if (!badByte_) {
                char text[48];
                std::snprintf(text, sizeof text, "control byte 0x%02X in a command line", b);
                Error(text);
            }
            badByte_ = true;
            continue;
        }
        partial_.push_back(static_cast<char>(b));
    }
}

std::optional<TextLineSim::LineFault> TextLineSim::TakeFault(const std::string& line) {
    for (auto& f : faults_.lines) {
        // A count of 0 means used up. An empty prefix matches every line, and a negative count is
        // never decremented. The first matching entry in list order wins.
        if (f.times == 0 || !line.starts_with(f.prefix)) continue;
        if (f.times > 0) --f.times;
        return f;
    }
    return std::nullopt;
}

void TextLineSim::OnLine(std::string line) {
    const int rate = LineRate();
    received_.push_back(line);
    lineRates_.push_back(rate);
    if (deviceRate_ != 0 && rate != 0 && rate != deviceRate_) {
        Error("\"" + line + "\" arrived at " + std::to_string(rate) +
              " bps while the device talks at " + std::to_string(deviceRate_) + " bps");
        return;
    }
    // Post-decrement: a value of 2 lets two lines through and drops on the third; -1 never drops.
    if (faults_.dropAfterLines >= 0 && faults_.dropAfterLines-- == 0) {
        dropped_ = true;
        Drop();
        return;
    }
    if (faults_.silentLines > 0) {
        --faults_.silentLines;
        return;
    }
    line_ = std::move(line);
    // spoil_ stays set while HandleLine answers, so the fault reaches that answer; the next line
    // replaces it.
    spoil_ = TakeFault(line_);
    if (Spoiled(Fault::Silence)) return;
    if (Spoiled(Fault::ErrorAnswer)) return Answer("Error");
    if (Spoiled(Fault::ReplacePayload)) return Answer(spoil_->payload);
    if (line_.empty()) {
        // A bare CR never reaches HandleLine; it is answered with CR LF and the prompt, with a
        // stray '>' first under StalePrompt.
        Send((Spoiled(Fault::StalePrompt) ? ">\r\n" : "\r\n") + prompt_, answerDelay_);
        return;
    }
    if (line_.size() > kMaxLine) {
        return Refuse("line of " + std::to_string(line_.size()) + " bytes, longer than " +
                      std::to_string(kMaxLine));
    }
    HandleLine(line_);
}

void TextLineSim::Refuse(const std::string& why) {
    Error(why);
    Answer("Error");
}

void TextLineSim::Answer(std::string payload, bool prompt) {
    std::string text;
    if (Spoiled(Fault::StalePrompt)) text += '>';
    if (echo_ && !Spoiled(Fault::NoEcho)) {
        std::string echo = line_;
        if (Spoiled(Fault::GarbledEcho) && !echo.empty()) echo[0] = echo[0] == '?' ? '!' : '?';
        text += echo + "\r\n";
    }
    // body marks where the echo ends, so the inner-prompt search ignores a '>' inside the echo.
    const std::size_t body = text.size();
    // With separator ';', the payload "12;5" becomes "12;5;0".
    if (Spoiled(Fault::ExtraField)) payload += separator_ + "0";
    if (Spoiled(Fault::PromptInPayload)) {
        const auto at = payload.find(separator_);
        // With separator ';', "12;5" becomes "12>;5"; a payload without a separator gets '>' at
        // its end.
        payload.insert(at == std::string::npos ? payload.size() : at, ">");
    }
    text += payload;
    if (Spoiled(Fault::BpsEnd)) {
        text += " bps";
    } else if (prompt) {
        text += "\r\n>";
    }
    std::size_t paced = text.size();
    if (bytePace_ > Millis(0)) {
        paced = 0;
        if (paceAfterInnerPrompt_) {
            // Example: text "X\r\na>b\r\n>" with body 3. The first '>' is at index 4 and is not
            // the last byte, so the first 5 bytes go at once and b, CR, LF and '>' follow one pace
            // apart. When only the closing '>' is found, everything goes at once.
            const std::size_t inner = text.find('>', body);
            const bool inside = inner != std::string::npos && inner + 1 < text.size();
            paced = inside ? inner + 1 : text.size();
        }
    }
    const std::string_view all = text;
    if (paced > 0) Send(all.substr(0, paced), answerDelay_);
    // Byte i goes out at answerDelay plus (i - paced + 1) paces, so even the first paced byte lags
    // the head by one pace.
    for (std::size_t i = paced; i < all.size(); ++i)
        Send(all.substr(i, 1), answerDelay_ + bytePace_ * static_cast<int>(i - paced + 1));
}

}  // namespace zel::sim
