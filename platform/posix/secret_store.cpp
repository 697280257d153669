// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/secret_store.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/file_system.h"
#include "platform/known_folders.h"
#include "platform/posix/file_io.h"
#include "platform/posix/private_folders.h"
#include "platform/posix/unique_fd.h"

extern const std::size_t kSealingOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;

namespace {

// The user's key, wiped from memory when it goes out of scope.
class SecretKey {
public:
    SecretKey() = default;
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    ~SecretKey() { sodium_memzero(m_bytes.data(), m_bytes.size()); }

    unsigned char* Data() { return m_bytes.data(); }
    const unsigned char* Data() const { return m_bytes.data(); }
    static constexpr std::size_t Size() { return crypto_secretbox_KEYBYTES; }

private:
    std::array<unsigned char, crypto_secretbox_KEYBYTES> m_bytes{};
};

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Kept with the user's private data, not beside the settings, so that a
// copied settings file does not carry the key along.
std::optional<std::string> KeyFolder() {
    const auto base = UserDataFolder();
    if (!base) return std::nullopt;
    return *base + "/Tavrol/Scrivanto";
}

// Only a regular file is a key; opening a pipe planted in its place must
// not wait for a writer.
bool ReadKey(const std::string& path, SecretKey& key) {
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info {};
    if (!fd.IsValid() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // One byte more than a key, to notice a file that is not one.
    std::array<unsigned char, SecretKey::Size() + 1> buffer{};
    std::size_t length = 0;
    for (;;) {
        const ssize_t count = ::read(fd.Get(), buffer.data() + length, buffer.size() - length);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        length += static_cast<std::size_t>(count);
        if (length == buffer.size()) break;
    }
    const bool valid = length == SecretKey::Size();
    if (valid) std::copy_n(buffer.begin(), SecretKey::Size(), key.Data());
    sodium_memzero(buffer.data(), buffer.size());
    return valid;
}

// The key is written in full under a temporary name and then linked into
// place, which fails if another process got there first; then its key is
// the one to use. So no process ever reads a half-written key.
bool CreateKey(const std::string& path, SecretKey& key) {
    auto temporary = CreateTemporaryBeside(path);
    if (!temporary) return false;
    randombytes_buf(key.Data(), key.Size());
    const int fd = temporary->fd.Get();
    const bool written = WriteAll(fd, {reinterpret_cast<const char*>(key.Data()), key.Size()}) &&
                         ::fsync(fd) == 0 && temporary->fd.Close();
    const bool linked = written && ::link(temporary->path.c_str(), path.c_str()) == 0;
    const int linkError = errno;
    ::unlink(temporary->path.c_str());
    if (linked) return true;
    return written && linkError == EEXIST && ReadKey(path, key);
}

bool LoadKey(SecretKey& key, bool createWhenMissing) {
    if (!SodiumReady()) return false;
    const auto folder = KeyFolder();
    if (!folder) return false;
    const std::string path = *folder + "/secret.key";
    if (ReadKey(path, key)) return true;
    if (!createWhenMissing) return false;
    // Another process may have put its key in place since the first read.
    // A key that still does not read is damaged and left alone: replacing
    // it would orphan every secret sealed with it.
    if (PathExists(path)) return ReadKey(path, key);
    return CreatePrivateFolderPath(*folder) && CreateKey(path, key);
}

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::optional<std::string> ProtectBytes(std::string_view clear) {
    SecretKey key;
    if (!LoadKey(key, true)) return std::nullopt;
    std::string sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size(),
                       '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, Bytes(clear), clear.size(), nonce,
                          key.Data());
    return sealed;
}

std::optional<std::string> UnprotectBytes(std::string_view sealed) {
    if (sealed.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    SecretKey key;
    if (!LoadKey(key, false)) return std::nullopt;
    const std::string_view box = sealed.substr(crypto_secretbox_NONCEBYTES);
    std::string clear(box.size() - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()), Bytes(box),
                                   box.size(), Bytes(sealed), key.Data()) != 0)
        return std::nullopt;
    return clear;
}
