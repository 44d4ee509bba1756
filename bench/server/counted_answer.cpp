#include "counted_answer.hpp"

#include <string>

namespace bench {

counted_answer exchange_counted(unsigned short port, std::string_view request) {
    counted_answer answer;
    std::string head;
    bool head_complete = false;
    quillora::testing::exchange(port, request, [&](std::string_view piece) {
        if (head_complete) {
            answer.body_bytes += piece.size();
            return;
        }
        head.append(piece);
        const std::size_t end = head.find("\r\n\r\n");
        if (end == std::string::npos) {
            return;
        }
        head_complete = true;
        answer.body_bytes = head.size() - end - 4;
        head.resize(end);
    });
    if (head_complete) {
        answer.head = quillora::testing::parse_reply(std::move(head));
    }
    return answer;
}

} // namespace bench
