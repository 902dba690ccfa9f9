#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

// What is wrong with some input, and where: the readers' error value.
struct FormatError {
    std::int64_t offset = 0;  // byte offset in the input; -1 when it is not about one place
    std::string message;      // English, for authors and logs
    bool outOfMemory = false; // the input may be fine; this machine could not hold it
};

// A value or the FormatError that prevented it. Readers return these and never throw.
template <class T> class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(FormatError error) : m_value(std::move(error)) {}

    bool ok() const { return m_value.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() { return std::get<0>(m_value); }
    const T& value() const { return std::get<0>(m_value); }
    T take() { return std::move(std::get<0>(m_value)); }
    const FormatError& error() const { return std::get<1>(m_value); }

private:
    std::variant<T, FormatError> m_value;
};
