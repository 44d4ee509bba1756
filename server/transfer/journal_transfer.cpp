#include "transfer/journal_transfer.hpp"

#include "settings/settings_routes.hpp"
#include "transfer/refusal.hpp"

#include <exception>

namespace quillora {

namespace fs = std::filesystem;

namespace {

std::string transfer_name(const transfer_record& record) {
    return record.move ? "move" : "copy";
}

// A copy taken back at once, the record last: a kill before it ends is mended at the next
// start the same way.
void take_back(const transfer_record& record) {
    take_back_copy(record.to, record.listing, record.to_make);
    remove_transfer_record();
}

void take_back_after_failure(transfer_record record) {
    try {
        if (record.stage == transfer_stage::copied) {
            record.stage = transfer_stage::copying;
            save_transfer_record(record);
        }
        take_back(record);
    } catch (const std::exception&) {
        // The record stays: the next start settles the transfer.
    }
}

// The copy is whole and the bootstrap file names it: the new folder gets its settings and a
// move takes the old folder away; the record goes last.
folder_removal finish(const transfer_record& record) {
    server_state at_new_folder;
    at_new_folder.use_data_dir(record.to);
    prepare_data_folder(at_new_folder, record.user_name);
    const folder_removal removal =
        record.move ? take_away_folder(record.from, record.listing) : folder_removal::kept;
    remove_transfer_record();
    return removal;
}

bool same_folder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::weakly_canonical(fs::absolute(a), ec) == fs::weakly_canonical(fs::absolute(b), ec);
}

std::string what_became_of_old_folder(const transfer_record& record, folder_removal removal) {
    if (!record.move) {
        return record.from.string() + " holds the journal too.";
    }
    switch (removal) {
    case folder_removal::removed:
        return record.from.string() + " was removed.";
    case folder_removal::partly_kept:
        return "what was not moved stays in " + record.from.string() + ".";
    case folder_removal::kept:
        break;
    }
    return record.from.string() + " was kept as it is.";
}

std::string settle(server_state& state, transfer_record& record) {
    const std::string interrupted = "The " + transfer_name(record) + " of the journal to " +
                                    record.to.string() + " was interrupted";
    if (record.stage == transfer_stage::copying) {
        take_back(record);
        return interrupted + " and has been undone: the journal stays in " + record.from.string() +
               ".";
    }
    try {
        remember_data_path(record.data_path);
    } catch (const std::exception& error) {
        take_back_after_failure(record);
        return interrupted + " and has been undone (" + error.what() + "): the journal stays in " +
               record.from.string() + ".";
    }
    if (same_folder(state.data_dir, record.from)) {
        state.use_data_dir(record.to);
    }
    const folder_removal removal = finish(record);
    return interrupted + " after every file was copied and has been finished: the journal is in " +
           record.to.string() + "; " + what_became_of_old_folder(record, removal);
}

} // namespace

std::size_t transfer_journal(server_state& state, transfer_record record) {
    const transfer_lock lock;
    if (!lock.held()) {
        throw request_refused(refusal_kind::conflict,
                              "another copy or move of the journal is under way");
    }
    record.stage = transfer_stage::copying;
    record.to_make = folders_to_make(record.to, record.listing);
    save_transfer_record(record);
    copied_folder copy;
    try {
        copy = copy_folder(record.from, record.to, record.listing);
    } catch (const std::exception&) {
        take_back_after_failure(record);
        throw;
    }
    // Until the next start is told of the new folder, the old one stays the journal.
    try {
        record.stage = transfer_stage::copied;
        save_transfer_record(record);
        remember_data_path(record.data_path);
    } catch (const std::exception&) {
        take_back_after_failure(record);
        throw;
    }
    state.use_data_dir(record.to);
    finish(record);
    return copy.written.size();
}

std::string settle_unfinished_transfer(server_state& state) {
    try {
        if (!transfer_record_left()) {
            return {};
        }
        // Another server, started on the same support folder, is doing it now.
        const transfer_lock lock;
        if (!lock.held()) {
            return {};
        }
        std::optional<transfer_record> record = load_transfer_record();
        return record ? settle(state, *record) : std::string();
    } catch (const std::exception& error) {
        return "An interrupted copy or move of the journal could not be settled: " +
               std::string(error.what());
    }
}

} // namespace quillora
