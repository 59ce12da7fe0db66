// What a library operation gives back: a value, or the text to show the operator. Database
// failures carry the driver's own description, which may be empty.
#pragma once

#include <QString>
#include <type_traits>
#include <utility>
#include <variant>

namespace veldar {

struct LibraryError {
    QString message;
};

template <class T = std::monostate>
class Result {
public:
    Result() requires std::is_same_v<T, std::monostate>
    = default;
    Result(T value) : data_(std::move(value)) {}             // NOLINT: implicit on purpose
    Result(LibraryError error) : data_(std::move(error)) {}  // NOLINT

    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<0>(data_); }
    T& value() { return std::get<0>(data_); }
    // Empty on success.
    QString error() const { return ok() ? QString() : std::get<1>(data_).message; }

private:
    std::variant<T, LibraryError> data_;
};

using Status = Result<>;

inline LibraryError Failure(QString message) {
    return LibraryError{std::move(message)};
}

}  // namespace veldar
