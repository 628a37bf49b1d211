// Every shader compiles in both dialects (desktop GL 3.3 core and GLSL ES 3.00), checked by the
// reference compiler, so a phone build never meets a shader only the desktop driver accepted.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/shader_library.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

struct Result {
    // Stays -1 when the command's pipe can't be opened, so a run that never started can't pass the
    // zero check.
    int status = -1;
    std::string output;
};

// Runs the command through the shell and reads its output until end of file before closing the
// pipe. Joining stderr to stdout puts diagnostics from either stream into the failure message.
Result RunCommand(const std::string& command) {
    Result result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
    // pclose waits for the command to end and returns its wait status, not the bare exit code: an
    // exit code of 1 arrives as 256 on Linux. Zero still means a normal exit with code 0.
    result.status = pclose(pipe);
    return result;
}

TEST(ShaderValidation, EveryProgramCompilesForDesktopAndPhones) {
    const std::string validator = TIDELINE_GLSLANG_VALIDATOR;
    // CMake's find_program leaves a value ending in NOTFOUND when it finds nothing, so a missing
    // tool stops the test here instead of failing once per shader.
    ASSERT_FALSE(validator.empty() || validator.ends_with("NOTFOUND"))
        << "glslangValidator is not installed (packages.txt lists glslang-tools)";
    const fs::path dir =
        fs::temp_directory_path() /
        ("tideline_shaders_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);

    struct Dialect {
        ShaderDialect dialect;
        const char* tag;
    };
    for (const Dialect d :
         {Dialect{ShaderDialect::GL33, "gl33"}, Dialect{ShaderDialect::GLES300, "es300"}}) {
        for (const ProgramSource& program : ProgramSources()) {
            // Mesh programs are built per surface pattern, and programs with optional parts
            // per feature set: each variant is its own shader.
            for (int pattern = 0; pattern < (program.patterned ? PATTERN_VARIANTS : 1); ++pattern) {
                for (int features = 0; features < FeatureSets(program); ++features) {
                    const int variant = Variant(pattern, static_cast<unsigned>(features));
                    for (const ShaderStage stage : {ShaderStage::VERTEX, ShaderStage::FRAGMENT}) {
                        // The validator picks the stage from the extension, .vert or .frag.
                        // Variant 3 of a phone fragment shader ends in "_3.es300.frag".
                        const fs::path file =
                            dir / (std::string(program.name) + "_" + std::to_string(variant) +
                                   "." + d.tag +
                                   (stage == ShaderStage::VERTEX ? ".vert" : ".frag"));
                        // The unnamed stream is destroyed at the end of this statement, which
                        // flushes and closes the file before the validator opens it.
                        std::ofstream(file) << ComposeShader(program, stage, d.dialect, variant);
                        const Result r =
                            RunCommand("'" + validator + "' '" + file.string() + "'");
                        // A failed expectation doesn't leave the loop, so one run reports every
                        // broken variant and still reaches the cleanup.
                        EXPECT_EQ(r.status, 0) << file.filename() << ":\n" << r.output;
                    }
                }
            }
        }
    }
    fs::remove_all(dir);
}

TEST(ShaderValidation, DialectsDifferOnlyInTheirPreamble) {
    const ProgramSource& ui = SourceOf(ProgramKind::UI);
    const std::string desktop = ComposeShader(ui, ShaderStage::FRAGMENT, ShaderDialect::GL33);
    const std::string phone = ComposeShader(ui, ShaderStage::FRAGMENT, ShaderDialect::GLES300);
    EXPECT_TRUE(desktop.starts_with("#version 330 core\n"));
    EXPECT_TRUE(phone.starts_with("#version 300 es\n"));
    EXPECT_NE(phone.find("precision highp float;"), std::string::npos);
    const auto body = [](const std::string& s) { return s.substr(s.find("#line 1")); };
    EXPECT_EQ(body(desktop), body(phone));
}

}  // namespace
}  // namespace frontend
