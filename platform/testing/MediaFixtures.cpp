#include "testing/MediaFixtures.h"

#include "xaudio/tests/PlayerHarness.h"
#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace {
std::string replaced(std::string text, const std::string& key, const std::string& value)
{
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}
} // namespace

std::string shellQuoted(const std::string& text) { return "'" + replaced(text, "'", "'\\''") + "'"; }

const std::vector<StreamRecipe>& streamRecipes()
{
    // Music-like sources: chords with a little noise, so that the encoders work for their bits.
    static const std::vector<StreamRecipe> recipes = {
        {"cbr", "-r 44100 -c 2 {src} synth 4 sine 440 sine 660 pinknoise vol 0.5", "lame --quiet -b 128 {in} {out}"},
        {"vbr", "-r 44100 -c 2 {src} synth 4 sine 330 sine 880 pinknoise vol 0.5", "lame --quiet -V 2 {in} {out}"},
        {"mono", "-r 44100 -c 1 {src} synth 3 sine 500 pinknoise vol 0.5", "lame --quiet -m m -b 96 {in} {out}"},
        {"mpeg2", "-r 22050 -c 2 {src} synth 3 sine 300 sine 450 vol 0.5", "lame --quiet -b 64 {in} {out}"},
        {"mpeg25", "-r 11025 -c 1 {src} synth 3 sine 200 pinknoise vol 0.5", "lame --quiet -b 32 {in} {out}"},
        {"layer2", "-r 48000 -c 2 {src} synth 3 sine 440 pinknoise vol 0.5",
         "ffmpeg -loglevel error -y -i {in} -c:a mp2 -b:a 192k -f mp2 {out}"},
        {"id3v2", "-r 44100 -c 2 {src} synth 2 sine 700 vol 0.5",
         "lame --quiet -b 160 --add-id3v2 --tt Title --ta Artist {in} {out}"},
    };
    return recipes;
}

const StreamRecipe& recipe(const std::string& name)
{
    const auto& recipes = streamRecipes();
    const auto found = std::find_if(recipes.begin(), recipes.end(), [&](const auto& r) { return name == r.name; });
    if (found == recipes.end())
        throw std::invalid_argument("no recipe " + name);
    return *found;
}

std::string makeStream(const StreamRecipe& recipe, const std::string& folder)
{
    const std::string source = folder + "/" + recipe.name + "-source.wav";
    const std::string stream = folder + "/" + recipe.name + ".mp3";
    const std::string sox = "sox -n " + replaced(recipe.sox, "{src}", shellQuoted(source));
    const std::string encode = replaced(replaced(recipe.encoder, "{in}", shellQuoted(source)), "{out}", shellQuoted(stream));
    if (!run(sox) || !run(encode))
        throw std::runtime_error(std::string("cannot make the stream ") + recipe.name);
    return stream;
}

std::vector<std::string> corpusFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(MPEG_CORPUS_DIR)) {
        const auto name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "LICENSE" && name != "README.md")
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}
