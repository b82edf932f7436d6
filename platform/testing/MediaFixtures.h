#pragma once
// MPEG streams made for a test with the reference tools (sox, lame, ffmpeg) in a folder of its own,
// and the streams of the shared corpus.

#include <string>
#include <vector>

struct StreamRecipe {
    const char* name;
    const char* sox;     // sox arguments after "-n" that make the source WAVE
    const char* encoder; // command that encodes {in} to {out}
};

// The recipes: CBR, VBR with a Xing/LAME header, mono, MPEG 2, MPEG 2.5, Layer II, ID3v2-tagged.
const std::vector<StreamRecipe>& streamRecipes();
const StreamRecipe& recipe(const std::string& name);

// Makes the stream of `recipe` in `folder` and returns its path; throws when a tool fails.
std::string makeStream(const StreamRecipe& recipe, const std::string& folder);

// Every file of the corpus folder (MPEG_CORPUS_DIR), the illegal streams (ILL*) included.
std::vector<std::string> corpusFiles();

std::string shellQuoted(const std::string& text);
