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

// Removes the listed files and links from `folder`, then each listed folder left empty and
// `folder` itself when empty (unless it is a link). What can't be removed stays where it is.
void remove_listed(const std::filesystem::path& folder, const folder_listing& listing);

} // namespace quillora
