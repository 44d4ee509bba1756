/*
 * Reads, checks and writes the journal's logs below the data directory's logs folder. Every path
 * from the page passes through log_folder::file_for, which resolves links, keeps the result inside
 * the real logs folder and refuses reserved names or paths that lie too deep. save_log writes one
 * file. save_logs checks every item first and only then hands all the writes to one file_batch.
 * The listing walks the folder within log_folder_bounds, reads each .md file through read_log_text
 * and streams the name and text pairs into a JSON object, recording why a log was left out instead
 * of failing.
 */
#include "store/log_store.hpp"

#include "store/conflict_copies.hpp"
#include "store/file_batch.hpp"
#include "store/file_io.hpp"
#include "store/folder_bounds.hpp"
#include "store/followed_folder.hpp"
#include "store/temporary_files.hpp"
#include "text/json_text.hpp"
#include "text/utf8.hpp"

#include <stdexcept>
#include <vector>

namespace quillora {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

// Returns a reference into `body`, so it stays valid only while that JSON value lives. save_logs
// keeps pointers to item contents on that basis. A missing member and a member that is not a
// string give the same error.
const std::string& text_member(const json& body, const char* name) {
    const auto member = body.find(name);
    if (member == body.end() || !member->is_string()) {
        throw std::runtime_error(std::string("'") + name + "' must be text");
    }
    return member->get_ref<const std::string&>();
}

// The path as an error text can show it: such a text ends at its first NUL.
std::string shown(std::string path) {
    // Each NUL becomes a backslash followed by 0, and the search resumes at the backslash, which
    // is no NUL. For example, "a", NUL, "b" is shown as a\0b.
    for (std::size_t at = path.find('\0'); at != std::string::npos; at = path.find('\0', at)) {
        path.replace(at, 1, "\\0");
    }
    return path;
}

std::runtime_error cannot_list(const fs::path& folder, const std::error_code& ec) {
    return std::runtime_error("cannot list " + folder.string() + ": " + ec.message());
}

// A lone CR and a CRLF pair each become one LF, so "a\r\nb\rc" gives "a\nb\nc". Text without any
// CR is returned as it is.
std::string with_lf_line_ends(std::string text) {
    if (text.find('\r') == std::string::npos) {
        return text;
    }
    std::string unified;
    unified.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            unified += '\n';
            // Skips the LF of a CRLF pair, so the pair yields one line end and not two.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            unified += text[i];
        }
    }
    return unified;
}

// The log's name in the listing: its path from the data directory. Member names are JSON
// text too, and a name in another encoding can't be one.
std::string member_name(const fs::path& file, const fs::path& logs_root) {
    // For example, data/logs/books/x.md under the root data/logs gives "logs/books/x.md", with
    // forward slashes on any platform.
    std::string name = "logs/" + file.lexically_relative(logs_root).generic_string();
    // The throw is caught by the listing, which then leaves out this log alone.
    require_utf8(name, "the name of " + file.string());
    return name;
}

// Refuses the path `relative` asks for, `inside` the logs folder, when the server keeps such
// a name for itself or lists no log that deep.
void require_log_name(const fs::path& inside, const std::string& relative) {
    const auto refused = [&relative](const std::string& why) {
        return refused_log_path("log path '" + shown(relative) + "' " + why);
    };
    // `inside` is relative to the real logs root, so `levels` counts the folders plus the file
    // name. A file directly in logs counts 1, hence the +1. With deepest 2, a/b/x.md has 3
    // segments and passes, while a/b/c/x.md has 4 and is refused.
    std::size_t levels = 0;
    for (const fs::path& segment : inside) {
        // Every segment is checked, so a folder named like a temporary file is refused as well as
        // a file.
        if (is_temporary_name(segment.string())) {
            throw refused("is named like a temporary file of the server");
        }
        ++levels;
    }
    // Only the final name is tested against the conflict-copy pattern.
    if (is_conflict_copy_name(inside.filename().string())) {
        throw refused("is named like a sync tool's conflict copy");
    }
    if (levels > log_folder_bounds.deepest + 1) {
        throw refused("lies deeper than " + std::to_string(log_folder_bounds.deepest) +
                      " folders below the logs folder");
    }
}

} // namespace

