// The settings file reader on any bytes: the settings written back read the same, so saving
// the file never changes a setting it does not touch.
#include "fuzz_check.hpp"
#include "store/env_file.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillora;
    const env_table table = parse_env(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string written = render_env(table);
    fuzz::require(parse_env(written).entries() == table.entries(),
                  "settings written back read differently");
    return 0;
}
