// Lower-casing one non-ASCII code point with the system's Unicode tables: the C.UTF-8 locale on
// Linux (text_case_posix.cpp), the invariant locale's mapping on Windows (text_case_win32.cpp),
// whose C runtime has no UTF-8 locale.
#pragma once

namespace tekvor::wifi {

/// The lower-case form of `cp`; `cp` itself when it has none or the tables are unavailable.
char32_t lower_code_point(char32_t cp);

}  // namespace tekvor::wifi
