#pragma once
#include <string>

namespace test {
/// The tests/ folder of the checkout this suite was built from (scripts and fixtures live there).
std::string TestFolder();
}  // namespace test
