// make-demo-install [--full] [--altered] <folder>
//
// Writes a folder shaped like a Wine prefix with the game installed, holding sprite files
// drawn by the demo set: a few hundred pictures, or with --full as many entries and bytes
// as the game's own files. Point WINEPREFIX at the folder and the viewer finds it. With
// --altered, another release of that set (demoset::AlteredCopy), to compare the first with.
#include "DemoPrefix.h"
#include "DemoSet.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

int Usage(std::FILE* out, int status)
{
    std::fputs("usage: make-demo-install [--full] [--altered] <folder>\n"
               "  Writes a demo installation of the game's sprite files into <folder>, shaped\n"
               "  like a Wine prefix; --full writes a set as large as the game's own;\n"
               "  --altered another release of the set, to compare with the first.\n",
        out);
    return status;
}

long long Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

} // namespace

int main(int argc, char** argv)
{
    bool full = false;
    bool altered = false;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--full") == 0)
            full = true;
        else if (std::strcmp(arg, "--altered") == 0)
            altered = true;
        else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)
            return Usage(stdout, 0);
        else if (arg[0] == '-' || !folder.empty())
            return Usage(stderr, 2);
        else
            folder = arg;
    }
    if (folder.empty())
        return Usage(stderr, 2);

    try {
        const auto start = std::chrono::steady_clock::now();
        spritewriter::SpriteFileWriter set
            = full ? demoset::BuildFullSet() : demoset::BuildDemoSet();
        if (altered)
            set = demoset::AlteredCopy(set);
        const auto drawn = std::chrono::steady_clock::now();
        std::string error;
        if (!demoset::WriteWinePrefix(folder, set, error)) {
            std::fprintf(stderr, "make-demo-install: %s\n", error.c_str());
            return 1;
        }
        const auto written = std::chrono::steady_clock::now();
        std::printf("make-demo-install: %zu entries (index %zu bytes, graphics %zu bytes) in %s, "
                    "%lld ms (%lld drawing, %lld writing)\n",
            set.EntryCount(), set.Index().size(), set.Graphics().size(), folder.c_str(),
            Milliseconds(written - start), Milliseconds(drawn - start),
            Milliseconds(written - drawn));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-demo-install: %s\n", e.what());
        return 1;
    }
    return 0;
}
