// parse_request and its parts on hostile input: partial input fed byte by byte, header end
// variants, content-length forms, token headers, target decoding.
#include "wifi/http_request.h"

#include <gtest/gtest.h>

#include <string>

namespace tekvor::wifi {
namespace {

TEST(ContentLength, ReadsDigitsWithOnePlusAndCountsAnythingElseAsZero) {
  // Values above 4194304 (4 MiB) are cut down to it, even 18446744073709551615, the largest 64-bit
  // number. One more no longer fits in 64 bits and counts as unreadable, hence 0 and not the cap.
  const std::pair<std::string, std::uint64_t> cases[] = {
      {"12", 12},
      {"+12", 12},
      {"007", 7},
      {"12abc", 0},
      {"-1", 0},
      {"+", 0},
      {"", 0},
      {"1 2", 0},
      {"++1", 0},
      {"4194304", 4194304},
      {"4194305", 4194304},
      {"99999999", 4194304},
      {"18446744073709551615", 4194304},
      {"18446744073709551616", 0},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parse_content_length(text), expected) << text;
}

TEST(ParseRequest, NeedsMoreUntilTheLastByteThenGivesTheWholeRequest) {
  const std::string raw =
      "post /api/wifi/login?x=1 HTTP/1.1\r\nHost: a\r\nAuthorization: Bearer tok\r\nContent-Length: 5\r\n\r\nhello";
  // Every proper prefix is tried, from no bytes to all but the final "o". Once the headers are
  // complete, the announced length of 5 alone keeps the parser waiting.
  for (std::size_t n = 0; n < raw.size(); ++n)
    ASSERT_EQ(parse_request(raw.substr(0, n), false).status, ParseStatus::NeedMore) << n;
  const ParseResult done = parse_request(raw, false);
  ASSERT_EQ(done.status, ParseStatus::Complete);
  // The method was sent in lower case and comes back in upper case.
  EXPECT_EQ(done.request.method, "POST");
  EXPECT_EQ(done.request.path, "/api/wifi/login");
  EXPECT_EQ(done.request.query, "x=1");
  EXPECT_EQ(done.request.token, "tok");
  EXPECT_EQ(done.request.content_length, 5u);
  EXPECT_EQ(done.request.body, "hello");
}

TEST(ParseRequest, HeaderBlockMustEndWithCrLfCrLf) {
  const std::string lf_only = "GET / HTTP/1.1\nHost: a\n\n";
  // Bare line feeds never end the header block, so the parser waits while more input may come and
  // rejects once the input has ended.
  EXPECT_EQ(parse_request(lf_only, false).status, ParseStatus::NeedMore);
  EXPECT_EQ(parse_request(lf_only, true).status, ParseStatus::Reject);
  // The 19 bytes before the filler bring this to 65,555 bytes without a header end, which is
  // refused even though more input could follow. The first 65,535 bytes alone are still waited on.
  const std::string huge = "GET / HTTP/1.1\r\nX: " + std::string(65'536, 'a');
  EXPECT_EQ(parse_request(huge, false).status, ParseStatus::Reject);
  EXPECT_EQ(parse_request(huge.substr(0, 65'535), false).status, ParseStatus::NeedMore);
}

TEST(ParseRequest, RequestLineNeedsMethodAndTarget) {
  EXPECT_EQ(parse_request("GET\r\n\r\n", false).status, ParseStatus::Reject);
  EXPECT_EQ(parse_request("\r\n\r\n", false).status, ParseStatus::Reject);
  // Runs of spaces and tabs separate the words, leading ones are skipped, and words after the
  // target are ignored.
  const ParseResult r = parse_request("  get \t /x  extra words\r\n\r\n", false);
  ASSERT_EQ(r.status, ParseStatus::Complete);
  EXPECT_EQ(r.request.method, "GET");
  EXPECT_EQ(r.request.path, "/x");
}

TEST(ParseRequest, BodyShorterThanAnnouncedIsTakenWhenInputEnds) {
  const std::string raw = "POST /api/wifi/mutate HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc";
  // Only 3 of the 10 announced bytes are there. The flag saying that input has ended turns the
  // same text from NeedMore into Complete.
  EXPECT_EQ(parse_request(raw, false).status, ParseStatus::NeedMore);
  const ParseResult r = parse_request(raw, true);
  ASSERT_EQ(r.status, ParseStatus::Complete);
  EXPECT_EQ(r.request.body, "abc");
  // Bytes past the announced length are not part of the body.
  EXPECT_EQ(parse_request("POST / HTTP/1.1\r\nContent-Length: 2\r\n\r\nabcdef", false).request.body, "ab");
}

// "Bearer" and "bearer" are accepted but "BEARER" is not, although the header name itself may have
// any case. A later Bearer line replaces the token, while a later Basic line leaves it alone. A
// line without a colon is not a header.
TEST(ParseRequest, OnlyBearerWithSpaceIntroducesAToken) {
  const std::pair<std::string, std::string> cases[] = {
      {"Authorization: Bearer abc", "abc"},
      {"authorization:   bearer   abc  ", "abc"},
      {"AUTHORIZATION: Bearer abc", "abc"},
      {"Authorization: BEARER abc", ""},
      {"Authorization: Basic abc", ""},
      {"Authorization: Bearer", ""},
      {"Authorization: Bearer a\r\nAuthorization: Bearer b", "b"},
      {"Authorization: Bearer a\r\nAuthorization: Basic b", "a"},
      {"Authorization Bearer a", ""},
  };
  for (const auto& [header, token] : cases) {
    // The header goes in alone, and even an unusable one must leave the request Complete with an
    // empty token.
    const ParseResult r = parse_request("GET / HTTP/1.1\r\n" + header + "\r\n\r\n", false);
    ASSERT_EQ(r.status, ParseStatus::Complete) << header;
    EXPECT_EQ(r.request.token, token) << header;
  }
}

TEST(ParseRequest, HeaderNamesAreTrimmedAndCaseFreeAndLaterLinesWin) {
  // The explicit count of 80 covers the whole literal, 77 bytes of headers and 3 of body. Without
  // it the string would stop at the zero byte after X. Change the count whenever the text changes.
  const ParseResult r = parse_request(
      std::string("PUT / HTTP/1.1\r\n Content-LENGTH : 9\r\ncontent-length: +2\r\nX\0Y: z\r\nno colon\r\n\r\nabc", 80),
      false);
  ASSERT_EQ(r.status, ParseStatus::Complete);
  // The second length replaces the 9. Had the 9 stayed, the 3 body bytes would have given
  // NeedMore.
  EXPECT_EQ(r.request.content_length, 2u);
  EXPECT_EQ(r.request.body, "ab");
}

TEST(ParseRequest, PathIsDecodedAndQueryKeptRaw) {
  // In a path, "+" becomes a space and malformed escapes stay as written. A decoded byte that is
  // not valid UTF-8, such as FF, becomes the three-byte replacement character.
  const std::pair<std::string, std::string> cases[] = {
      {"/a%20b+c", "/a b c"},
      {"/%zz%4", "/%zz%4"},
      {"/%C3%A9t%C3%A9", "/\xC3\xA9t\xC3\xA9"},
      {"/%FF", "/\xEF\xBF\xBD"},
      {"/rejoindre-equipe?invite=123456", "/rejoindre-equipe"},
  };
  for (const auto& [target, path] : cases) {
    const ParseResult r = parse_request("GET " + target + " HTTP/1.1\r\n\r\n", false);
    EXPECT_EQ(r.request.path, path) << target;
  }
  // The target splits at its first "?", so the second one belongs to the query, where %41 and "+"
  // stay undecoded.
  EXPECT_EQ(parse_request("GET /x?a=%41+b?c HTTP/1.1\r\n\r\n", false).request.query, "a=%41+b?c");
  EXPECT_EQ(parse_request("GET /x HTTP/1.1\r\n\r\n", false).request.query, "");
}

}  // namespace
}  // namespace tekvor::wifi
