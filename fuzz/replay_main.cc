// Runs a fuzz target over the inputs of its checked-in corpus (files, or folders of files),
// as a plain test in every build. Each input's broken properties are reported with its name.
//   <target>_replay CORPUS_FOLDER_OR_FILE...
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"

namespace {

std::vector<std::filesystem::path> Inputs(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path path(argv[i]);
    if (!std::filesystem::is_directory(path)) {
      inputs.push_back(path);
      continue;
    }
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  ThrowOnFuzzFailure();
  const std::vector<std::filesystem::path> inputs = Inputs(argc, argv);
  int failed = 0;
  for (const std::filesystem::path& path : inputs) {
    const std::string bytes = Contents(path);
    try {
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    } catch (const FuzzFailed& failure) {
      ++failed;
      std::printf("FAILED %s %s\n  %s\n", path.filename().c_str(), Shown(bytes).c_str(),
                  failure.what.c_str());
    }
  }
  std::printf("%zu inputs replayed, %d failed\n", inputs.size(), failed);
  return inputs.empty() || failed > 0 ? 1 : 0;
}
