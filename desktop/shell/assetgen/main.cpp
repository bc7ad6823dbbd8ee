// pagora_assetgen DIST OUTPUT.cpp [FUNCTION]: embeds the front-end build's three files as
// the table FUNCTION() returns (make_embedded_asset_table by default).
#include "asset_source_writer.hpp"
#include "front_end_output.hpp"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fputs("usage: pagora_assetgen DIST OUTPUT.cpp [FUNCTION]\n", stderr);
    return 2;
  }
  auto output = pagora::assetgen::read_front_end_output(argv[1]);
  if (!output) {
    std::fprintf(stderr, "pagora_assetgen: %s\n", output.error().c_str());
    return 1;
  }
  auto source = pagora::assetgen::write_asset_source(*output, argc == 4 ? argv[3] : "make_embedded_asset_table");
  if (!source) {
    std::fprintf(stderr, "pagora_assetgen: %s\n", source.error().c_str());
    return 1;
  }
  // Written beside the target and renamed, so a failed run leaves no half file.
  const std::string target = argv[2];
  const std::string temp = target + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << *source;
    if (!out.flush()) {
      std::fprintf(stderr, "pagora_assetgen: cannot write %s\n", temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    std::perror("pagora_assetgen: rename");
    return 1;
  }
  return 0;
}
