#pragma once
// The authored-data loader's fuzz entry point, shared by fuzz/loader_fuzz.cpp and the suite's test that reads
// back what the fuzzer found (tests/platform/loader_fuzz_regressions_test.cpp).
#include "core/world/GameTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ObjectBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/services/Localisation.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace rh::fuzz {

// A content folder of the process's own, holding the shipped templates and assets so that an input can
// name them. Each input is written there as a scene, a template, an asset and a localisation table, and
// read as each through the game's loader with every component and asset type the game registers; a scene
// or template that loads is woken in an engine and dumped, as the runner would.
class LoaderFuzz {
public:
    explicit LoaderFuzz(const std::filesystem::path& shippedContent)
        : dir_(std::filesystem::temp_directory_path() / ("rh-loader-fuzz-" + std::to_string(::getpid()))) {
        RegisterGameTypes();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        for (const char* folder : {"templates", "assets"})
            std::filesystem::copy(shippedContent / folder, dir_ / folder,
                                  std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "localisation");
    }
    ~LoaderFuzz() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    LoaderFuzz(const LoaderFuzz&) = delete;
    LoaderFuzz& operator=(const LoaderFuzz&) = delete;

    // Where the loader broke its contract on `bytes`: an exception escaped, a refusal came without an
    // error, or an error line does not begin with the content file it is about. Empty when it kept it;
    // crashes, leaks and undefined behaviour are the sanitizers' to catch.
    std::vector<std::string> Feed(std::span<const std::uint8_t> bytes) {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        for (const char* file :
             {"scenes/Fuzz.json", "templates/Fuzz.json", "assets/Fuzz.json", "localisation/fuzz.json"})
            std::ofstream(dir_ / file, std::ios::binary | std::ios::trunc)
                .write(text.data(), static_cast<std::streamsize>(text.size()));
        std::vector<std::string> broken;
        const Log::Sink previous = Log::SetSink([](LogLevel, std::string_view) {});
        try {
            EngineOptions options;
            options.contentDir = dir_;
            options.simulatedClock = true;
            Engine engine(options);
            LoadResult scene = engine.LoadScene("Fuzz");
            CheckErrors("scene", scene.ok(), scene.errors, broken);
            std::string error;
            auto asset = engine.assets().LoadAsset("Fuzz", error);
            CheckErrors("asset", asset != nullptr,
                        error.empty() ? std::vector<std::string>{} : std::vector{error}, broken);
            error.clear();
            auto tpl = engine.assets().LoadTemplate("Fuzz", error);
            CheckErrors("template", tpl != nullptr,
                        error.empty() ? std::vector<std::string>{} : std::vector{error}, broken);
            if (tpl && tpl->IsReady())
                engine.Instantiate(*tpl);
            WriteContext w;
            for (GameObject* root : engine.scene().Roots())
                DumpObject(*root, w).dump();
            TableLocalisation tables(dir_ / "localisation");
            const bool texts = tables.SetLanguage("fuzz");
            CheckErrors("localisation table", texts || !tables.Problems().empty(), tables.Problems(), broken);
        } catch (const std::exception& e) {
            broken.push_back(std::string("an exception escaped the loader: ") + e.what());
        }
        Log::SetSink(previous);
        return broken;
    }

private:
    // A load either succeeds or says why; every line of every error names a content file first.
    void CheckErrors(const std::string& what, bool ok, const std::vector<std::string>& errors,
                     std::vector<std::string>& broken) const {
        if (!ok && errors.empty())
            broken.push_back("the " + what + " was refused without an error");
        for (const std::string& e : errors) {
            size_t start = 0;
            while (start <= e.size()) {
                size_t end = e.find('\n', start);
                std::string_view line(e.data() + start, (end == std::string::npos ? e.size() : end) - start);
                if (line.rfind(dir_.string() + "/", 0) != 0)
                    broken.push_back("a " + what +
                                     " error line does not begin with its file: " + std::string(line));
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
        }
    }

    std::filesystem::path dir_;
};

} // namespace rh::fuzz
