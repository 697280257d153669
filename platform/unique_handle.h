// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <utility>

// Owns one handle of the operating system (a descriptor, a file, a key, a
// module, a printer...) and releases it once; movable, not copyable. The
// kind says what the handle is, which value means "none" (descriptors and
// files use -1, most Windows handles zero) and how it is released:
//   struct Kind {
//       using Handle = ...;
//       static Handle Invalid();
//       static bool Close(Handle);  // true when the release succeeded
//   };
// A handle a failed call returned is its kind's "none", so it is never
// released.
template <typename Kind>
class UniqueHandle {
public:
    using Handle = typename Kind::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : m_handle(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            Close();
            m_handle = other.Release();
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { Close(); }

    Handle Get() const { return m_handle; }
    bool IsValid() const { return m_handle != Kind::Invalid(); }
    explicit operator bool() const { return IsValid(); }
    // Hands the handle to a new owner.
    Handle Release() { return std::exchange(m_handle, Kind::Invalid()); }
    // Releases now and reports whether that succeeded (closing a file can
    // carry a delayed write error); holding nothing is a success.
    bool Close() {
        const Handle handle = Release();
        return handle == Kind::Invalid() || Kind::Close(handle);
    }

private:
    Handle m_handle = Kind::Invalid();
};

// The kind most Windows handles are: zero means none, and the function that
// releases one returns nonzero when it succeeded.
template <typename HandleType, auto Release>
struct NullHandleKind {
    using Handle = HandleType;
    static constexpr Handle Invalid() { return Handle{}; }
    static bool Close(Handle handle) { return Release(handle) != 0; }
};