std::string read_log_text(const fs::path& file, const fs::path& real_logs_root) {
    // The containment and size checks run while reading, and UTF-8 is checked on the raw bytes
    // before the line ends are rewritten.
    std::string text = read_whole_file_inside(file, real_logs_root, log_size_limit);
    require_utf8(text, file.string());
    return with_lf_line_ends(std::move(text));
}

// The logs root is resolved once, so every later target is compared against its real location.
// When logs is a link that is not followed, `unfollowed_` holds the reason, and file_for refuses
// every path.
log_folder::log_folder(const fs::path& data_dir)
    : data_dir_(data_dir), real_root_(fs::weakly_canonical(data_dir / "logs")),
      unfollowed_(unfollowed_link(data_dir, "logs")) {}

fs::path log_folder::file_for(const std::string& relative) {
    if (unfollowed_) {
        throw std::runtime_error("log path '" + shown(relative) +
                                 "' can't be written: " + *unfollowed_);
    }
    // `relative` starts at the data directory, not at the logs folder, so callers pass paths such
    // as "logs/x.md".
    const fs::path requested = data_dir_ / relative;
    // Empty and absolute paths, and paths holding a NUL, fall straight through to the "outside the
    // logs folder" error.
    if (!relative.empty() && !fs::path(relative).is_absolute() &&
        relative.find('\0') == std::string::npos) {
        fs::path target;
        const fs::path name = requested.filename();
        std::error_code ec;
        // When the last component is empty (a trailing slash), "." or "..", the name itself must
        // be resolved, so the whole path goes through weakly_canonical.
        if (name.empty() || name == "." || name == "..") {
            target = fs::weakly_canonical(requested);
            if (!target.has_filename()) {
                target = target.parent_path(); // a trailing slash names the same file
            }
        } else {
            // Only the parent folder is resolved, and it is cached by its text. The file name is
            // appended unresolved, so a file that doesn't exist yet still gets a target.
            // `resolved` is true only the first time a folder is seen.
            const auto [folder, resolved] =
                real_folders_.try_emplace(requested.parent_path().string());
            if (resolved) {
                folder->second = fs::weakly_canonical(requested.parent_path());
            }
            target = folder->second / name;
            // A file that is itself a link is resolved, so a link pointing out of the logs folder
            // fails lies_inside below. Any error from is_symlink counts as "not a link".
            if (fs::is_symlink(target, ec)) {
                target = fs::weakly_canonical(target);
            }
        }
        if (lies_inside(target, real_root_)) {
            // The name checks see the resolved path, which is the name that will really be
            // written.
            require_log_name(target.lexically_relative(real_root_), relative);
            return target;
        }
    }
    throw std::runtime_error("log path '" + shown(relative) + "' lies outside the logs folder");
}

void create_folders_for(const fs::path& file) {
    std::error_code ec;
    // create_directories reports no error when the folders already exist.
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        throw std::runtime_error("cannot create folder " + file.parent_path().string() + ": " +
                                 ec.message());
    }
}

void save_log(const fs::path& data_dir, const json& body) {
    const std::string& path = text_member(body, "path");
    const std::string& content = text_member(body, "content");
    // Each call builds a new log_folder, so no resolved folders are cached from one request to the
    // next.
    const fs::path target = log_folder(data_dir).file_for(path);
    create_folders_for(target);
    // Checked before the write, so an oversized text never replaces an existing log.
    require_size_within(content.size(), log_size_limit, target);
    replace_file_atomically(target, content);
}

