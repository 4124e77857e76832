// kvx-embed: build-time generator of the sources that carry the page and the window icon.
//   kvx-embed resources DIST_DIR OUTPUT.cpp
//   kvx-embed window-icon ICON.ico OUTPUT.cpp

#include "embed_resources.hpp"
#include "embed_window_icon.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kvx-embed resources|window-icon INPUT OUTPUT.cpp\n");
        return 2;
    }
    const std::string command = argv[1];
    std::ostringstream source;
    std::string error;
    if (command == "resources")
        error = kvx::generator::writeResourceTableSource(argv[2], source);
    else if (command == "window-icon")
        error = kvx::generator::writeWindowIconSource(argv[2], source);
    else
        error = "unknown command " + command;
    if (!error.empty()) {
        std::fprintf(stderr, "kvx-embed: %s\n", error.c_str());
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << source.str();
    out.close();
    if (!out) {
        std::fprintf(stderr, "kvx-embed: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
