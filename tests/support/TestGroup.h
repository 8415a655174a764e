#pragma once
// The test classes of one area share one program: each registers how to run itself, and the
// program's first argument names the class to run (CTest still lists every class as its own test).

namespace testing {
using TestRun = int (*)(int argc, char** argv);
bool registerTest(const char* name, TestRun run);
}  // namespace testing
