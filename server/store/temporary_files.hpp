// The server's own temporary files. A replacement writes its bytes first to
// `.<target name>.quillora-tmp-XXXXXX` beside the target: hidden, and ending in neither
// `.md` nor `.csv`, so that no reader (the page, the log listing, a person, a sync tool)
// takes it for data. A server killed while writing leaves one behind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillora {

// The name template for mkstemp, its random part the six trailing Xs. A target name near
// the system's limit of 255 bytes is shortened, at a character boundary, to fit.
std::string temporary_name_template(std::string_view target_name);

// Whether `file_name` is a name the template gives once mkstemp has filled it in.
bool is_temporary_name(std::string_view file_name);

// Removes the regular files directly in `folder` that bear a temporary name: leftovers of
// writes that never finished. What can't be removed, or a folder that can't be listed, is
// left as it is.
void remove_temporary_files(const std::filesystem::path& folder);

// The same in `folder` and every folder below it within data_folder_bounds (links are not
// followed). A folder that bears a temporary name is a copy that never finished, e.g. a
// snapshot, and goes with all it holds.
void remove_temporary_files_below(const std::filesystem::path& folder);

} // namespace quillora
