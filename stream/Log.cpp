#include "stream/Log.h"

#include "core/ModelContext.h"

namespace qb {

Log::Log() : m_LogId(Ids().logCounter++) {}

Log::Log(const Log& other)
    : m_LogId(Ids().logCounter++),
      m_pReach(other.m_pReach),
      m_Position(other.m_Position),
      m_InPlay(other.m_InPlay) {}

void Log::PrepareInitialLog() {}

void Log::SetRandomPosition() {}

}  // namespace qb
