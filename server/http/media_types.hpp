// Media types of the files the page folder serves, chosen by file-name extension.
#pragma once

#include <string_view>

namespace quillora {

// The media type for `file_name`, or "application/octet-stream" for an unknown extension.
std::string_view media_type_for(std::string_view file_name);

} // namespace quillora
