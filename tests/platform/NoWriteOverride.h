#pragma once
// Takes root's power to write any file (CAP_DAC_OVERRIDE) from the calling thread's effective
// capabilities, so that a test of what its user may not write means the same whether it runs
// as root or not; given back when the guard goes. A process without the power is unchanged.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zel::test {

class ScopedNoWriteOverride {
public:
    ScopedNoWriteOverride() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct less[2] = {saved_[0], saved_[1]};
        less[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        active_ = ::syscall(SYS_capset, &header_, less) == 0;
    }
    ~ScopedNoWriteOverride() {
        if (active_) ::syscall(SYS_capset, &header_, saved_);
    }
    ScopedNoWriteOverride(const ScopedNoWriteOverride&) = delete;
    ScopedNoWriteOverride& operator=(const ScopedNoWriteOverride&) = delete;

    // False when the capabilities could not be changed (the test then proves nothing as root).
    bool Active() const { return active_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

}  // namespace zel::test
