// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <utility>

// The system's reason for refusing a file-system call, in its own words
// (strerror, FormatMessage), ready to follow the product's message.
struct FileRefusal {
    std::string reason;
};

// What errno or GetLastError holds right now, as a refusal. Taken at once
// after the failing call, before anything else may change it.
FileRefusal LastSystemRefusal();

// How a call that only changes something ended: done, or refused with the
// system's reason. A caller that must tell the user cannot drop it unseen.
class [[nodiscard]] FileOutcome {
public:
    FileOutcome() = default;
    FileOutcome(FileRefusal refusal) : m_reason(std::move(refusal.reason)) {}

    explicit operator bool() const { return !m_reason.has_value(); }
    // The system's reason; empty when the call was done.
    std::string reason() const { return m_reason.value_or(std::string()); }

private:
    std::optional<std::string> m_reason;
};

// A value, or the system's reason why there is none.
template <typename T>
class [[nodiscard]] FileResult {
public:
    FileResult(T value) : m_value(std::move(value)) {}
    FileResult(FileRefusal refusal) : m_reason(std::move(refusal.reason)) {}

    explicit operator bool() const { return m_value.has_value(); }
    const T& operator*() const { return *m_value; }
    const T* operator->() const { return &*m_value; }
    // The system's reason; empty when there is a value.
    const std::string& reason() const { return m_reason; }

private:
    std::optional<T> m_value;
    std::string m_reason;
};
