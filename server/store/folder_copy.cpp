/*
 * Copies a listed folder tree and removes the original in steps that can be undone or resumed.
 * list_folder records the folders, files and links once. That same listing then drives copy_folder
 * with its byte-by-byte check, undoing through remove_copy or take_back_copy, and removal of the
 * original through take_away_folder and remove_listed. Removal goes only by the listing, so
 * entries not in it are left where they are.
 */
#include "store/folder_copy.hpp"

#include "store/file_batch.hpp"
#include "store/folder_walk.hpp"
#include "store/readable_file.hpp"
#include "store/temporary_files.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace quillora {

namespace fs = std::filesystem;

namespace {

std::runtime_error failure(const std::string& what, const fs::path& path,
                           const std::error_code& ec) {
    return std::runtime_error(what + " " + path.string() + ": " + ec.message());
}

// symlink_status makes a dangling link count as present; an error gives a status that counts as
// absent.
bool exists_as_entry(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// `folder` and its missing parents, parents first.
std::vector<fs::path> missing_folders(const fs::path& folder) {
    std::vector<fs::path> missing;
    // Climbs until an entry exists or the path runs out, inserting at the front so parents come
    // first; e.g. a/b/c with only a present gives a/b, then a/b/c.
    for (fs::path at = folder; !at.empty() && !exists_as_entry(at); at = at.parent_path()) {
        missing.insert(missing.begin(), at);
    }
    return missing;
}

// Makes `folder` and its missing parents, each with `permissions`, recording each made.
void make_folders(const fs::path& folder, fs::perms permissions, std::vector<fs::path>& made) {
    for (const fs::path& at : missing_folders(folder)) {
        std::error_code ec;
        // Only a folder this call created is recorded and given the permissions, so undoing
        // removes just the folders made here.
        if (fs::create_directory(at, ec)) {
            made.push_back(at);
            fs::permissions(at, permissions, ec);
        }
        // ec may come from create_directory or from permissions; either one throws, and a created
        // folder is already recorded for removal.
        if (ec) {
            throw failure("cannot create folder", at, ec);
        }
    }
}

fs::perms permissions_of(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    // When the source's status can't be read, owner_all still gives its owner a usable folder.
    return ec ? fs::perms::owner_all : status.permissions();
}

// Reads the original in blocks of up to 64 KiB and takes the same count from the copy; a copy that
// ends early or goes on past the original's end differs.
bool same_bytes(const fs::path& original, const fs::path& copy) {
    readable_file a(original, false);
    readable_file b(copy, false);
    std::array<char, 64 * 1024> a_bytes;
    std::array<char, 64 * 1024> b_bytes;
    for (;;) {
        const std::size_t got = a.read_some(a_bytes.data(), a_bytes.size());
        std::size_t matched = 0;
        // read_some may return fewer bytes than asked, so the copy is read until it fills the
        // original's block length.
        while (matched < got) {
            const std::size_t more = b.read_some(b_bytes.data() + matched, got - matched);
            if (more == 0) {
                return false;
            }
            matched += more;
        }
        if (got == 0) {
            // The original has ended, so the copy must yield no further byte.
            return b.read_some(b_bytes.data(), 1) == 0;
        }
        if (!std::equal(a_bytes.begin(), a_bytes.begin() + got, b_bytes.begin())) {
            return false;
        }
    }
}

void verify_copy(const fs::path& from, const fs::path& to, const folder_listing& listing) {
    for (const fs::path& file : listing.files) {
        if (!same_bytes(from / file, to / file)) {
            throw std::runtime_error("the copy " + (to / file).string() + " differs from " +
                                     (from / file).string());
        }
    }
    for (const fs::path& link : listing.links) {
        std::error_code copy_ec;
        std::error_code original_ec;
        // A link matches only when both targets read without error and compare equal as paths.
        if (fs::read_symlink(to / link, copy_ec) != fs::read_symlink(from / link, original_ec) ||
            copy_ec || original_ec) {
            throw std::runtime_error("the copy " + (to / link).string() + " differs from " +
                                     (from / link).string());
        }
    }
}

void copy_links(const fs::path& from, const fs::path& to, const std::vector<fs::path>& links,
                std::vector<fs::path>& written) {
    // Each link is made with its raw target, not resolved, and recorded so a later failure removes
    // it.
    for (const fs::path& link : links) {
        std::error_code ec;
        const fs::path leads_to = fs::read_symlink(from / link, ec);
        if (ec) {
            throw failure("cannot read the link", from / link, ec);
        }
        fs::create_symlink(leads_to, to / link, ec);
        if (ec) {
            throw failure("cannot create the link", to / link, ec);
        }
        written.push_back(to / link);
    }
}

void remove_all_of(const std::vector<fs::path>& entries, const std::vector<fs::path>& folders) {
    // Errors are ignored so that one entry that can't be removed does not stop the rest.
    std::error_code ignored;
    for (const fs::path& entry : entries) {
        fs::remove(entry, ignored);
    }
    // Deepest first; a folder that still holds anything stays.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        fs::remove(*folder, ignored);
    }
}

// Where a moved folder waits while it is emptied: beside it, hidden.
fs::path set_aside_name(const fs::path& folder) {
    // e.g. /data/journal becomes /data/.journal.quillora-moved.
    std::string name = folder.filename().string();
    name.insert(name.begin(), '.');
    name.append(".quillora-moved");
    return folder.parent_path() / name;
}

} // namespace

