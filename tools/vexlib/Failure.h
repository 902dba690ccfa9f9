#pragma once

#include "library/FormatError.h"

#include <ostream>
#include <string>
#include <utility>
#include <variant>

// What went wrong in which file: the one error value of the vexlib commands.
struct Failure {
    std::string path;
    std::int64_t offset = -1; // byte offset in that file; -1 when it is not about one place
    std::string message;

    static Failure in(std::string path, const FormatError& e) {
        return {std::move(path), e.offset, e.message};
    }
};

// "vexlib: FILE: offset N: what is wrong" on `err`; returns the exit status 1.
int report(std::ostream& err, const Failure& failure);

// A value or the Failure that prevented it.
template <class T> class Outcome {
public:
    Outcome(T value) : m_value(std::move(value)) {}
    Outcome(Failure failure) : m_value(std::move(failure)) {}

    bool ok() const { return m_value.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(m_value); }
    const T& value() const { return std::get<0>(m_value); }
    const Failure& failure() const { return std::get<1>(m_value); }

private:
    std::variant<T, Failure> m_value;
};
