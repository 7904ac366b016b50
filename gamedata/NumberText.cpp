/*
 * Writes numbers and byte sizes for people to read.
 */
#include "NumberText.h"

namespace gamedata {

std::string GroupDigits(int64_t number)
{
    // Negated as unsigned, because the magnitude of INT64_MIN does not fit an int64_t.
    const uint64_t magnitude
        = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    const std::string digits = std::to_string(magnitude);
    std::string grouped = number < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where a multiple of three digits remains: in 69917, before the 9 at index
        // 2.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string SizeText(uint64_t bytes)
{
    const auto rounded = [bytes](uint64_t unit) {
        return GroupDigits(static_cast<int64_t>((bytes + unit / 2) / unit));
    };
    // From here rounding would give "1,000 KB", so "1 MB" is written.
    if (bytes >= 999'500)
        return rounded(1'000'000) + " MB";
    if (bytes >= 1'000)
        return rounded(1'000) + " KB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

} // namespace gamedata
