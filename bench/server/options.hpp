// What the command line of server_bench asks for.
#pragma once

#include "measure.hpp"
#include "server_process.hpp"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace bench {

struct options {
    std::filesystem::path server = quillora::testing::server_binary();
    std::optional<std::filesystem::path> out;
    seconds duration{2.0};
    seconds warm_up{0.5};
    unsigned clients = 4;
    std::set<std::string> only; // scenario keys; empty for all
    std::vector<std::string> wrapper;
    std::string commit;
    bool keep = false;
};

} // namespace bench
