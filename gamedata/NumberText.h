#pragma once

#include <cstdint>
#include <string>

namespace gamedata {

// 69917 as "69,917".
std::string GroupDigits(int64_t number);

// A file's size as a person reads it: "40 MB", "12 KB", "512 bytes" (decimal units,
// rounded to the nearest whole one).
std::string SizeText(uint64_t bytes);

} // namespace gamedata
