/*
 * Recognises a conflict copy's name by the last `.sync-conflict-` in it and a stamp of fixed shape
 * after it, and rebuilds the original name from what comes before the marker plus the extension.
 */
#include "store/conflict_copies.hpp"

#include <algorithm>

namespace quillora {

namespace {

constexpr std::string_view marker = ".sync-conflict-";

bool all_of_kind(std::string_view text, bool (*accepted)(char)) {
    return std::all_of(text.begin(), text.end(), accepted);
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_device_character(char c) {
    return is_digit(c) || (c >= 'A' && c <= 'Z');
}

} // namespace

std::optional<std::string> conflict_original_name(std::string_view file_name) {
    // The last marker counts, so a base that itself contains the marker is judged by the final
    // one.
    const std::size_t at = file_name.rfind(marker);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    // <YYYYMMDD>-<HHMMSS>-<DEVICE>, then the extension (the part from the last dot) or nothing.
    const std::string_view stamp = file_name.substr(at + marker.size());
    // 23 characters: 8 digits, a dash, 6 digits, a dash and 7 device characters; the digits must
    // only be digits and are not checked as a real date or time.
    constexpr std::size_t stamp_size = 8 + 1 + 6 + 1 + 7;
    if (stamp.size() < stamp_size || !all_of_kind(stamp.substr(0, 8), is_digit) ||
        stamp[8] != '-' || !all_of_kind(stamp.substr(9, 6), is_digit) || stamp[15] != '-' ||
        !all_of_kind(stamp.substr(16, 7), is_device_character)) {
        return std::nullopt;
    }
    const std::string_view extension = stamp.substr(stamp_size);
    // Worked: "notes.sync-conflict-<stamp>.csv" gives "notes.csv", and a bare stamp gives "notes";
    // a stamp followed by ".tar.gz" or by text without a leading dot gives nothing.
    if (!extension.empty() &&
        (extension[0] != '.' || extension.find('.', 1) != std::string_view::npos)) {
        return std::nullopt;
    }
    return std::string(file_name.substr(0, at)) + std::string(extension);
}

} // namespace quillora
