#include "TestFolder.h"

namespace test {
// Compiled into this file alone, so the other test objects do not depend on the checkout's path.
std::string TestFolder() { return GATECRASH_TEST_DIR; }
}  // namespace test
