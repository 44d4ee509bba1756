// The settings file `.env`: one `key=value` per line. Hand-written because the file's
// reading rules (trimming, comments, first `=`, a repeated key keeping its first place)
// are this application's own.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillora {

// Keys and values in the order the keys first appeared, then keys new to the file.
class env_table {
public:
    std::optional<std::string> get(std::string_view key) const;
    // Replaces the value of a known key in its place, or adds the key at the end.
    void set(std::string_view key, std::string value);
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

env_table parse_env(std::string_view text);

// One `key=value` line ending in LF per entry; an empty table gives the empty text.
std::string render_env(const env_table& table);

// The largest settings file read or written: a few short keys take well under 1 KiB.
inline constexpr std::size_t env_size_limit = 1024 * 1024;

// A missing file is an empty table. Throws when the file can't be read, is no regular
// file, is larger than env_size_limit or is not UTF-8.
env_table load_env(const std::filesystem::path& file);

// Replaces the file atomically, readable and writable by its owner alone. Throws, writing
// nothing, when the text would be larger than env_size_limit.
void save_env(const std::filesystem::path& file, const env_table& table);

} // namespace quillora
