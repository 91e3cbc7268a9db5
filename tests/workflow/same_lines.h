// Compares two sets of "name: value" lines and names, on failure, what only one side shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace juv::testing {

inline void expectSameLines(std::vector<std::string> got, std::vector<std::string> want,
                            const char* gotSide, const char* wantSide) {
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    std::vector<std::string> onlyGot, onlyWant;
    std::set_difference(got.begin(), got.end(), want.begin(), want.end(),
                        std::back_inserter(onlyGot));
    std::set_difference(want.begin(), want.end(), got.begin(), got.end(),
                        std::back_inserter(onlyWant));
    EXPECT_TRUE(onlyGot.empty() && onlyWant.empty())
        << gotSide << ":\n  " << ::testing::PrintToString(onlyGot) << "\n"
        << wantSide << ":\n  " << ::testing::PrintToString(onlyWant);
}

}  // namespace juv::testing
