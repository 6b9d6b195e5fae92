#pragma once
#include <string>
#include <vector>

namespace eng {

class Model;
struct ModelLoadOptions;

// Reads a glTF 2.0 file into a model, converting its right-handed axes to the engine's left-handed
// ones by mirroring x, and its counter-clockwise front faces into our clockwise ones.
class GltfReader {
public:
    // False with `error` set when the file cannot be used at all; the model is then left empty.
    static bool Read(Model& model, const ModelLoadOptions& options, std::string& error, std::string& warnings);
    // Parses these files on a worker thread (not in the browser, which has none), each taken by
    // the first Read of its path: the window starts the scene's files while its shaders build.
    static void Prefetch(std::vector<std::string> paths);
};

}  // namespace eng
