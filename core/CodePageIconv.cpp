// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Code page 932 through glibc's iconv. "CP932" (not "SHIFT_JIS") is the Windows code page: it
// maps 0x8160 to U+FF5E and keeps half-width katakana in one byte.

#include <iconv.h>
#include <bit>
#include <cerrno>

#include "core/CodePage.h"

namespace zabuki::cp932 {

namespace {

constexpr const char* kUtf16 =
    (std::endian::native == std::endian::little) ? "UTF-16LE" : "UTF-16BE";

class Converter {
public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Appends the conversion of in to out (units of the target encoding) and gives how many bytes
  // of in it took: all, or up to the first sequence that does not convert or that the end cuts
  // off. The converter must be valid.
  template <typename Out>
  std::size_t Run(const char* in, std::size_t size, Out& out) {
    constexpr std::size_t unit = sizeof(typename Out::value_type);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // Code page 932 to UTF-16 never grows past one unit a byte, UTF-16 to it never past two
    // bytes a unit: either way the output takes at most as many units as the input has bytes.
    // E2BIG still grows the buffer, should a converter differ.
    const std::size_t base = out.size();
    out.resize(base + size + 8);
    char* src = const_cast<char*>(in);
    std::size_t srcLeft = size;
    std::size_t written = base * unit;
    while (srcLeft > 0) {
      char* dst = reinterpret_cast<char*>(out.data()) + written;
      std::size_t dstLeft = out.size() * unit - written;
      std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      written = out.size() * unit - dstLeft;
      if (rc != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      break;  // EILSEQ, or a sequence cut off by the end (EINVAL)
    }
    out.resize(written / unit);
    return size - srcLeft;
  }

private:
  iconv_t cd_;
};

Converter& Encoder() {
  thread_local Converter c("CP932", kUtf16);
  return c;
}
Converter& Decoder() {
  thread_local Converter c(kUtf16, "CP932");
  return c;
}

}  // namespace

std::optional<std::string> native::Encode(std::u16string_view text, std::size_t* failedAt) {
  std::string out;
  const std::size_t bytes = text.size() * 2;
  const std::size_t taken =
      Encoder().valid() ? Encoder().Run(reinterpret_cast<const char*>(text.data()), bytes, out) : 0;
  if (!Encoder().valid() || taken != bytes) {
    if (failedAt) *failedAt = taken / 2;
    return std::nullopt;
  }
  return out;
}

std::optional<std::u16string> native::Decode(std::string_view bytes, std::size_t* failedAt) {
  std::u16string text;  // written in place, no copy: a sheet file line may be very long
  const std::size_t taken = Decoder().valid() ? Decoder().Run(bytes.data(), bytes.size(), text) : 0;
  if (!Decoder().valid() || taken != bytes.size()) {
    if (failedAt) *failedAt = taken;
    return std::nullopt;
  }
  return text;
}

std::optional<std::size_t> native::DecodeInto(std::string_view bytes, std::u16string& out) {
  if (!Decoder().valid()) return std::nullopt;
  return Decoder().Run(bytes.data(), bytes.size(), out);
}

bool native::Available() { return Encoder().valid() && Decoder().valid(); }

}  // namespace zabuki::cp932