folder_listing list_folder(const fs::path& folder) {
    folder_listing listing;
    // Walks within the data folder's bounds with refuse, so a tree beyond them throws rather than
    // being listed in part.
    walk_folder(
        folder,
        [&](const fs::directory_entry& entry) {
            // Relative names let the same listing be applied under another root.
            const fs::path name = entry.path().lexically_relative(folder);
            std::error_code ec;
            // symlink_status lists a link as a link, not as what it leads to; FIFOs, sockets and
            // other types are dropped.
            switch (entry.symlink_status(ec).type()) {
            case fs::file_type::directory:
                listing.folders.push_back(name);
                break;
            case fs::file_type::regular:
                listing.files.push_back(name);
                break;
            case fs::file_type::symlink:
                listing.links.push_back(name);
                break;
            default:
                break;
            }
        },
        data_folder_bounds, beyond_bounds::refuse);
    return listing;
}

std::optional<fs::path> first_taken_name(const fs::path& folder, const folder_listing& listing) {
    // Files and links are checked, but folders are not, since copy_folder reuses an existing
    // folder.
    for (const auto* names : {&listing.files, &listing.links}) {
        for (const fs::path& name : *names) {
            if (exists_as_entry(folder / name)) {
                return folder / name;
            }
        }
    }
    return std::nullopt;
}

copied_folder copy_folder(const fs::path& from, const fs::path& to, const folder_listing& listing) {
    copied_folder copy;
    file_batch batch;
    try {
        // to first, then each listed folder, parents before children, each with the permissions of
        // its source folder.
        make_folders(to, permissions_of(from), copy.created_folders);
        for (const fs::path& folder : listing.folders) {
            make_folders(to / folder, permissions_of(from / folder), copy.created_folders);
        }
        for (const fs::path& file : listing.files) {
            // Files are only queued here; commit writes and places them after the links are made.
            batch.add_copy(to / file, from / file);
        }
        copy_links(from, to, listing.links, copy.written);
        batch.commit();
        // Verification reads the final names, so it has to come after commit.
        verify_copy(from, to, listing);
        // The files' folders are flushed with them; these hold the folders and links too.
        sync_folder(to.parent_path());
        sync_folder(to);
        for (const fs::path& folder : listing.folders) {
            sync_folder(to / folder);
        }
    } catch (const std::exception&) {
        // Files the batch had already placed join written before discard, so remove_copy deletes
        // them along with the links and the folders it made.
        copy.written.insert(copy.written.end(), batch.placed().begin(), batch.placed().end());
        batch.discard();
        remove_copy(copy);
        throw;
    }
    // Placed files are recorded on success too, so remove_copy can undo the whole copy later.
    copy.written.insert(copy.written.end(), batch.placed().begin(), batch.placed().end());
    return copy;
}

void remove_copy(const copied_folder& copy) {
    remove_all_of(copy.written, copy.created_folders);
}

std::vector<fs::path> folders_to_make(const fs::path& to, const folder_listing& listing) {
    // When to itself is missing, every listed folder will be new; otherwise only the ones not
    // already there.
    std::vector<fs::path> made = missing_folders(to);
    const bool to_is_new = !made.empty();
    for (const fs::path& folder : listing.folders) {
        if (to_is_new || !exists_as_entry(to / folder)) {
            made.push_back(to / folder);
        }
    }
    return made;
}

void take_back_copy(const fs::path& to, const folder_listing& listing,
                    const std::vector<fs::path>& made) {
    std::vector<fs::path> entries;
    for (const auto* names : {&listing.files, &listing.links}) {
        for (const fs::path& name : *names) {
            entries.push_back(to / name);
        }
    }
    // Temporary files from an interrupted batch are cleared first, or the folders holding them
    // would not be empty enough to remove.
    remove_temporary_files(to);
    for (const fs::path& folder : listing.folders) {
        remove_temporary_files(to / folder);
    }
    remove_all_of(entries, made);
}

folder_removal take_away_folder(const fs::path& folder, const folder_listing& listing) {
    const fs::path aside = set_aside_name(folder);
    std::error_code ec;
    // An existing aside name means an earlier run already renamed the folder, so this run resumes
    // at removal.
    if (!exists_as_entry(aside)) {
        // Neither name exists: there is nothing left to remove.
        if (!exists_as_entry(folder)) {
            return folder_removal::removed;
        }
        // A link is left untouched.
        if (fs::is_symlink(folder, ec)) {
            return folder_removal::kept;
        }
        fs::rename(folder, aside, ec);
        if (ec) {
            return folder_removal::kept;
        }
        // The rename is flushed in the parent folder before anything is deleted.
        sync_folder(folder.parent_path());
    }
    remove_listed(aside, listing);
    if (!exists_as_entry(aside)) {
        return folder_removal::removed;
    }
    // Anything left, such as a file written after the listing, goes back under the folder's own
    // name.
    fs::rename(aside, folder, ec);
    return folder_removal::partly_kept;
}

void remove_listed(const fs::path& folder, const folder_listing& listing) {
    std::vector<fs::path> entries;
    for (const auto* names : {&listing.files, &listing.links}) {
        for (const fs::path& name : *names) {
            entries.push_back(folder / name);
        }
    }
    // A folder reached through a link stays, and so does the link.
    std::error_code ec;
    std::vector<fs::path> folders;
    // folder is pushed first, so the reverse order in remove_all_of removes it last, after every
    // listed folder below it.
    if (!fs::is_symlink(folder, ec)) {
        folders.push_back(folder);
    }
    for (const fs::path& name : listing.folders) {
        folders.push_back(folder / name);
    }
    remove_all_of(entries, folders);
}

} // namespace quillora
