#pragma once
// One piece of large wood lying in or across the channel of a reach.
// (Identity, reach and the in-play flag for now; the geometry rules come
// with the log record.)

#include <cstdint>

namespace qb {

class Reach;

class Log {
public:
    Log();
    // Copies every field but the id, which is new.
    Log(const Log& other);
    Log& operator=(const Log&) = delete;

    // Fits the log to its reach's channel and applies the size rule.
    void PrepareInitialLog();
    // A random position along the reach when the position is not positive.
    void SetRandomPosition();

    std::uint32_t m_LogId;       // from the process-wide log counter
    Reach* m_pReach = nullptr;   // the reach the log lies in
    float m_Position = 0.0f;     // m from the upstream end of the reach
    bool m_InPlay = true;        // takes part in the yearly steps
};

}  // namespace qb
