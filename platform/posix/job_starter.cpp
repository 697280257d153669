// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/job_starter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "platform/posix/file_descriptor_source.h"
#include "platform/posix/unique_fd.h"

namespace {

class OwnedEndMark : public ByteSource {
public:
    explicit OwnedEndMark(int fd) : m_fd(fd), m_source(fd) {}
    long Read(char* buffer, std::size_t size) override { return m_source.Read(buffer, size); }

private:
    UniqueFd m_fd;
    FileDescriptorSource m_source;
};

}  // namespace

std::unique_ptr<ByteSource> OpenEndMark(int fd) {
    // Standard input, output and error are never the mark: taking one over
    // would close it under the run.
    if (fd <= STDERR_FILENO || ::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) return nullptr;
    return std::make_unique<OwnedEndMark>(fd);
}

bool EndWithStarter() {
    const pid_t starter = ::getppid();
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0) return false;
    // A starter that died before the request went unnoticed: this process
    // has been handed to another parent (the init process, or a reaper).
    return starter != 1 && ::getppid() == starter;
}

bool StarterEndsStalledPrograms() {
    return false;
}
