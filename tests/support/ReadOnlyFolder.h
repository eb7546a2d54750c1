// Makes a folder read-only for the processes of this machine while the object lives: a read-only
// bind mount over it for root (whom permissions do not stop), its permissions for anyone else.
#pragma once

#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace testing_support {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string dir) : dir_(std::move(dir)) {
        if (::geteuid() == 0) {
            mounted_ = ::mount(dir_.c_str(), dir_.c_str(), nullptr, MS_BIND, nullptr) == 0;
            ok_ = mounted_ && ::mount(nullptr, dir_.c_str(), nullptr,
                                      MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        } else {
            std::error_code ec;
            std::filesystem::permissions(
                dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec, ec);
            ok_ = !ec;
        }
    }
    ~ReadOnlyFolder() {
        if (mounted_) {
            ::umount(dir_.c_str());
        } else if (::geteuid() != 0) {
            std::error_code ec;
            std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        }
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False when this machine cannot make it read-only (then skip).
    bool ok() const { return ok_; }

private:
    std::string dir_;
    bool mounted_ = false;
    bool ok_ = false;
};

} // namespace testing_support
