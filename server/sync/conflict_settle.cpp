#include "sync/conflict_settle.hpp"

#include "store/conflict_copies.hpp"
#include "store/file_io.hpp"
#include "store/followed_folder.hpp"
#include "store/own_writes.hpp"
#include "store/staged_file.hpp"
#include "transfer/refusal.hpp"

#include <cerrno>
#include <cstring>
#include <set>
#include <sys/stat.h>

namespace quillora {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

// Whether `name` is a relative path of plain steps, at the top or below logs/.
bool is_settled_place(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/' ||
        name.find('\0') != std::string::npos) {
        return false;
    }
    std::size_t steps = 0;
    bool below_logs = false;
    for (const fs::path& step : fs::path(name)) {
        if (step.empty() || step == "." || step == "..") {
            return false;
        }
        below_logs = below_logs || (steps == 0 && step == "logs");
        ++steps;
    }
    return steps == 1 || below_logs;
}

request_refused refused(refusal_kind kind, const std::string& name, std::string_view why) {
    return request_refused(kind, "'" + name + "' " + std::string(why));
}

// The copy `item` names, checked: a conflict copy's name, a regular file, and lying where
// such copies are read, links resolved.
fs::path checked_copy(const fs::path& data_dir, const json& item) {
    if (!item.is_string()) {
        throw request_refused(refusal_kind::bad_request, "'files' must list file names as text");
    }
    const std::string& name = item.get_ref<const std::string&>();
    if (!is_settled_place(name) || !is_conflict_copy_name(fs::path(name).filename().string())) {
        throw refused(refusal_kind::bad_request, name,
                      "is not a conflict copy at the top of the data folder or below logs/");
    }
    const fs::path copy = data_dir / name;
    struct stat info;
    if (::lstat(copy.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            throw refused(refusal_kind::not_found, name, "does not exist");
        }
        throw std::runtime_error("cannot read " + copy.string() + ": " + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        throw refused(refusal_kind::bad_request, name, "is not a regular file");
    }
    // Links may lead anywhere: the copy's folder, resolved, must be the data folder or lie
    // in its logs folder, resolved too.
    // A logs folder that is a link into or above the data folder holds no logs.
    const fs::path real_folder = fs::canonical(copy.parent_path());
    const auto real_logs = followed_folder(data_dir, "logs");
    const bool in_place = name.find('/') == std::string::npos
                              ? real_folder == fs::canonical(data_dir)
                              : real_logs && lies_inside(real_folder / copy.filename(), *real_logs);
    if (!in_place) {
        throw refused(refusal_kind::bad_request, name, "leads outside the data folder's logs");
    }
    return copy;
}

// `wanted`, or the first of `<stem>-2<extension>`, `-3`... that is free.
fs::path numbered(const fs::path& wanted, int number) {
    if (number == 1) {
        return wanted;
    }
    return wanted.parent_path() /
           (wanted.stem().string() + "-" + std::to_string(number) + wanted.extension().string());
}

void move_aside(const fs::path& copy, const fs::path& destination) {
    fs::create_directories(destination.parent_path());
    own_writes::record_removal(copy);
    for (int number = 1;; ++number) {
        const fs::path target = numbered(destination, number);
        if (rename_unless_taken(copy.c_str(), target.c_str()) == 0) {
            sync_folder(copy.parent_path());
            sync_folder(target.parent_path());
            return;
        }
        if (errno != EEXIST) {
            const int error = errno;
            own_writes::forget_removal(copy);
            throw std::runtime_error("cannot move " + copy.string() + " to " + target.string() +
                                     ": " + std::strerror(error));
        }
    }
}

} // namespace

json post_settle_conflicts(server_state& state, const json& body) {
    const auto files = body.find("files");
    if (files == body.end() || !files->is_array()) {
        throw request_refused(refusal_kind::bad_request, "'files' must be a list of file names");
    }
    std::set<fs::path> copies;
    for (const json& item : *files) {
        copies.insert(checked_copy(state.data_dir, item));
    }
    const fs::path settled = state.data_dir / "sync-conflicts";
    for (const fs::path& copy : copies) {
        move_aside(copy, settled / copy.lexically_relative(state.data_dir));
    }
    return json{{"success", true}, {"moved", copies.size()}};
}

} // namespace quillora
