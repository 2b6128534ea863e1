/*
 * Keeps Brotli-compressed files in a list sorted by path and expands each one only when it is
 * first read. Both ways of building the table end in the same kind of entry: a view of the path, a
 * view of the compressed bytes and the plain length; only the storage behind the views differs. A
 * read finds the entry by binary search, then expands it under the entry's once-flag, so that
 * concurrent readers share one result.
 */
#include "assets/asset_table.h"

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <algorithm>
#include <stdexcept>

namespace tekvor {

namespace {

std::optional<std::string> brotli_decompress(std::string_view compressed, std::size_t size) {
  std::string out(size, '\0');
  std::size_t out_size = size;
  const auto result = BrotliDecoderDecompress(compressed.size(), reinterpret_cast<const uint8_t*>(compressed.data()),
                                              &out_size, reinterpret_cast<uint8_t*>(out.data()));
  // A stream that yields fewer bytes than the stated size is refused like a corrupt one; a longer
  // one already fails, as the decoder cannot write past the buffer.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || out_size != size) return std::nullopt;
  return out;
}

std::string brotli_compress(std::string_view raw) {
  std::size_t out_size = BrotliEncoderMaxCompressedSize(raw.size());
  if (out_size == 0) out_size = raw.size() + 1024;
  std::string out(out_size, '\0');
  if (!BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                             reinterpret_cast<const uint8_t*>(raw.data()), &out_size,
                             reinterpret_cast<uint8_t*>(out.data())))
    throw std::runtime_error("Brotli compression failed");
  out.resize(out_size);
  return out;
}

}  // namespace

AssetTable::AssetTable(std::span<const EmbeddedFile> files, const unsigned char* blob) {
  const char* base = reinterpret_cast<const char*>(blob);
  for (const auto& f : files) {
    // Held by pointer because a once_flag can be neither copied nor moved: the sort below swaps
    // pointers only.
    auto e = std::make_unique<Entry>();
    e->path = f.path;
    e->compressed = std::string_view(base + f.offset, f.compressed_size);
    e->size = f.size;
    entries_.push_back(std::move(e));
  }
  std::sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) { return a->path < b->path; });
}

AssetTable::~AssetTable() = default;

std::unique_ptr<AssetTable> AssetTable::from_contents(const std::map<std::string, std::string>& contents) {
  std::unique_ptr<AssetTable> table(new AssetTable());
  // Paths and compressed bytes live in owned_, reserved up front so the views never move.
  table->owned_.reserve(contents.size() * 2);
  for (const auto& [path, raw] : contents) {
    table->owned_.push_back(path);
    const std::string_view p = table->owned_.back();
    table->owned_.push_back(brotli_compress(raw));
    auto e = std::make_unique<Entry>();
    e->path = p;
    e->compressed = table->owned_.back();
    e->size = raw.size();
    table->entries_.push_back(std::move(e));
  }
  return table;  // std::map iterates in path order already
}

const AssetTable::Entry* AssetTable::find(std::string_view path) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                                   [](const auto& e, std::string_view p) { return e->path < p; });
  // lower_bound gives the first path not less than the one asked: with only "a.js" and "c.js"
  // stored, "b.js" lands on "c.js", hence the equality test.
  return it != entries_.end() && (*it)->path == path ? it->get() : nullptr;
}

bool AssetTable::contains(std::string_view path) const { return find(path) != nullptr; }

std::optional<std::string_view> AssetTable::read(std::string_view path) const {
  const Entry* e = find(path);
  if (!e) return std::nullopt;
  // A failed expansion uses up the flag too: it leaves nullopt, and later reads return nothing
  // without trying again.
  std::call_once(e->decompressed_once, [e] { e->decompressed = brotli_decompress(e->compressed, e->size); });
  if (!e->decompressed) return std::nullopt;
  return std::string_view(*e->decompressed);
}

}  // namespace tekvor
