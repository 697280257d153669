// SPDX-License-Identifier: AGPL-3.0-or-later
// The Data Protection API seals with the user's logon credentials: only the
// same user (on the same machine, or with a roaming profile) opens it again.
#include "platform/secret_store.h"

#include <windows.h>
// After windows.h, which it needs.
#include <wincrypt.h>

// Every sealed blob starts with a fixed header (version, provider and key
// identifiers, algorithms, salt) and ends with a signature, together well
// over this many bytes.
extern const std::size_t kSealingOverhead = 64;

namespace {

// Memory that CryptProtectData handed out, released with LocalFree.
class SealedBlob {
public:
    SealedBlob() = default;
    SealedBlob(const SealedBlob&) = delete;
    SealedBlob& operator=(const SealedBlob&) = delete;
    ~SealedBlob() {
        if (m_blob.pbData) {
            SecureZeroMemory(m_blob.pbData, m_blob.cbData);
            LocalFree(m_blob.pbData);
        }
    }
    DATA_BLOB* Out() { return &m_blob; }
    std::string Bytes() const {
        return std::string(reinterpret_cast<const char*>(m_blob.pbData), m_blob.cbData);
    }

private:
    DATA_BLOB m_blob{};
};

DATA_BLOB In(std::string_view bytes) {
    return DATA_BLOB{static_cast<DWORD>(bytes.size()),
                     reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
}

}  // namespace

std::optional<std::string> ProtectBytes(std::string_view clear) {
    DATA_BLOB input = In(clear);
    SealedBlob sealed;
    if (!CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          sealed.Out()))
        return std::nullopt;
    return sealed.Bytes();
}

std::optional<std::string> UnprotectBytes(std::string_view sealed) {
    DATA_BLOB input = In(sealed);
    SealedBlob clear;
    if (!CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            clear.Out()))
        return std::nullopt;
    return clear.Bytes();
}
