// Resolve embedded path and content types, over a small table of embedded files.
#include "assets/resolve.h"

#include <gtest/gtest.h>

namespace tekvor {
namespace {

// The entries are picked so that each kind of lookup has a target: a plain file, a page reachable
// without ".html", a folder with its own index.html, and a name holding accents and a space that a
// request must percent-encode.
std::unique_ptr<AssetTable> sample_table() {
  return AssetTable::from_contents({
      {"index.html", "<html>entrée</html>"},
      {"icones/aide.svg", "<svg/>"},
      {"aide.html", "page d'aide"},
      {"docs/index.html", "docs"},
      {"assets/index-abc.js", std::string(100000, 'x')},
      {"é à.png", "png"},
  });
}

TEST(ResolveEmbeddedPath, FindsTheFileOrFallsBackToTheEntryPage) {
  const auto table = sample_table();
  struct Case {
    std::string request;
    std::string found;
  };
  // Escapes are decoded before the lookup: %C3%A9 gives é, %20 a space and %C3%A0 à, and %2F
  // counts as a real slash. A missing script such as /assets/absent.js also gets the entry page,
  // not a failure.
  const std::vector<Case> cases{
      {"/", "index.html"},
      {"", "index.html"},
      {"/index.html", "index.html"},
      {"/icones/aide.svg", "icones/aide.svg"},
      {"/icones/aide.svg/", "icones/aide.svg"},  // one trailing slash dropped
      {"/icones/aide", "index.html"},            // no ".svg" guessing
      {"/aide", "aide.html"},
      {"/docs", "docs/index.html"},
      {"/docs/", "docs/index.html"},
      {"/rejoindre-equipe", "index.html"},
      {"/%C3%A9%20%C3%A0.png", "é à.png"},
      {"/icones%2Faide.svg", "icones/aide.svg"},
      {"/assets/absent.js", "index.html"},
  };
  for (const auto& c : cases) {
    const auto r = resolve_embedded_path(*table, c.request);
    // Stops at the first unresolved request, since the next line dereferences the result.
    ASSERT_TRUE(r.has_value()) << c.request;
    EXPECT_EQ(r->path, c.found) << c.request;
  }
}

TEST(ResolveEmbeddedPath, ServesDecompressedBytesWithTheirType) {
  const auto table = sample_table();
  const auto js = resolve_embedded_path(*table, "/assets/index-abc.js");
  ASSERT_TRUE(js);
  EXPECT_EQ(js->bytes, std::string(100000, 'x'));
  EXPECT_EQ(js->content_type, "application/javascript; charset=utf-8");
  // The type follows the file that was found, not the request: /nulle-part has no extension, yet
  // it is answered as HTML because index.html stands in for it.
  const auto page = resolve_embedded_path(*table, "/nulle-part");
  EXPECT_EQ(page->bytes, "<html>entrée</html>");
  EXPECT_EQ(page->content_type, "text/html; charset=utf-8");
}

// Without index.html in the table there is nothing to fall back to, so an unknown path gives an
// empty result while an existing file still resolves.
TEST(ResolveEmbeddedPath, FindsNothingOnlyWithoutAnEntryPage) {
  const auto table = AssetTable::from_contents({{"a.css", "x"}});
  EXPECT_FALSE(resolve_embedded_path(*table, "/b"));
  EXPECT_TRUE(resolve_embedded_path(*table, "/a.css"));
}

// An escape needs two hex digits, in either case; "%zz", "%4" at the end and a lone "%" stay as
// typed. Decoded bytes that are not valid UTF-8 become U+FFFD (EF BF BD): FF can never occur in
// UTF-8, and C3 announces a second byte that is missing.
TEST(PercentDecode, DecodesEscapesAndRepairsInvalidUtf8) {
  EXPECT_EQ(percent_decode("a%20b"), "a b");
  EXPECT_EQ(percent_decode("%41%4a%4A"), "AJJ");
  EXPECT_EQ(percent_decode("100%"), "100%");
  EXPECT_EQ(percent_decode("%zz%4"), "%zz%4");
  EXPECT_EQ(percent_decode("%FF"), "\xEF\xBF\xBD");
  EXPECT_EQ(percent_decode("%C3"), "\xEF\xBF\xBD");
  // The explicit length 2 keeps the NUL byte in the expected text; built from the literal alone,
  // the string would be empty.
  EXPECT_EQ(percent_decode("%00x"), std::string("\0x", 2));
  EXPECT_EQ(percent_decode("a+b%2B"), "a+b+");
  EXPECT_EQ(percent_decode("a+b%2B", PlusSign::Space), "a b+");
}

// The extension starts at the last dot: "archive.tar.gz" is judged by "gz", ".js" counts as a
// script although nothing precedes the dot, and "js" without a dot is an unknown type.
TEST(ContentType, ByExtensionWithoutRegardToCase) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"index.html", "text/html; charset=utf-8"},
      {"A.HTML", "text/html; charset=utf-8"},
      {"x.js", "application/javascript; charset=utf-8"},
      {"x.MJS", "application/javascript; charset=utf-8"},
      {"s.Css", "text/css; charset=utf-8"},
      {"i.svg", "image/svg+xml"},
      {"i.png", "image/png"},
      {"i.jpg", "image/jpeg"},
      {"i.JPEG", "image/jpeg"},
      {"d.json", "application/json; charset=utf-8"},
      {"f.woff2", "font/woff2"},
      {"favicon.ico", "image/x-icon"},
      {"archive.tar.gz", "application/octet-stream"},
      {"sans-extension", "application/octet-stream"},
      {".js", "application/javascript; charset=utf-8"},
      {"js", "application/octet-stream"},
      {"a", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(content_type_for(path), type) << path;
}

}  // namespace
}  // namespace tekvor
