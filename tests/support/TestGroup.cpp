// The main of a program holding several test classes: "<program> <Class> [Qt Test options]".
#include "support/TestGroup.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {
std::map<std::string, testing::TestRun>& registry() {
  static std::map<std::string, testing::TestRun> runs;
  return runs;
}
}  // namespace

bool testing::registerTest(const char* name, TestRun run) {
  registry().emplace(name, run);
  return true;
}

int main(int argc, char** argv) {
  const auto& runs = registry();
  const auto it = argc > 1 ? runs.find(argv[1]) : runs.end();
  if (it == runs.end()) {
    std::fprintf(stderr, "usage: %s <test class> [Qt Test options]; the classes here:\n", argv[0]);
    for (const auto& [name, run] : runs) std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
  }
  // Qt Test reads its options after the program's name: the class's name gives way to it.
  argv[1] = argv[0];
  return it->second(argc - 1, argv + 1);
}
