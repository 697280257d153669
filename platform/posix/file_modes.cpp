// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/posix/file_modes.h"

#include <cstdlib>
#include <string_view>

#include "platform/file_system.h"

namespace {

constexpr mode_t kPrivateMode = 0600;

}  // namespace

// umask() can only be read by changing it, which would let files that other
// threads create meanwhile come out with the wrong mode; the kernel shows it
// in the process status instead.
mode_t NewFileMode() {
    const auto status = ReadWholeFile("/proc/self/status");
    if (!status) return kPrivateMode;
    constexpr std::string_view kUmaskField = "\nUmask:";
    const std::size_t field = status->find(kUmaskField);
    if (field == std::string::npos) return kPrivateMode;
    const char* digits = status->c_str() + field + kUmaskField.size();
    char* end = nullptr;
    const unsigned long mask = std::strtoul(digits, &end, 8);
    if (end == digits) return kPrivateMode;
    return static_cast<mode_t>(0666 & ~mask);
}
