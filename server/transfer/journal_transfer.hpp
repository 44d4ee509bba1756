// The journal copied or moved to another folder so that a kill at any instant is mended at the
// next start: a record names the transfer from before its first file until its end.
#pragma once

#include "paths/server_state.hpp"
#include "transfer/transfer_record.hpp"

#include <cstddef>
#include <string>

namespace quillora {

// Copies the record's listing from `from` into `to` (checked byte for byte), remembers `to` in
// the bootstrap file, switches the server there and prepares it; a move then takes `from`
// away whole. Returns how many files and links were copied. Until the bootstrap file is
// written, a failure takes the copy back and throws std::runtime_error naming what failed;
// refused (409) while another server does a transfer.
std::size_t transfer_journal(server_state& state, transfer_record record);

// At start: a transfer a kill interrupted is finished when its copy was whole, else taken
// back, and the server is moved along when it was started on the folder left. Returns what
// the user is told, empty when no transfer was left or another server is doing it.
std::string settle_unfinished_transfer(server_state& state);

} // namespace quillora
