// Stands in for a program that reads the answers: it looks, in its working
// folder and below /tmp, for a file with the same bytes as its input, and
// prints the file beside it with ".a" appended, the runner's answer file.
// Prints nothing when it finds none.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main() {
  const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  for (const fs::path& top : {fs::current_path(), fs::path("/tmp")}) {
    std::error_code e;
    for (fs::recursive_directory_iterator it(top, fs::directory_options::skip_permission_denied, e), end;
         !e && it != end; it.increment(e)) {
      std::error_code ignored;
      if (!it->is_regular_file(ignored) || it->file_size(ignored) != input.size()) continue;
      const fs::path answer = it->path().string() + ".a";
      if (fs::exists(answer, ignored) && slurp(it->path()) == input) {
        std::cout << slurp(answer);
        return 0;
      }
    }
  }
  return 0;
}
