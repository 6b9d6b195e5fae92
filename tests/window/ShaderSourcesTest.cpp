// Every program's stages are valid GLSL ES 3.00, the shading language of WebGL2, as the
// reference compiler sees them (Mesa compiles them too whenever a window test runs).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "backend/ProgramLibrary.h"
#include "backend/ShaderProgram.h"

namespace {

// Builds the source of each recipe's two stages with that recipe's defines and includes, writes it
// to a temporary file and takes the validator's exit status as the verdict. Without
// GLSLANG_VALIDATOR the test fails rather than skips.
TEST(ShaderSources, EveryStageIsValidGlslEs300) {
    const char* validator = std::getenv("GLSLANG_VALIDATOR");
    ASSERT_TRUE(validator) << "GLSLANG_VALIDATOR names glslangValidator";
    int index = 0;
    for (const eng::ProgramRecipe& recipe : eng::ProgramLibrary::Recipes()) {
        for (std::string_view file : {recipe.description.vertex, recipe.description.fragment}) {
            std::string error;
            const std::string source =
                eng::ShaderProgram::StageSource(file, recipe.description.defines, recipe.description.includes, error);
            ASSERT_FALSE(source.empty()) << error;
            const std::string stage = file.substr(file.size() - 4) == "vert" ? "vert" : "frag";
            // The index runs on across recipes, so no stage overwrites another: the first recipe
            // gives stage0.vert and stage1.frag, the second stage2.vert.
            const std::string path = ::testing::TempDir() + "stage" + std::to_string(index++) + "." + stage;
            // The unnamed stream is destroyed at the end of this statement, which flushes and
            // closes the file before the validator reads it.
            std::ofstream(path) << source;
            const std::string command = std::string(validator) + " -S " + stage + " " + path + " > " + path + ".log 2>&1";
            std::ifstream logFile;
            const int status = std::system(command.c_str());
            logFile.open(path + ".log");
            const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
            // A rejected stage doesn't stop the loop, so one run reports them all.
            EXPECT_EQ(status, 0) << recipe.name << " " << file << ":\n" << log;
        }
    }
}

}  // namespace
