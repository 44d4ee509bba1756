// The parts of the journal a change touches, as the page reloads them, and the event that
// tells the page.
#pragma once

#include <string>

namespace quillora {

// A set of parts, one bit each.
using change_parts = unsigned;
inline constexpr change_parts books_part = 1;      // books.csv
inline constexpr change_parts movies_part = 2;     // movies.csv
inline constexpr change_parts logs_part = 4;       // a log below logs/
inline constexpr change_parts settings_part = 8;   // .env
inline constexpr change_parts conflicts_part = 16; // a sync tool's conflict copy came or went
inline constexpr change_parts every_part =
    books_part | movies_part | logs_part | settings_part | conflicts_part;

// The Server-Sent Event naming `parts` in their fixed order:
// `event: change\ndata: {"parts": ["books", "logs"]}\n\n`.
std::string change_event_text(change_parts parts);

} // namespace quillora
