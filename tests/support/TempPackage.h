#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Package.h"
#include "gtest/gtest.h"

namespace testing_support {

/// A package folder made for one test and removed after it; `Open` makes it current.
class TempPackage {
public:
    TempPackage() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               (std::string("greenhex-pkg-") + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~TempPackage() { std::filesystem::remove_all(root); }
    TempPackage(const TempPackage&) = delete;
    TempPackage& operator=(const TempPackage&) = delete;

    /// Writes a file below the root, making its folders.
    void Write(const std::string& relative, const std::string& bytes) const {
        const auto file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void Open() const { engine::Package::SetCurrent(engine::Package::Open(root)); }

    std::filesystem::path root;
};

}  // namespace testing_support
