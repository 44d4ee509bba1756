// The desktop shell's entry; everything else lives in quillora_shell_core.
#include "app/run.hpp"

int main(int argc, char** argv) {
    return quillora::shell::run(argc, argv);
}
