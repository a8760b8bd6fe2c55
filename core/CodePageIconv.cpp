// Code page 932 through glibc's iconv. "CP932" (not "SHIFT_JIS") is the Windows code page: it
// maps 0x8160 to U+FF5E and keeps half-width katakana in one byte.

#include <iconv.h>
#include <bit>
#include <cerrno>

#include "CodePage.h"

namespace zabuki::cp932 {

namespace {

constexpr const char* kUtf16 =
    (std::endian::native == std::endian::little) ? "UTF-16LE" : "UTF-16BE";

class Converter {
public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts all of in into out (bytes in the target encoding); false on the first sequence that
  // does not convert, with its offset.
  template <typename Out>
  bool Run(const char* in, std::size_t size, Out& out, std::size_t& failedAt) {
    constexpr std::size_t unit = sizeof(typename Out::value_type);
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      failedAt = 0;
      return false;
    }
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // Code page 932 to UTF-16 never grows past one unit a byte, UTF-16 to it never past two
    // bytes a unit; E2BIG still grows the buffer, should a converter differ.
    out.resize(size / unit * 2 + 8);
    char* src = const_cast<char*>(in);
    std::size_t srcLeft = size;
    std::size_t written = 0;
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
      failedAt = size - srcLeft;  // EILSEQ or an incomplete sequence at the end (EINVAL)
      return false;
    }
    out.resize(written / unit);
    return true;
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
  std::size_t at = 0;
  if (!Encoder().Run(reinterpret_cast<const char*>(text.data()), text.size() * 2, out, at)) {
    if (failedAt) *failedAt = at / 2;
    return std::nullopt;
  }
  return out;
}

std::optional<std::u16string> native::Decode(std::string_view bytes, std::size_t* failedAt) {
  std::u16string text;  // written in place, no copy: a sheet file line may be very long
  std::size_t at = 0;
  if (!Decoder().Run(bytes.data(), bytes.size(), text, at)) {
    if (failedAt) *failedAt = at;
    return std::nullopt;
  }
  return text;
}

}  // namespace zabuki::cp932
