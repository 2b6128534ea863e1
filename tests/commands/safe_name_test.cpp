/*
 * Runs a table of raw names through safe_name with one fixed fallback. Characters outside the
 * allowed set become underscores, outer spaces and dots are trimmed, and a name left empty or
 * holding two dots in a row gives the fallback.
 */
#include "commands/safe_name.h"

#include <gtest/gtest.h>

namespace tekvor {
namespace {

TEST(SafeName, KeepsOnlyHarmlessCharactersAndFallsBackToTheDefault) {
  // Replacement counts characters, not bytes: the two-byte é in the first row gives a single
  // underscore.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Facture 12/2024 é.pdf", "Facture 12_2024 _.pdf"},
      {"../../secret.pdf", "document-tekvor.pdf"},
      {" .config. ", "config"},
      {"", "document-tekvor.pdf"},
      {"   ", "document-tekvor.pdf"},
      {"...", "document-tekvor.pdf"},
      {"a..b.pdf", "document-tekvor.pdf"},
      {"C:\\Windows\\x.pdf", "C__Windows_x.pdf"},
      {"rapport\n.pdf", "rapport_.pdf"},
      {"TEKVOR Atelix Pro", "TEKVOR Atelix Pro"},
      {"fichier-ok_2.csv", "fichier-ok_2.csv"},
      {"\xF0\x9F\x93\x84.pdf", "_.pdf"},  // one emoji, one "_"
      {"\xC3.pdf", "_.pdf"},              // a truncated sequence is one character
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(safe_name(in, "document-tekvor.pdf"), out) << in;
}

}  // namespace
}  // namespace tekvor
