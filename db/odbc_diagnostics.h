#pragma once

#include <string>
#include <string_view>

#include "db/odbc_handle.h"

namespace korvane {

// The message texts of every diagnostic record on handle, one per line, as
// the driver manager and the driver wrote them. When there is none, returns
// fallback so that a failure never yields an empty text.
std::string odbcDiagnosticText(const OdbcHandle& handle, std::string_view fallback);

}  // namespace korvane
