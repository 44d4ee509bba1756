/*
 * Takes, lists and restores journal snapshots, which are folders in backups/ named by local time,
 * with -2, -3 and so on added when several fall in the same second. take_snapshot copies the entry
 * tables and the logs into a folder with a temporary name through a file_batch. It renames that
 * folder to its snapshot name only after the batch is committed, and otherwise the folder is
 * removed. list_snapshots takes only real folders whose names pass is_snapshot_name and sorts them
 * newest first. restore_snapshot first refuses a snapshot whose tables or logs folder are links or
 * other entries, then writes every table and log back through one file_batch and
 * log_folder::file_for, reporting the log entries it skipped.
 */
#include "store/snapshots.hpp"

#include "store/conflict_copies.hpp"
#include "store/file_batch.hpp"
#include "store/file_io.hpp"
#include "store/folder_walk.hpp"
#include "store/followed_folder.hpp"
#include "store/log_store.hpp"
#include "store/table_store.hpp"
#include "store/temporary_files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace quillora {

namespace fs = std::filesystem;

namespace {

// Each '0' stands for any digit, and every other character must match exactly.
constexpr std::string_view time_form = "0000-00-00T00-00-00";
// This allows at most six digits, as in -999999, so a suffix is at most seven characters with its
// dash.
constexpr std::size_t longest_number = 6; // of the -2, -3, ... after the time

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The number after the time: 1 for the first snapshot of a second, else its -N.
unsigned long number_of(std::string_view name) {
    // Expects a name that passed is_snapshot_name. The parse starts after the dash, so a name
    // ending in -12 gives 12.
    return name.size() == time_form.size()
               ? 1
               : std::stoul(std::string(name.substr(time_form.size() + 1)));
}

std::string time_name(std::time_t now) {
    // localtime_r fills the caller's struct rather than shared storage. The format gives the shape
    // of time_form, with dashes where a clock would show colons.
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H-%M-%S", &local);
    return text;
}

void create_folder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        throw std::runtime_error("cannot create folder " + folder.string() + ": " + ec.message());
    }
}

// A snapshot while it is being written: a folder of a temporary name in backups/, removed
// with what it holds unless it was given its name.
class unfinished_snapshot {
public:
    unfinished_snapshot(const fs::path& backups, const std::string& name) : backups_(backups) {
        std::string folder = (backups / temporary_name_template(name)).string();
        // mkdtemp creates the folder and rewrites the template in place, so `folder` holds the
        // created name afterwards.
        if (::mkdtemp(folder.data()) == nullptr) {
            throw std::runtime_error("cannot create a snapshot folder in " + backups.string() +
                                     ": " + std::strerror(errno));
        }
        folder_ = folder;
    }
    unfinished_snapshot(const unfinished_snapshot&) = delete;
    unfinished_snapshot& operator=(const unfinished_snapshot&) = delete;
    ~unfinished_snapshot() {
        // If give_name was not reached, for example because a copy threw, the folder and
        // everything in it are removed. Errors are ignored, since a destructor must not throw.
        if (!named_) {
            std::error_code ignored;
            fs::remove_all(folder_, ignored);
        }
    }

    const fs::path& folder() const { return folder_; }

    // Renames the folder to `name`, or `name`-2, -3, ... when a snapshot of that second is
    // there already; returns the name given.
    std::string give_name(const std::string& name) {
        for (unsigned number = 1;; ++number) {
            // The first try has no suffix, matching number_of, which counts a bare name as 1.
            const std::string candidate = number == 1 ? name : name + "-" + std::to_string(number);
            const fs::path destination = backups_ / candidate;
            std::error_code ec;
            // symlink_status is used, so a dangling link at a candidate name also counts as taken.
            if (fs::exists(fs::symlink_status(destination, ec))) {
                continue;
            }
            if (::rename(folder_.c_str(), destination.c_str()) != 0) {
                throw std::runtime_error("cannot name the snapshot " + destination.string() + ": " +
                                         std::strerror(errno));
            }
            named_ = true;
            sync_folder(backups_);
            return candidate;
        }
    }

private:
    fs::path backups_;
    fs::path folder_;
    bool named_ = false;
};

} // namespace

fs::path backups_folder(const fs::path& data_dir) {
    return data_dir / "backups";
}

bool is_snapshot_name(std::string_view name) {
    // Examples: a bare time passes, and "-2" passes. "-1", "-0", "-01" and "-1234567" (more than
    // six digits) are refused, as is anything in which a digit of the time is not a digit.
    if (name.size() < time_form.size()) {
        return false;
    }
    for (std::size_t i = 0; i < time_form.size(); ++i) {
        if (time_form[i] == '0' ? !is_digit(name[i]) : name[i] != time_form[i]) {
            return false;
        }
    }
    if (name.size() == time_form.size()) {
        return true;
    }
    const std::string_view number = name.substr(time_form.size());
    return number.size() >= 2 && number.size() <= longest_number + 1 && number[0] == '-' &&
           number[1] != '0' && std::all_of(number.begin() + 1, number.end(), is_digit) &&
           number != "-1";
}

