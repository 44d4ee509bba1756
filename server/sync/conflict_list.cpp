/*
 * Finds the sync tool's conflict copies and describes them as JSON. The top of the data folder is
 * scanned for copies of the entry tables. When logs is a folder that followed_folder accepts, the
 * tree below it is walked within log_folder_bounds for copies of .md logs. Each list is sorted by
 * path, and each copy is described by its name, its size and the modification times of the copy
 * and of its original. get_conflicts serves the list alone, and the describe functions are shared
 * with the contents reader.
 */
#include "sync/conflict_list.hpp"

#include "store/conflict_copies.hpp"
#include "store/folder_bounds.hpp"
#include "store/followed_folder.hpp"
#include "text/json_text.hpp"
#include "text/utf8.hpp"

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <sys/stat.h>

namespace quillora {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

// A file's modification time in UTC to the second (`2026-12-17T10:15:00Z`), or null when
// there is no such file.
json modified_time(const struct stat* info) {
    if (info == nullptr) {
        return nullptr;
    }
    std::tm utc{};
    ::gmtime_r(&info->st_mtime, &utc);
    char text[32];
    // strftime returns 0 when the text doesn't fit; 32 bytes hold the 20 characters of this format
    // with room for longer years.
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text, length);
}

// The members every copy has: its size in bytes, its time and the time of the file beside it.
void add_file_facts(json& item, const fs::path& copy, const fs::path& original) {
    struct stat copy_info;
    struct stat original_info;
    // stat follows links, so a link is described by the file it leads to; a copy gone since the
    // listing gets a null size and time.
    const bool copy_found = ::stat(copy.c_str(), &copy_info) == 0;
    const bool original_found = ::stat(original.c_str(), &original_info) == 0;
    item["size"] = copy_found ? json(copy_info.st_size) : json(nullptr);
    item["modified"] = modified_time(copy_found ? &copy_info : nullptr);
    item["currentModified"] = modified_time(original_found ? &original_info : nullptr);
}

// Names that are no UTF-8 can't be JSON text; the page could not name them to settle them.
bool is_utf8(std::string_view name) {
    return find_invalid_utf8(name) == std::string_view::npos;
}

const table_kind* table_of(std::string_view file_name) {
    // Exact file-name match against entry_tables; a copy of any other top-level file is no table
    // copy.
    for (const table_kind* kind : entry_tables) {
        if (kind->file_name == file_name) {
            return kind;
        }
    }
    return nullptr;
}

template <class Copy> void sort_by_file(std::vector<Copy>& copies) {
    std::sort(copies.begin(), copies.end(), [](const Copy& left, const Copy& right) {
        // generic_string compares with forward slashes, so log copies come out ordered by their
        // whole path the same way on every platform.
        return left.copy.generic_string() < right.copy.generic_string();
    });
}

std::runtime_error cannot_list(const fs::path& folder, const std::error_code& ec) {
    return std::runtime_error("cannot list " + folder.string() + ": " + ec.message());
}

std::vector<table_conflict_copy> find_table_copies(const fs::path& data_dir) {
    std::vector<table_conflict_copy> found;
    std::error_code ec;
    fs::directory_iterator walk(data_dir, ec);
    // Any error ends the walk at once; the throw below then discards what was found, unless the
    // folder simply doesn't exist.
    for (; !ec && walk != fs::directory_iterator(); walk.increment(ec)) {
        const std::string name = walk->path().filename().string();
        const auto original = conflict_original_name(name);
        const table_kind* kind = original ? table_of(*original) : nullptr;
        if (kind && is_utf8(name)) {
            found.push_back({kind, walk->path(), data_dir / *original});
        }
    }
    // A folder not made yet (none chosen, or a missing one) holds no copies.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        throw cannot_list(data_dir, ec);
    }
    sort_by_file(found);
    return found;
}

std::vector<log_conflict_copy> find_log_copies(const fs::path& data_dir,
                                               const fs::path& logs_root) {
    std::vector<log_conflict_copy> found;
    std::error_code ec;
    bounded_descent descent(log_folder_bounds);
    fs::recursive_directory_iterator walk(logs_root, fs::directory_options::skip_permission_denied,
                                          ec);
    for (; !ec && walk != fs::recursive_directory_iterator(); walk.increment(ec)) {
        // Each entry passes through keep_within before it is examined, so the walk stays within
        // log_folder_bounds.
        descent.keep_within(walk);
        const fs::path& copy = walk->path();
        const auto original = conflict_original_name(copy.filename().string());
        std::error_code ignored;
        // Only copies of .md logs count, and folders bearing a copy's name are skipped. The whole
        // path relative to the data folder must be UTF-8, since the page names a log copy by that
        // path.
        if (original && original->ends_with(".md") && !walk->is_directory(ignored) &&
            is_utf8(copy.lexically_relative(data_dir).generic_string())) {
            found.push_back({copy, copy.parent_path() / *original});
        }
    }
    if (ec) {
        throw cannot_list(logs_root, ec);
    }
    sort_by_file(found);
    return found;
}

} // namespace

conflict_copies_found find_conflict_copies(const fs::path& data_dir) {
    // Table copies come first; a failure to list the data folder throws before logs are looked at.
    conflict_copies_found found{find_table_copies(data_dir), {}, {}};
    const fs::path logs_root = data_dir / "logs";
    std::error_code ec;
    // When there is no logs folder, or it can't be stat'ed, the logs list and real_logs_root are
    // both left empty.
    if (!fs::is_directory(logs_root, ec)) {
        return found;
    }
    // A logs folder that is a link into or above the data folder holds no logs.
    const auto real_logs = followed_folder(data_dir, "logs");
    if (!real_logs) {
        return found;
    }
    found.real_logs_root = *real_logs;
    found.logs = find_log_copies(data_dir, logs_root);
    return found;
}

json describe_table_copy(const table_conflict_copy& found) {
    json item{{"table", found.kind->list_member}, {"file", found.copy.filename().string()}};
    add_file_facts(item, found.copy, found.original);
    return item;
}

json describe_log_copy(const log_conflict_copy& found, const fs::path& data_dir) {
    // Both paths are relative to the data folder with forward slashes, e.g. the original
    // logs/x/a.md with its copy in the same folder.
    json item{{"path", found.original.lexically_relative(data_dir).generic_string()},
              {"file", found.copy.lexically_relative(data_dir).generic_string()}};
    add_file_facts(item, found.copy, found.original);
    return item;
}

std::string get_conflicts(const server_state& state) {
    const conflict_copies_found found = find_conflict_copies(state.data_dir);
    json tables = json::array();
    for (const table_conflict_copy& copy : found.tables) {
        tables.push_back(describe_table_copy(copy));
    }
    json logs = json::array();
    for (const log_conflict_copy& copy : found.logs) {
        logs.push_back(describe_log_copy(copy, state.data_dir));
    }
    return to_json_text(json{{"tables", std::move(tables)}, {"logs", std::move(logs)}});
}

} // namespace quillora
