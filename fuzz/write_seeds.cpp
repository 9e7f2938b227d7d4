// Writes the property-list fuzzer's seeds: stored lists of the main window's own design, one file
// each, behind the byte that picks the class they are applied to. Run it again after the design
// changes:  build-fuzz/fuzz/write_seeds fuzz/corpus/property_list
#include "FuzzedClasses.h"

#include "window/DesignProperties.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Seed {
    const char* file;
    RecordOf record;
    std::string list;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_seeds <corpus directory>\n");
        return 2;
    }
    const Seed seeds[] = {
        {"Window1", &platform::Window::Record, design::Window1()},
        {"PopupMenu1_0", &platform::PopupMenu::Record, design::PopupMenu1(0)},
        {"Label3_28", &platform::Label::Record, design::Label3(28)},
        {"Label1", &platform::Label::Record, design::Label1()},
        {"TextField1", &platform::TextField::Record, design::TextField1()},
        {"PushButton1", &platform::PushButton::Record, design::PushButton1()},
        {"Listbox1", &platform::Listbox::Record, design::Listbox1()},
        {"UDPSocket1", &platform::UDPSocket::Record, design::UDPSocket1()},
    };
    for (const Seed& seed : seeds) {
        const auto pick = std::find(FuzzedClasses.begin(), FuzzedClasses.end(), seed.record) - FuzzedClasses.begin();
        std::ofstream out(std::filesystem::path(argv[1]) / seed.file, std::ios::binary);
        out.put(static_cast<char>(pick));
        out << seed.list;
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", seed.file);
            return 1;
        }
    }
    return 0;
}
