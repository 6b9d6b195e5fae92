#pragma once
#include <string>

namespace eng {

class Model;
struct ModelLoadOptions;

// Reads a glTF 2.0 file into a model, converting its right-handed axes to the engine's left-handed
// ones by mirroring x, and its counter-clockwise front faces into our clockwise ones.
class GltfReader {
public:
    // False with `error` set when the file cannot be used at all; the model is then left empty.
    static bool Read(Model& model, const ModelLoadOptions& options, std::string& error, std::string& warnings);
};

}  // namespace eng
