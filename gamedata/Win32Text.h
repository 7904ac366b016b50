#pragma once

// Text conversions between the program's UTF-8 strings and the UTF-16 of the Win32 API.
// Windows builds only.

#include <string>
#include <string_view>

namespace gamedata {

// Invalid input does not fail: each bad sequence becomes U+FFFD.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// The system's description of a Win32 error code, in UTF-8, without the trailing full stop
// and line break that FormatMessage adds (so it reads like the POSIX strerror texts).
std::string SystemErrorText(unsigned long errorCode);

} // namespace gamedata
