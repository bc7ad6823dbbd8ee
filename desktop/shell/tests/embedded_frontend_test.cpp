// The table compiled into the program holds exactly the front end it was built from.
#include "pagora/shell/embedded_asset_table.hpp"

#include "asset_encoding.hpp"
#include "front_end_output.hpp"

#include <gtest/gtest.h>

// Reads the front end from the folder named by PAGORA_EMBEDDED_DIST. The compiled table must hold
// exactly three entries, and each one must match that folder's page, script and stylesheet byte
// for byte.
TEST(EmbeddedFrontend, TableMatchesTheBuiltFrontEnd) {
  auto output = pagora::assetgen::read_front_end_output(PAGORA_EMBEDDED_DIST);
  ASSERT_TRUE(output) << output.error();
  const auto table = pagora::shell::make_embedded_asset_table();
  ASSERT_EQ(table.iter().size(), 3u);
  for (const auto* file : {&output->page, &output->script, &output->stylesheet}) {
    auto bytes = table.get(file->key);
    ASSERT_TRUE(bytes) << file->key;
    EXPECT_EQ(*bytes, file->bytes) << file->key;
  }
  // The page must carry one policy source hash, and it must be the hash of the script's own bytes.
  const auto hashes = table.csp_hashes("/index.html");
  ASSERT_EQ(hashes.size(), 1u);
  EXPECT_EQ(hashes[0].text, pagora::assetgen::sha256_source_hash(output->script.bytes));
}
