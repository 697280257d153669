// SPDX-License-Identifier: AGPL-3.0-or-later
#include "installer/cups/ppd_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/posix/unique_fd.h"

namespace {

// Checks that a path can serve as a printer's PPD by looking at the file itself. The file is
// opened once, and its type and first bytes are both taken from that descriptor, so they describe
// the same file even if the path changes meanwhile. A problem comes back as text for the user, and
// no value means the file passed.
constexpr std::string_view kPpdStart = "*PPD-Adobe:";

}  // namespace

// O_NONBLOCK: a pipe given as the PPD would otherwise hold the install
// until something writes to it.
std::optional<std::string> WhyNotAPpd(const std::string& path) {
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info {};
    if (!file.IsValid() || ::fstat(file.Get(), &info) != 0)
        return std::string(std::strerror(errno));
    // Opening a directory read-only succeeds, so it has to be caught here.
    if (S_ISDIR(info.st_mode)) return std::string(std::strerror(EISDIR));
    if (!S_ISREG(info.st_mode)) return std::string("it is a pipe or a device, not a file");
    char start[kPpdStart.size()];
    std::size_t got = 0;
    // A read may return fewer bytes than asked, so it is repeated until all 11 are in or the file
    // ends. A file of 5 bytes leaves got at 5 and fails the comparison below.
    while (got < sizeof start) {
        const ssize_t read = ::read(file.Get(), start + got, sizeof start - got);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return std::string(std::strerror(errno));
        if (read == 0) break;
        got += static_cast<std::size_t>(read);
    }
    if (got == 0) return std::string("the file is empty");
    if (std::string_view(start, got) != kPpdStart)
        return "the file is no PPD: it does not begin with " + std::string(kPpdStart);
    return std::nullopt;
}
