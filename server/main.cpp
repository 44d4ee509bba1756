// quillora-server: the local data server of the Quillora journal.
#include "app/startup.hpp"

int main(int argc, char* argv[]) {
    return quillora::run_server(argc, argv);
}
