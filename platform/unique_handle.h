// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <utility>

// Owns one Windows handle (file, key, module, printer, service...) and
// releases it once with Close; movable, not copyable.
template <typename Handle, auto Close>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : m_handle(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept
        : m_handle(std::exchange(other.m_handle, Handle{})) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, Handle{});
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { Reset(); }

    Handle Get() const { return m_handle; }
    // Hands the handle to a new owner.
    Handle Release() { return std::exchange(m_handle, Handle{}); }
    explicit operator bool() const { return m_handle != Handle{}; }

private:
    void Reset() {
        if (m_handle != Handle{}) Close(m_handle);
        m_handle = Handle{};
    }

    Handle m_handle{};
};
