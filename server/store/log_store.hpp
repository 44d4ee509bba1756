// Entry logs: markdown files anywhere below the `logs` folder of the data directory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quillora {

// The largest log read or written: a note on one book or film, which a person writes by
// hand, stays far below this.
inline constexpr std::size_t log_size_limit = 4 * 1024 * 1024;

// Writes the body's `content` to the body's `path` (relative to the data directory),
// creating missing folders. Throws std::runtime_error, writing nothing, when either member
// is not text, the content is larger than log_size_limit, or the path does not lie inside
// the logs folder once `.`, `..` and existing symbolic links are resolved.
void save_log(const std::filesystem::path& data_dir, const nlohmann::ordered_json& body);

// Appends a JSON object mapping each `.md` file's path relative to the data directory to
// its text with line ends unified to LF. A log that can't be listed is left out: one whose
// links lead out of the logs folder, that is no regular file, is larger than
// log_size_limit, or whose name or text is not UTF-8. Returns why each was left out, each
// text naming the file. Throws when the logs folder can't be listed.
[[nodiscard]] std::vector<std::string> append_all_logs_json(std::string& out,
                                                            const std::filesystem::path& data_dir);

} // namespace quillora
