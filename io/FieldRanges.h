#pragma once
// The ranges the readers hold every number to: a value read from a file must
// be finite, fit its type, and lie where the model can carry it, so that no
// file can overflow an integer, cast an out-of-range real to an integer or
// put NaN or infinity into a result. The limits are physical (a reach 30 m
// wide stays valid although the dialog stops at 25), not the dialogs'.

#include <fmt/format.h>

#include <climits>
#include <cmath>
#include <string>

namespace qb {

struct RealRange {
    double lo;
    double hi;
};
struct IntRange {
    long long lo;
    long long hi;
};

namespace limits {

inline constexpr IntRange kInt{INT_MIN, INT_MAX};    // any value of a 32-bit integer
inline constexpr RealRange kFinite{-3.0e38, 3.0e38};  // any finite 32-bit real

// Basin file.
inline constexpr RealRange kReachLength{0.0, 100000.0};  // m
inline constexpr RealRange kReachWidth{0.0, 1000.0};     // m, width and width SD
inline constexpr IntRange kElevation{-1000, 10000};     // m
inline constexpr IntRange kRegion{0, 1};

// Tree kill, reach log and initial forest files.
inline constexpr RealRange kDiameter{0.0, 2000.0};       // cm
inline constexpr RealRange kTreeHeight{0.0, 200.0};      // m; 0 is computed
inline constexpr RealRange kLogLength{0.0, 1000.0};      // m, length and out lengths
inline constexpr RealRange kDistance{-1.0e6, 1.0e6};     // m; positions, distances (0 or less: drawn)
inline constexpr RealRange kAngle{-1.0e6, 1.0e6};        // degrees; 0 is drawn
inline constexpr IntRange kYear{-100000, 100000};        // death, fall years and ages
inline constexpr IntRange kTreeCount{0, 100000};         // identical trees one line stands for

}  // namespace limits

// "NAME VALUE is outside LO..HI", or empty when the value lies in the range
// (NaN never does).
inline std::string OutsideRange(const char* name, double value, RealRange range) {
    if (value >= range.lo && value <= range.hi) return {};
    return fmt::format("{} {} is outside {}..{}", name, value, range.lo, range.hi);
}
inline std::string OutsideRange(const char* name, float value, RealRange range) {
    // A real read into a 32-bit float: 1e308 reads as infinity.
    if (value >= range.lo && value <= range.hi) return {};
    return fmt::format("{} {} is outside {}..{}", name, value, range.lo, range.hi);
}
inline std::string OutsideRange(const char* name, long long value, IntRange range) {
    if (value >= range.lo && value <= range.hi) return {};
    return fmt::format("{} {} is outside {}..{}", name, value, range.lo, range.hi);
}

// Collects the first field outside its range over the fields of one entry.
class FieldChecks {
public:
    template <class T, class R>
    FieldChecks& Check(const char* name, T value, R range) {
        if (m_Problem.empty()) m_Problem = OutsideRange(name, value, range);
        return *this;
    }
    bool Ok() const { return m_Problem.empty(); }
    // ": NAME VALUE is outside LO..HI" to follow an invalid-entry message.
    std::string Suffix() const { return m_Problem.empty() ? std::string() : ": " + m_Problem; }
    const std::string& Problem() const { return m_Problem; }

private:
    std::string m_Problem;
};

}  // namespace qb
