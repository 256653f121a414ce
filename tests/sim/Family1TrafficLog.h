#pragma once
// The device side of a family 1 simulator's sessions in a communication log, for a person
// following the traffic by hand: each session's start, every frame the device took (by its
// code), every command its boot loader took, every answer it gave, a dropped link and each
// protocol error. Answers longer than a code (image blocks, texts) and the echo of a
// pass-through are logged by length only, frames by code only: they carry the configuration,
// and its passwords never go into a log. It sits behind any log-in gate, so the log-in's name
// and password never reach it.

#include <cstddef>
#include <span>

#include "link/CommunicationLog.h"
#include "tests/sim/Family1Sim.h"

namespace zel::sim {

class Family1TrafficLog final : public SimPeer {
public:
    Family1TrafficLog(Family1Sim& device, CommunicationLog& log) : device_(device), log_(log) {}

    void OnConnect() override;
    void OnBytes(std::span<const std::uint8_t> bytes) override;
    std::vector<std::string> Errors() const override { return device_.Errors(); }

private:
    void LogNewFrames();

    Family1Sim& device_;
    CommunicationLog& log_;
    std::size_t framesLogged_ = 0;
    std::size_t commandsLogged_ = 0;
    std::size_t errorsLogged_ = 0;
};

}  // namespace zel::sim
