#pragma once
// The runner's run log: every line is echoed to stdout as it is added.

#include "core/RunLog.h"

namespace qb::cli {

class EchoRunLog final : public MemoryRunLog {
public:
    void AddLine(const std::string& text) override;
};

}  // namespace qb::cli
