#pragma once
// A folder on a full or a read-only disk, for the messages of saves that fail there: a tiny
// tmpfs mounted inside the test's own folder where the test may mount one (as root), else the
// writer's fault seam, which fails the same calls with the same errors for files in the
// folder. A file "kept" with the text "kept" is in the folder before it becomes full or
// read-only. Unmounted (or the seam removed) when the object goes, which must be before the
// test's folder goes.

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/AtomicFileWriter.h"

namespace zel::test {

class SmallDisk {
public:
    enum class Kind { Full, ReadOnly };

    SmallDisk(const std::string& dir, Kind kind) : dir_(dir) {
        std::filesystem::create_directories(dir_);
        constexpr unsigned long kFlags = MS_NOSUID | MS_NODEV | MS_NOEXEC;
        mounted_ = ::mount("zeltest", dir_.c_str(), "tmpfs", kFlags, "size=16k,mode=0755") == 0;
        if (mounted_ && kind == Kind::ReadOnly) {
            Keep();
            if (::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | kFlags, nullptr) !=
                0) {
                ::umount2(dir_.c_str(), MNT_DETACH);
                mounted_ = false;
            }
        }
        if (mounted_ && kind == Kind::Full) {
            Keep();
            Fill();
        }
        if (!mounted_) {
            Keep();
            AtomicFileWriter::SetFaults(kind == Kind::Full
                                            ? AtomicFileWriter::Faults{dir_, 0, ENOSPC}
                                            : AtomicFileWriter::Faults{dir_, EROFS, 0});
        }
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(dir_.c_str(), MNT_DETACH);
        else
            AtomicFileWriter::SetFaults({});
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // The folder, without a trailing '/'.
    const std::string& Dir() const { return dir_; }
    std::string File(const std::string& name) const { return dir_ + "/" + name; }
    // A real file system refuses (else the seam does).
    bool Mounted() const { return mounted_; }

private:
    void Keep() const { std::ofstream(dir_ + "/kept", std::ios::binary) << "kept"; }
    // Takes every block the file system has left.
    void Fill() {
        const int fd = ::open((dir_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return;
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }

    std::string dir_;
    bool mounted_ = false;
};

}  // namespace zel::test
