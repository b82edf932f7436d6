// Runs a fuzz target without the fuzzer: every file named on the command line, and every file in
// the folders named there (recursively, in name order, hidden files left out), goes once through
// LLVMFuzzerTestOneInput. The build replays each target's seeds and reproducers this way as a test.
// Fails when no input was found, so that a moved corpus can't pass as an empty one.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

bool IsHidden(const fs::path& path)
{
    return path.filename().string().starts_with('.');
}

void CollectInputs(const fs::path& path, std::vector<fs::path>& inputs)
{
    if (fs::is_directory(path)) {
        std::vector<fs::path> found;
        for (auto it = fs::recursive_directory_iterator(path); it != fs::recursive_directory_iterator(); ++it) {
            if (IsHidden(it->path())) {
                if (it->is_directory())
                    it.disable_recursion_pending();
            } else if (it->is_regular_file()) {
                found.push_back(it->path());
            }
        }
        std::ranges::sort(found);
        inputs.insert(inputs.end(), found.begin(), found.end());
    } else if (fs::exists(path)) {
        inputs.push_back(path);
    }
}

std::vector<std::uint8_t> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE|FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i)
        CollectInputs(argv[i], inputs);
    if (inputs.empty()) {
        std::fprintf(stderr, "no input found\n");
        return 1;
    }
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    for (const fs::path& input : inputs) {
        // Printed first, so that the last line before a crash names its input.
        std::fprintf(stderr, "%s\n", input.c_str());
        const std::vector<std::uint8_t> bytes = ReadAll(input);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::fprintf(stderr, "%zu inputs replayed\n", inputs.size());
    return 0;
}