std::size_t save_logs(const fs::path& data_dir, const json& body) {
    const auto list = body.find("logs");
    if (list == body.end() || !list->is_array()) {
        throw std::runtime_error("'logs' must be an array");
    }
    log_folder logs(data_dir);
    // Holds pointers into `body` rather than copies of the texts. They stay valid because `body`
    // outlives this function.
    std::vector<std::pair<fs::path, const std::string*>> checked;
    checked.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& item = (*list)[i];
        const std::string which = "'logs' item " + std::to_string(i);
        if (!item.is_object()) {
            throw std::runtime_error(which + " must be an object");
        }
        try {
            const std::string& content = text_member(item, "content");
            const std::string& path = text_member(item, "path");
            const fs::path target = logs.file_for(path);
            // A folder at the target is refused here, in the checking pass, before any file is
            // written.
            if (std::error_code ec; fs::is_directory(target, ec)) {
                throw std::runtime_error("log path '" + shown(path) + "' names a folder");
            }
            require_size_within(content.size(), log_size_limit, target);
            checked.emplace_back(target, &content);
        } catch (const refused_log_path& refusal) {
            throw refused_log_path(which + ": " + refusal.what());
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(which + ": " + error.what());
        }
    }
    file_batch batch;
    batch.land_whole(data_dir, "The import of " + std::to_string(checked.size()) + " logs");
    fs::path last_folder;
    for (const auto& [target, content] : checked) {
        // Folders are created once for each run of consecutive items in the same folder. A folder
        // that comes back later is created again, which is harmless because existing folders are
        // no error.
        if (target.parent_path() != last_folder) {
            create_folders_for(target);
            last_folder = target.parent_path();
        }
        batch.add(target, *content);
    }
    batch.commit();
    // The count includes items that repeat a path.
    return checked.size();
}

std::vector<std::string> append_all_logs_json(std::string& out, const fs::path& data_dir) {
    const fs::path logs_root = data_dir / "logs";
    json_sink sink(out);
    sink.raw("{");
    std::vector<std::string> left_out;
    const auto real_root = followed_folder(data_dir, "logs");
    // When logs can't be followed, an empty object is written. Only a link that is not followed
    // adds a reason; a missing folder adds none.
    if (!real_root) {
        if (auto unfollowed = unfollowed_link(data_dir, "logs")) {
            left_out.push_back(std::move(*unfollowed));
        }
        sink.raw("}");
        return left_out;
    }
    bool first = true;
    bounded_descent descent(log_folder_bounds);
    std::error_code ec;
    // skip_permission_denied makes unreadable folders be skipped rather than end the walk.
    fs::recursive_directory_iterator walk(logs_root, fs::directory_options::skip_permission_denied,
                                          ec);
    // Errors while advancing end the loop and are thrown below. By then `out` already holds the
    // partial object.
    for (; !ec && walk != fs::recursive_directory_iterator(); walk.increment(ec)) {
        const fs::path& file = walk->path();
        const std::string file_name = file.filename().string();
        // Runs for every entry, folders included, before the name filter skips them.
        descent.keep_within(walk);
        // A folder named like x.md passes this filter, then fails in read_log_text and lands in
        // left_out.
        if (!file_name.ends_with(".md") || is_conflict_copy_name(file_name)) {
            continue;
        }
        // One log that can't be listed costs that log alone, never the others.
        std::string name;
        std::string text;
        try {
            name = member_name(file, logs_root);
            text = read_log_text(file, *real_root);
        } catch (const std::runtime_error& error) {
            left_out.emplace_back(error.what());
            continue;
        }
        // Writes a separator before every member but the first.
        sink.raw(first ? "" : ", ");
        first = false;
        sink.string(name);
        sink.raw(": ");
        sink.string(text);
    }
    if (ec) {
        throw cannot_list(logs_root, ec);
    }
    if (descent.left_out()) {
        left_out.push_back(descent.left_out_text(logs_root, "not listed"));
    }
    sink.raw("}");
    return left_out;
}

} // namespace quillora
