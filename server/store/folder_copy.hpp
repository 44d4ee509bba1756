// The data folder copied whole into another folder, checked, and the original taken away:
// the journal's move to a folder of the user's choice.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace quillora {

// What a folder holds, each path relative to it.
struct folder_listing {
    std::vector<std::filesystem::path> folders; // each before what it holds
    std::vector<std::filesystem::path> files;   // regular files
    std::vector<std::filesystem::path> links;   // symbolic links, copied as links
};

// Everything below `folder`, links not followed; the server's temporary files and what holds
// no data (FIFOs, sockets, devices) are left out. Throws std::runtime_error naming the folder
// that can't be listed.
folder_listing list_folder(const std::filesystem::path& folder);

// The first listed file or link whose name is taken in `folder` already, if any.
std::optional<std::filesystem::path> first_taken_name(const std::filesystem::path& folder,
                                                      const folder_listing& listing);

// What a copy wrote, to be taken back.
struct copied_folder {
    std::vector<std::filesystem::path> written;         // files and links
    std::vector<std::filesystem::path> created_folders; // parents first
};

// Copies the listed entries of `from` into `to`: the folders made (`to` too, with missing
// parents), every file written under a temporary name and renamed once all are flushed
// (file_batch), every link made anew with the same target; then every copy is compared with
// its original byte for byte (a link by its target). A file already at a listed name is
// never replaced. On any failure, removes all it wrote and the folders it made, so `to` is as
// it was, and throws std::runtime_error naming the file that failed.
copied_folder copy_folder(const std::filesystem::path& from, const std::filesystem::path& to,
                          const folder_listing& listing);

// Removes what a copy wrote: its files and links, then the folders it made.
void remove_copy(const copied_folder& copy);

// The folders copy_folder would make for `listing` in `to` (`to` and its parents among
// them), parents first.
std::vector<std::filesystem::path> folders_to_make(const std::filesystem::path& to,
                                                   const folder_listing& listing);

// Takes back a copy of `listing` into `to` that may have stopped at any point: the listed
// files and links in `to` (none was there before the copy), the temporary files beside them,
// then the folders of `made` left empty. What can't be removed stays where it is.
void take_back_copy(const std::filesystem::path& to, const folder_listing& listing,
                    const std::vector<std::filesystem::path>& made);

enum class folder_removal {
    removed,     // the folder is gone
    partly_kept, // what was not listed stays in it, the rest is gone
    kept,        // untouched: a link, or a folder that can't be renamed
};

// Takes `folder` away once its files are copied, so that it is never seen half removed: it is
// renamed aside whole (beside itself, a hidden name), the listed entries are removed from
// there, then the folders left empty; anything not listed (a file that came meanwhile) goes
// back under the folder's name. Run again after a kill, it goes on from where it stopped.
folder_removal take_away_folder(const std::filesystem::path& folder, const folder_listing& listing);

// Removes the listed files and links from `folder`, then each listed folder left empty and
// `folder` itself when empty (unless it is a link). What can't be removed stays where it is.
void remove_listed(const std::filesystem::path& folder, const folder_listing& listing);

} // namespace quillora
