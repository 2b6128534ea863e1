/*
 * Pins a decoder that returns bytes or no value: missing padding is accepted and text after the
 * first "=" is ignored, while line breaks, spaces, tabs and the URL-style "-" and "_" refuse the
 * whole input.
 */
#include "commands/base64.h"

#include <gtest/gtest.h>

namespace tekvor {
namespace {

TEST(Base64Strict, DecodesTheStandardAlphabet) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"QUJD", "ABC"},          {"QUI=", "AB"}, {"QQ==", "A"}, {"", ""}, {"QUI", "AB"},
      {"QUJD=ignored!", "ABC"},  // decoding stops at the first "="
      {"+/+/", "\xFB\xFF\xBF"},
  };
  for (const auto& [in, out] : cases) {
    const auto r = decode_base64_strict(in);
    ASSERT_TRUE(r) << in;
    EXPECT_EQ(*r, out) << in;
  }
}

TEST(Base64Strict, RefusesAnyOtherCharacter) {
  for (const char* bad : {"QU\nJD", "QUJD\r\n", " QUJD", "QU-J", "QU_J", "QUJD\t"})
    EXPECT_FALSE(decode_base64_strict(bad)) << bad;
}

}  // namespace
}  // namespace tekvor
