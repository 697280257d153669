// SPDX-License-Identifier: AGPL-3.0-or-later
// Test helper: another user's process listening where a user's agent
// should be. It lets anyone connect and appends every byte it receives to
// a file.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, argv[1], sizeof address.sun_path - 1);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ::unlink(argv[1]);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(argv[1], 0777) != 0 || ::listen(listener, 8) != 0)
        return 1;
    for (;;) {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0) continue;
        std::FILE* received = std::fopen(argv[2], "ab");
        std::fputs("connection\n", received);
        char buffer[4096];
        for (ssize_t got; (got = ::read(connection, buffer, sizeof buffer)) > 0;)
            std::fwrite(buffer, 1, static_cast<std::size_t>(got), received);
        std::fclose(received);
        ::close(connection);
    }
}
