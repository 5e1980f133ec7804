// New universally unique identifiers.
#pragma once

#include <string>

namespace cadencor {

class Uuids {
 public:
  virtual ~Uuids() = default;
  // A new random identifier, in upper case with its hyphens and without braces.
  virtual std::u16string New() = 0;
};

}  // namespace cadencor
