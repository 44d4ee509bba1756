// Entry logs: markdown files anywhere below the `logs` folder of the data directory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace quillora {

// The largest log read or written: a note on one book or film, which a person writes by
// hand, stays far below this.
inline constexpr std::size_t log_size_limit = 4 * 1024 * 1024;

// A log path the server keeps for itself: one named like its temporary files (removed at
// the next start) or like a sync tool's conflict copy (never listed as a log), or one
// deeper than the listing goes.
class refused_log_path : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a log path from the page leads: a path relative to the data directory that must lie
// inside its logs folder once `.`, `..` and existing symbolic links are resolved.
class log_folder {
public:
    explicit log_folder(const std::filesystem::path& data_dir);

    // The file `relative` names, links resolved. Throws std::runtime_error naming the path
    // when it is empty, absolute, holds a NUL or leads outside the logs folder, or when the
    // logs folder is a link not followed (followed_folder); refused_log_path when its name is
    // one refused_log_path describes.
    std::filesystem::path file_for(const std::string& relative);

private:
    std::filesystem::path data_dir_;
    std::filesystem::path real_root_;
    std::optional<std::string> unfollowed_;
    // Folders already resolved: the logs of an import share a few, and resolving a path
    // reads every link on the way.
    std::unordered_map<std::string, std::filesystem::path> real_folders_;
};

// Creates the folders above `file` that are missing. Throws std::runtime_error naming the
// folder that can't be created.
void create_folders_for(const std::filesystem::path& file);

// Writes the body's `content` to the body's `path` (relative to the data directory),
// creating missing folders. Throws std::runtime_error, writing nothing, when either member
// is not text, the content is larger than log_size_limit, or the path is refused by
// log_folder::file_for.
void save_log(const std::filesystem::path& data_dir, const nlohmann::ordered_json& body);

// Writes every log of the body's `logs`, an array of objects as save_log takes them, and
// returns how many. Every path and text is checked before any file is written; a log already
// at a path is replaced. The files are written together (file_batch), so thousands take one
// flush rather than one each. Throws std::runtime_error naming the item or path at fault.
std::size_t save_logs(const std::filesystem::path& data_dir, const nlohmann::ordered_json& body);

// The text of the log `file`, line ends unified to LF, read only where it really lies inside
// the logs folder `real_logs_root` (links resolved). Throws std::runtime_error naming the file
// when it leads elsewhere, is no regular file, is larger than log_size_limit or is not UTF-8.
std::string read_log_text(const std::filesystem::path& file,
                          const std::filesystem::path& real_logs_root);

// Appends a JSON object mapping each `.md` file's path relative to the data directory to
// its text with line ends unified to LF; a sync tool's conflict copies (conflict_copies) are
// no logs of their own. A log that can't be listed is left out: one whose
// links lead out of the logs folder, that is no regular file, is larger than
// log_size_limit, or whose name or text is not UTF-8; so are the folders beyond
// log_folder_bounds, and everything when the logs folder is a link not followed. Returns why
// each was left out, each text naming the file or folder. Throws when the logs folder can't be
// listed.
[[nodiscard]] std::vector<std::string> append_all_logs_json(std::string& out,
                                                            const std::filesystem::path& data_dir);

} // namespace quillora
