#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/cli_process.h"

namespace korvane::test {

// Each test runs korvane-cli in a fresh folder holding copies of the fixture
// files, with TZ=UTC so that times read are the times written.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CliRun run(const std::vector<std::string>& args, const CliStart& start = {}) const
    {
        return runCli(args, dir_, start);
    }
    std::filesystem::path path(const std::string& name) const { return dir_ / name; }
    std::string fileText(const std::string& name) const { return readFile(dir_ / name); }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// True when `needles` occur in `text` in this order.
::testing::AssertionResult containsInOrder(const std::string& text, const std::vector<std::string>& needles);

}  // namespace korvane::test
