// A fresh directory of a test's own in the temporary folder (the tests' own, which their main
// sets), removed with all it holds when the test ends, and the whole-file reads and writes tests
// make in it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

template <typename Base = testing::Test>
class InScratchDir : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        // The programs a test starts leave no core file behind in it (SIGQUIT would).
        rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const char* temporary = getenv("TMPDIR");
        std::string pattern = std::string(temporary && temporary[0] == '/' ? temporary : "/tmp") +
                              "/mazeworth-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        Base::TearDown();
    }
    void Write(const std::string& name, std::string_view bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream file(dir / name, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    std::filesystem::path dir;
};
