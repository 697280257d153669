// SPDX-License-Identifier: AGPL-3.0-or-later
// The Data Protection API seals with the user's logon credentials: only the
// same user (on the same machine, or with a roaming profile) opens it again.
#include "platform/secret_store.h"

#include <windows.h>
// After windows.h, which it needs.
#include <wincrypt.h>

#include "platform/win32/unique_handles.h"

// Every sealed blob starts with a fixed header (version, provider and key
// identifiers, algorithms, salt) and ends with a signature, together well
// over this many bytes.
extern const std::size_t kSealingOverhead = 64;

namespace {

// Copies what CryptProtectData or CryptUnprotectData handed out, then wipes
// it before it is released.
std::string TakeBlob(const DATA_BLOB& blob) {
    const UniqueLocalMemory memory(blob.pbData);
    std::string bytes(reinterpret_cast<const char*>(blob.pbData), blob.cbData);
    SecureZeroMemory(blob.pbData, blob.cbData);
    return bytes;
}

DATA_BLOB In(std::string_view bytes) {
    return DATA_BLOB{static_cast<DWORD>(bytes.size()),
                     reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
}

}  // namespace

std::optional<std::string> ProtectBytes(std::string_view clear) {
    DATA_BLOB input = In(clear);
    DATA_BLOB sealed{};
    if (!CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &sealed))
        return std::nullopt;
    return TakeBlob(sealed);
}

std::optional<std::string> UnprotectBytes(std::string_view sealed) {
    DATA_BLOB input = In(sealed);
    DATA_BLOB clear{};
    if (!CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &clear))
        return std::nullopt;
    return TakeBlob(clear);
}
