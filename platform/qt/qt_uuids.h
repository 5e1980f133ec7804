/*
 * Implements the program's UUID source on Qt, adding no state of its own.
 */
#pragma once

#include "platform/uuids.h"

namespace cadencor {

class QtUuids final : public Uuids {
 public:
  std::u16string New() override;
};

}  // namespace cadencor
