// The settings file `.env`: one `key=value` per line. Hand-written because the file's
// reading rules (trimming, comments, first `=`, a repeated key keeping its first place)
// are this application's own.
#pragma once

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

// A missing file is an empty table. Throws when the file can't be read or is not UTF-8.
env_table load_env(const std::filesystem::path& file);

// Replaces the file atomically, readable and writable by its owner alone.
void save_env(const std::filesystem::path& file, const env_table& table);

} // namespace quillora
