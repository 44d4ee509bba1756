#include "sync/conflict_list.hpp"

#include "store/conflict_copies.hpp"
#include "store/log_store.hpp"
#include "store/table_store.hpp"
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
json modified_time(const fs::path& file) {
    struct stat info;
    if (::stat(file.c_str(), &info) != 0) {
        return nullptr;
    }
    std::tm utc{};
    ::gmtime_r(&info.st_mtime, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text, length);
}

// Names that are no UTF-8 can't be JSON text; the page could not name them to settle them.
bool is_utf8(std::string_view name) {
    return find_invalid_utf8(name) == std::string_view::npos;
}

const table_kind* table_of(std::string_view file_name) {
    for (const table_kind* kind : entry_tables) {
        if (kind->file_name == file_name) {
            return kind;
        }
    }
    return nullptr;
}

json sorted_by_file(std::vector<json> items) {
    std::sort(items.begin(), items.end(), [](const json& left, const json& right) {
        return left["file"].get_ref<const std::string&>() <
               right["file"].get_ref<const std::string&>();
    });
    return json(std::move(items));
}

std::runtime_error cannot_list(const fs::path& folder, const std::error_code& ec) {
    return std::runtime_error("cannot list " + folder.string() + ": " + ec.message());
}

json table_copy(const fs::path& copy, const table_kind& kind, const fs::path& original) {
    json item{{"table", kind.list_member},
              {"file", copy.filename().string()},
              {"modified", modified_time(copy)},
              {"currentModified", modified_time(original)}};
    try {
        std::string rows;
        append_rows_json(rows, load_csv(copy));
        item["rows"] = json::parse(rows);
    } catch (const std::exception& error) {
        item["error"] = error.what();
    }
    return item;
}

json table_copies(const fs::path& data_dir) {
    std::vector<json> items;
    std::error_code ec;
    fs::directory_iterator walk(data_dir, ec);
    for (; !ec && walk != fs::directory_iterator(); walk.increment(ec)) {
        const std::string name = walk->path().filename().string();
        const auto original = conflict_original_name(name);
        const table_kind* kind = original ? table_of(*original) : nullptr;
        if (kind && is_utf8(name)) {
            items.push_back(table_copy(walk->path(), *kind, data_dir / *original));
        }
    }
    // A folder not made yet (none chosen, or a missing one) holds no copies.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        throw cannot_list(data_dir, ec);
    }
    return sorted_by_file(std::move(items));
}

json log_copy(const fs::path& copy, const fs::path& original, const fs::path& data_dir,
              const fs::path& real_logs_root) {
    json item{{"path", original.lexically_relative(data_dir).generic_string()},
              {"file", copy.lexically_relative(data_dir).generic_string()},
              {"modified", modified_time(copy)},
              {"currentModified", modified_time(original)}};
    try {
        item["content"] = read_log_text(copy, real_logs_root);
        std::error_code ec;
        item["current"] = fs::exists(fs::symlink_status(original, ec))
                              ? json(read_log_text(original, real_logs_root))
                              : json(nullptr);
    } catch (const std::exception& error) {
        item.erase("content");
        item["error"] = error.what();
    }
    return item;
}

json log_copies(const fs::path& data_dir) {
    std::vector<json> items;
    const fs::path logs_root = data_dir / "logs";
    std::error_code ec;
    if (!fs::is_directory(logs_root, ec)) {
        return json::array();
    }
    const fs::path real_root = fs::canonical(logs_root, ec);
    if (ec) {
        throw cannot_list(logs_root, ec);
    }
    fs::recursive_directory_iterator walk(logs_root, fs::directory_options::skip_permission_denied,
                                          ec);
    for (; !ec && walk != fs::recursive_directory_iterator(); walk.increment(ec)) {
        const fs::path& copy = walk->path();
        const std::string relative = copy.lexically_relative(data_dir).generic_string();
        const auto original = conflict_original_name(copy.filename().string());
        std::error_code ignored;
        if (original && original->ends_with(".md") && !walk->is_directory(ignored) &&
            is_utf8(relative)) {
            items.push_back(log_copy(copy, copy.parent_path() / *original, data_dir, real_root));
        }
    }
    if (ec) {
        throw cannot_list(logs_root, ec);
    }
    return sorted_by_file(std::move(items));
}

} // namespace

std::string get_conflicts(const server_state& state) {
    return to_json_text(
        json{{"tables", table_copies(state.data_dir)}, {"logs", log_copies(state.data_dir)}});
}

} // namespace quillora
