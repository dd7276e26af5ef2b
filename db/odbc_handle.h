#pragma once

#include <sql.h>
#include <sqlext.h>

#include <utility>

namespace korvane {

// Owns one ODBC handle (environment, connection or statement) and frees it
// when it goes out of scope. A default-constructed handle owns nothing.
class OdbcHandle {
public:
    OdbcHandle() = default;
    OdbcHandle(SQLSMALLINT type, SQLHANDLE handle) : type_(type), handle_(handle) {}
    OdbcHandle(const OdbcHandle&) = delete;
    OdbcHandle& operator=(const OdbcHandle&) = delete;
    OdbcHandle(OdbcHandle&& other) noexcept : type_(other.type_), handle_(std::exchange(other.handle_, nullptr)) {}
    OdbcHandle& operator=(OdbcHandle&& other) noexcept
    {
        if (this != &other) {
            reset();
            type_ = other.type_;
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ~OdbcHandle() { reset(); }

    // Allocates a handle of the given type under parent (SQL_NULL_HANDLE for
    // an environment); the result owns nothing when the allocation failed.
    static OdbcHandle allocate(SQLSMALLINT type, SQLHANDLE parent)
    {
        SQLHANDLE handle = nullptr;
        if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &handle)))
            return {};
        return {type, handle};
    }

    SQLHANDLE get() const { return handle_; }
    SQLSMALLINT type() const { return type_; }
    explicit operator bool() const { return handle_ != nullptr; }

    void reset()
    {
        if (handle_ != nullptr)
            SQLFreeHandle(type_, std::exchange(handle_, nullptr));
    }

private:
    SQLSMALLINT type_ = SQL_HANDLE_ENV;
    SQLHANDLE handle_ = nullptr;
};

}  // namespace korvane
