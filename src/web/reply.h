// How an entry point of the page's module answers: everything it gives in one block of memory
// that the page reads once and frees, so that no call leaves anything behind for the next. The
// block is a JSON object followed by the byte strings it names (files, colour tables), which
// travel as they are rather than as text:
//
//   u32 length of the JSON text, the JSON text (UTF-8)
//   u32 count of byte strings, then each: u32 length, its bytes
//
// A field that is a byte string reads {"$bytes": n} in the JSON, n counting from 0. Every u32 is
// little-endian, as WebAssembly's memory is.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bytes.h"

namespace counterpal::web {

class Reply {
 public:
  Reply() { json_ = "{"; }

  Reply& text(std::string_view name, std::string_view value) {
    key(name);
    quoted(value);
    return *this;
  }
  Reply& texts(std::string_view name, const std::vector<std::string>& values) {
    key(name);
    json_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) json_ += ',';
      quoted(values[i]);
    }
    json_ += ']';
    return *this;
  }
  Reply& number(std::string_view name, double value) {
    key(name);
    if (!std::isfinite(value)) {
      json_ += "null";
      return *this;
    }
    // Nine decimals are far finer than anything the page shows or computes from a number, and
    // this spares the module the whole of printf.
    constexpr long long kScale = 1'000'000'000;
    const long long scaled = std::llround(value * static_cast<double>(kScale));
    if (scaled < 0) json_ += '-';
    const unsigned long long magnitude = scaled < 0 ? 0ULL - static_cast<unsigned long long>(scaled)
                                                    : static_cast<unsigned long long>(scaled);
    digits(magnitude / kScale);
    json_ += '.';
    const std::size_t fractionAt = json_.size();
    digits(magnitude % kScale + kScale);
    json_.erase(fractionAt, 1);  // the leading 1 that kept the fraction's zeros
    return *this;
  }
  Reply& integer(std::string_view name, long long value) {
    key(name);
    signedDigits(value);
    return *this;
  }
  Reply& integers(std::string_view name, std::span<const int> values) {
    key(name);
    json_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) json_ += ',';
      signedDigits(values[i]);
    }
    json_ += ']';
    return *this;
  }
  Reply& boolean(std::string_view name, bool value) {
    key(name);
    json_ += value ? "true" : "false";
    return *this;
  }
  Reply& bytes(std::string_view name, ByteView value) {
    key(name);
    json_ += "{\"$bytes\":";
    digits(blobs_.size());
    json_ += '}';
    blobs_.emplace_back(value.begin(), value.end());
    return *this;
  }
  // A field holding an object, or a list of `count` objects, that `fill` writes.
  Reply& object(std::string_view name, const std::function<void(Reply&)>& fill) {
    key(name);
    nested(fill);
    return *this;
  }
  Reply& list(std::string_view name, std::size_t count,
              const std::function<void(Reply&, std::size_t)>& fill) {
    key(name);
    json_ += '[';
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) json_ += ',';
      nested([&](Reply& reply) { fill(reply, i); });
    }
    json_ += ']';
    return *this;
  }

  // The whole reply in memory the page frees with free().
  std::uint8_t* release() {
    json_ += '}';
    std::size_t size = 8 + json_.size();
    for (const ByteBuffer& blob : blobs_) size += 4 + blob.size();
    auto* out = static_cast<std::uint8_t*>(std::malloc(size));
    if (out == nullptr) return nullptr;
    std::uint8_t* at = out;
    at = put(at, json_.size());
    std::memcpy(at, json_.data(), json_.size());
    at += json_.size();
    at = put(at, blobs_.size());
    for (const ByteBuffer& blob : blobs_) {
      at = put(at, blob.size());
      if (!blob.empty()) std::memcpy(at, blob.data(), blob.size());
      at += blob.size();
    }
    return out;
  }

 private:
  void key(std::string_view name) {
    if (json_.size() > 1 && json_.back() != '{') json_ += ',';
    quoted(name);
    json_ += ':';
  }
  void nested(const std::function<void(Reply&)>& fill) {
    Reply inner;
    inner.blobs_ = std::move(blobs_);
    fill(inner);
    json_ += inner.json_ + '}';
    blobs_ = std::move(inner.blobs_);
  }
  void quoted(std::string_view text) {
    json_ += '"';
    for (const char c : text) {
      if (c == '"' || c == '\\') {
        json_ += '\\';
        json_ += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        constexpr char kHex[] = "0123456789abcdef";
        json_ += "\\u00";
        json_ += kHex[static_cast<unsigned char>(c) >> 4];
        json_ += kHex[static_cast<unsigned char>(c) & 0xF];
      } else {
        json_ += c;
      }
    }
    json_ += '"';
  }
  void digits(unsigned long long value) { json_ += std::to_string(value); }
  void signedDigits(long long value) { json_ += std::to_string(value); }
  static std::uint8_t* put(std::uint8_t* at, std::size_t value) {
    for (int i = 0; i < 4; ++i) *at++ = static_cast<std::uint8_t>(value >> (8 * i));
    return at;
  }

  std::string json_;
  std::vector<ByteBuffer> blobs_;
};

}  // namespace counterpal::web
