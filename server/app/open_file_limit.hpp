// The number of descriptors the server may hold open.
#pragma once

namespace quillora {

// Raises the soft open-file limit to the hard one. Desktop sessions often start programs
// with a soft limit of 1024, and each connection holds a descriptor; the hard limit is the
// one the system means to enforce. Leaves the limit as it is when it can't be raised.
void raise_open_file_limit();

} // namespace quillora