std::string take_snapshot(const fs::path& data_dir) {
    const fs::path backups = backups_folder(data_dir);
    create_folder(backups);
    // Several snapshots within one second get the same time and differ only by the suffix that
    // give_name adds.
    const std::string name = time_name(std::time(nullptr));
    unfinished_snapshot snapshot(backups, name);
    file_batch batch(batch_target::unwatched);
    for (const table_kind* kind : entry_tables) {
        // A table missing from the data directory is left out of the snapshot. On restore, that
        // table is then written as an empty table.
        if (const auto table = existing_file(data_dir / kind->file_name)) {
            batch.add_copy(snapshot.folder() / kind->file_name, *table);
        }
    }
    // logs/ leading back into the data folder would bring the settings and every snapshot.
    if (const auto real_logs = followed_folder(data_dir, "logs")) {
        const fs::path logs = data_dir / "logs";
        walk_folder(logs, [&](const fs::directory_entry& entry) {
            // A conflict copy is no part of the journal until merged; restored, it would ask
            // for the merge again.
            if (is_conflict_copy_name(entry.path().filename().string())) {
                return;
            }
            if (const auto file = file_inside(entry, *real_logs)) {
                const fs::path copy =
                    snapshot.folder() / "logs" / entry.path().lexically_relative(logs);
                // The snapshot's copy of each log folder is created as its files are met.
                create_folder(copy.parent_path());
                batch.add_copy(copy, *file);
            }
        });
    }
    // Commit comes before naming, so the snapshot name appears only once every copy is in. If
    // commit throws, the destructor removes the temporary folder.
    batch.commit();
    return snapshot.give_name(name);
}

std::vector<snapshot_summary> list_snapshots(const fs::path& data_dir,
                                             std::vector<std::string>& left_out) {
    std::vector<snapshot_summary> snapshots;
    const fs::path backups = backups_folder(data_dir);
    std::error_code ec;
    // A missing backups folder gives an empty list, not an error.
    if (!fs::is_directory(backups, ec)) {
        return snapshots;
    }
    for (fs::directory_iterator entry(backups, ec), end; !ec && entry != end; entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        std::error_code ignored;
        // symlink_status keeps a link to a folder from being listed as a snapshot. Entries with
        // other names are skipped without a word.
        if (!is_snapshot_name(name) ||
            entry->symlink_status(ignored).type() != fs::file_type::directory) {
            continue;
        }
        try {
            // A snapshot whose inventory fails is reported in left_out, and the others are still
            // listed.
            snapshots.push_back({name, take_inventory(entry->path())});
        } catch (const std::runtime_error& error) {
            left_out.push_back("snapshot " + name + ": " + error.what());
        }
    }
    if (ec) {
        throw std::runtime_error("cannot list " + backups.string() + ": " + ec.message());
    }
    // Newest first: by the time, then by the number a later one of the same second has.
    std::sort(snapshots.begin(), snapshots.end(),
              [](const snapshot_summary& a, const snapshot_summary& b) {
                  // The time fields have fixed width and zero padding, so comparing the text
                  // orders them by time. Within one second, a higher number comes first: -3, then
                  // -2, then the bare name.
                  const std::string_view a_time =
                      std::string_view(a.name).substr(0, time_form.size());
                  const std::string_view b_time =
                      std::string_view(b.name).substr(0, time_form.size());
                  return a_time != b_time ? a_time > b_time : number_of(a.name) > number_of(b.name);
              });
    return snapshots;
}

std::optional<std::string> foreign_part_of(const fs::path& snapshot) {
    const std::string name = snapshot.filename().string();
    for (const table_kind* kind : entry_tables) {
        std::error_code ec;
        // symlink_status does not follow links, so a table that is a link counts as not regular. A
        // missing table or logs folder passes.
        const fs::file_status table = fs::symlink_status(snapshot / kind->file_name, ec);
        if (fs::exists(table) && !fs::is_regular_file(table)) {
            return "snapshot " + name + " is not restored: its " + std::string(kind->file_name) +
                   " is not a file of its own (a link or other entry)";
        }
    }
    std::error_code ec;
    const fs::file_status logs = fs::symlink_status(snapshot / "logs", ec);
    if (fs::exists(logs) && !fs::is_directory(logs)) {
        return "snapshot " + name +
               " is not restored: its logs is not a folder of its own (a link or other entry)";
    }
    return std::nullopt;
}

std::vector<std::string> restore_snapshot(const fs::path& data_dir, const fs::path& snapshot,
                                          const std::string& before) {
    if (const auto reason = foreign_part_of(snapshot)) {
        throw std::runtime_error(*reason);
    }
    file_batch batch;
    // `before` is used only in this message.
    batch.land_whole(data_dir, "The restore of snapshot " + snapshot.filename().string() +
                                   " (the journal before it is in snapshot " + before + ")");
    for (const table_kind* kind : entry_tables) {
        const fs::path table = snapshot / kind->file_name;
        std::error_code ec;
        // A table absent from the snapshot is written as empty text rather than left as it is in
        // the data directory.
        batch.add(data_dir / kind->file_name, fs::exists(fs::symlink_status(table, ec))
                                                  ? read_whole_file(table, table_size_limit, false)
                                                  : empty_table_text(*kind));
    }
    const fs::path kept_logs = snapshot / "logs";
    log_folder logs(data_dir);
    std::vector<std::string> skipped;
    walk_folder(kept_logs, [&](const fs::directory_entry& entry) {
        // Built relative to the data directory, the form that file_for expects.
        const std::string path =
            "logs/" + entry.path().lexically_relative(kept_logs).generic_string();
        std::error_code ignored;
        // Links and special entries are reported and not restored. Folders pass quietly, because
        // create_folders_for makes the ones each file needs.
        if (entry.is_symlink(ignored) ||
            (!entry.is_regular_file(ignored) && !entry.is_directory(ignored))) {
            skipped.push_back(path + " is a link or other entry, not a file of the snapshot's own");
            return;
        }
        if (entry.is_directory(ignored)) {
            return;
        }
        // Name and containment checks still apply. A refused path throws out of the walk, so
        // batch.commit never runs.
        const fs::path target = logs.file_for(path);
        create_folders_for(target);
        batch.add(target, read_whole_file(entry.path(), log_size_limit, false));
    });
    batch.commit();
    return skipped;
}

} // namespace quillora
