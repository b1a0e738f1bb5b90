// load_fuzzer.cpp: libFuzzer feeds the save-file loader any bytes through a real save file, and
// the saver any game those bytes spell.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "game.h"
#include "load_check.h"
#include "save.h"

static std::string fuzz_directory;

static void remove_fuzz_directory()
{
    std::error_code ignored;
    std::filesystem::remove_all(fuzz_directory, ignored);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* temporary = getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") +
                          "/korvan-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        perror("load_fuzzer: mkdtemp");
        exit(1);
    }
    fuzz_directory = pattern;
    atexit(remove_fuzz_directory);
    save_path = strdup((fuzz_directory + "/korvan.sav").c_str());
    // The loader's "OK!" and "Failed!" lines would drown libFuzzer's own report.
    if (!freopen("/dev/null", "w", stdout))
        exit(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string failure = check_load(bytes);
    if (failure.empty())
        failure = check_save(bytes);
    if (!failure.empty()) {
        fprintf(stderr, "load_fuzzer: %s\n", failure.c_str());
        abort();
    }
    return 0;
}
