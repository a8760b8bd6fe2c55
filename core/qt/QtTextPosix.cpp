#include "core/qt/QtText.h"

namespace zabuki {

std::filesystem::path ToPath(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

}  // namespace zabuki
