#include "store/whole_work_record.hpp"

#include "store/file_io.hpp"
#include "store/staged_file.hpp"
#include "store/temporary_files.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quillora {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Matched by the sync tool's ignore pattern, so a record never travels to another computer,
// yet not a temporary name, so the start's removal of leftovers never takes it.
constexpr std::string_view record_prefix = ".quillora-work.quillora-tmp-record-";
// A record lists one temporary file and one target per file of the work.
constexpr std::size_t record_size_limit = 256 * 1024 * 1024;

bool is_record_name(const std::string& name) {
    return name.starts_with(record_prefix) && !is_temporary_name(name);
}

// Reserves a record's name with an empty file: a record killed before its first words is
// empty, and says only that nothing was staged yet.
fs::path new_record_file(const fs::path& folder) {
    std::string name = (folder / record_prefix).string() + "XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        throw std::runtime_error("cannot create a record in " + folder.string() + ": " +
                                 std::strerror(errno));
    }
    ::close(fd);
    return name;
}

// Puts in place each temporary file of the work still there; the others were before the
// kill. Returns the folders renamed into.
std::set<fs::path> finish_renames(const json& files) {
    std::set<fs::path> folders;
    for (const json& file : files) {
        const std::string from = file.at("from").get<std::string>();
        const fs::path to = file.at("to").get<std::string>();
        struct stat info;
        if (::lstat(from.c_str(), &info) != 0) {
            continue;
        }
        if (::rename(from.c_str(), to.c_str()) != 0) {
            throw std::runtime_error("cannot put " + from + " in place as " + to.string() + ": " +
                                     std::strerror(errno));
        }
        folders.insert(to.parent_path());
    }
    return folders;
}

// Finishes or rolls back the work of one record; returns the notice for the user.
std::optional<work_notice> settle(const fs::path& record) {
    const json content = json::parse(read_whole_file(record, record_size_limit), nullptr, false);
    if (!content.is_object() || !content.contains("work")) {
        // Killed before the record's first words: nothing of the work was staged.
        return std::nullopt;
    }
    const std::string work = content.at("work").get<std::string>();
    if (!content.contains("files")) {
        return work_notice{work_notice::outcome::undone,
                           work + " was interrupted and undone: the journal is as it was before."};
    }
    for (const fs::path& folder : finish_renames(content.at("files"))) {
        sync_folder(folder);
    }
    return work_notice{work_notice::outcome::completed,
                       work + " was completed after an interruption."};
}

} // namespace

whole_work_record::whole_work_record(const fs::path& folder, std::string description)
    : file_(new_record_file(folder)), description_(std::move(description)) {
    replace_file_atomically(file_, json{{"work", description_}}.dump());
}

whole_work_record::~whole_work_record() {
    if (!file_.empty()) {
        ::unlink(file_.c_str());
    }
}

void whole_work_record::commit_to(
    const std::vector<std::pair<fs::path, fs::path>>& temporary_and_target) {
    json files = json::array();
    for (const auto& [temporary, target] : temporary_and_target) {
        files.push_back({{"from", temporary.string()}, {"to", target.string()}});
    }
    replace_file_atomically(file_, json{{"work", description_}, {"files", files}}.dump());
}

void whole_work_record::finished() {
    if (::unlink(file_.c_str()) != 0) {
        throw std::runtime_error("cannot remove the record " + file_.string() + ": " +
                                 std::strerror(errno));
    }
    sync_folder(file_.parent_path());
    file_.clear();
}

std::vector<work_notice> finish_interrupted_work(const fs::path& folder) {
    std::vector<work_notice> notices;
    std::error_code ec;
    for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        std::error_code ignored;
        if (!is_record_name(name) || !entry->is_regular_file(ignored) ||
            entry->is_symlink(ignored)) {
            continue;
        }
        try {
            if (auto notice = settle(entry->path())) {
                notices.push_back(std::move(*notice));
            }
            fs::remove(entry->path(), ignored);
        } catch (const std::exception& error) {
            // Kept for the next start; the user hears why the journal may be mixed.
            notices.push_back({work_notice::outcome::failed,
                               "An interrupted piece of work could not be finished (" +
                                   entry->path().string() + "): " + error.what()});
        }
    }
    sync_folder(folder);
    return notices;
}

} // namespace quillora
