#pragma once
// Random variates on one multiplicative congruential generator,
// x' = a x mod (2^31 - 1). No library random function is used anywhere in the
// model, so a run is reproduced exactly from the process start.

#include <cstdint>
#include <string>

namespace qb {

// State shared by every variate of one model context: the automatic-seed
// counter and the one spare normal deviate that all Normals share.
struct VariateShared {
    int seedCounter = 0;      // last automatic seed handed out (0: none yet)
    bool haveSpare = false;   // a spare standard normal deviate is cached
    double spare = 0.0;       // the cached deviate (unit normal)
};

inline constexpr std::int32_t kModulus = 2147483647;            // 2^31 - 1
inline constexpr double kInverseModulus = 4.656612875245797e-10;  // 1 / (2^31 - 1)
inline constexpr int kAutomaticSeedStep = 1000000;
inline constexpr int kAutomaticSeedWrap = 2145000000;

// Multiplier of a generator kind. Kinds 1-7 are full-period multipliers of
// the modulus from Fishman & Moore (1986, SIAM J. Sci. Stat. Comput. 7:24-45);
// kind 8 is the minimal standard 16807 (Park & Miller 1988, CACM 31:1192).
// Any other kind gets the kind-1 multiplier.
std::int32_t MultiplierOfKind(int kind);

class RandomVariate {
public:
    // A seed <= 0 or equal to the modulus asks for the next automatic seed.
    RandomVariate(VariateShared& shared, int kind, int seed, std::string label);
    virtual ~RandomVariate() = default;
    RandomVariate(const RandomVariate&) = delete;
    RandomVariate& operator=(const RandomVariate&) = delete;

    // Next value of the distribution.
    virtual double Draw() = 0;

    // The raw generator: advances the state and returns state / modulus, in (0, 1).
    double Next();
    // Starts the stream again from `seed` (1..2^31-2), as construction with
    // that seed would (a Normal's two uniforms and a LogNormal's normal too).
    virtual void Restart(std::int32_t seed) { m_State = seed; }

    std::int32_t State() const { return m_State; }
    // Values the raw generator gave since construction (a Normal's and a
    // LogNormal's come from their uniforms).
    std::uint64_t Draws() const { return m_Draws; }
    std::int32_t Multiplier() const { return m_Multiplier; }
    const std::string& Label() const { return m_Label; }
    const std::string& Name() const { return m_Name; }
    const std::string& ParameterName(int i) const { return m_ParameterNames[i & 1]; }

protected:
    VariateShared& m_Shared;
    std::int32_t m_State;          // current generator state, 1 .. 2^31-2
    std::int32_t m_Multiplier;     // from the generator kind
    std::string m_Label;           // "-" for every instance of the model
    std::string m_Name;            // "Uniform", "Normal" or "LogNormal"
    std::string m_ParameterNames[2];
    std::uint64_t m_Draws = 0;
};

class Uniform final : public RandomVariate {
public:
    // Unit uniform on [0, 1).
    Uniform(VariateShared& shared, int seed);
    Uniform(VariateShared& shared, double lower, double upper, int seed, int kind = 1);
    double Draw() override;  // lower + Next() * (upper - lower)

    double Lower() const { return m_Lower; }
    double Upper() const { return m_Upper; }
    // Takes the other stream's state (its parameters stay).
    void CopyState(const Uniform& other) { m_State = other.m_State; }

private:
    double m_Lower;
    double m_Upper;
};

class Normal final : public RandomVariate {
public:
    Normal(VariateShared& shared, double mean, double sd, int seed);
    // Marsaglia's polar method; the spare deviate is shared by all Normals.
    double Draw() override;

    void SetMean(double mean) { m_Mean = mean; }
    void SetStdDev(double sd);
    void Restart(std::int32_t seed) override {
        m_State = seed;
        m_First.Restart(seed);
        m_Second.Restart(seed);
    }
    void CopyState(const Normal& other) {
        m_State = other.m_State;
        m_First.CopyState(other.m_First);
        m_Second.CopyState(other.m_Second);
    }
    double Mean() const { return m_Mean; }
    double StdDev() const { return m_StdDev; }
    // Values each of its two uniforms gave (they are drawn in pairs).
    std::uint64_t UniformDraws() const { return m_First.Draws(); }

private:
    Uniform m_First;   // kind 1, from the Normal's seed
    Uniform m_Second;  // kind 2, from the Normal's seed
    double m_Mean;
    double m_StdDev;   // stored as its absolute value
};

class LogNormal final : public RandomVariate {
public:
    // mean and sd are those of the log-normal value itself.
    LogNormal(VariateShared& shared, double mean, double sd, int seed);
    double Draw() override;  // exp of a draw of the underlying normal
    void Restart(std::int32_t seed) override {
        m_State = seed;
        m_Normal.Restart(seed);
    }
    void CopyState(const LogNormal& other) {
        m_State = other.m_State;
        m_Normal.CopyState(other.m_Normal);
    }

    double Mean() const { return m_Mean; }
    double StdDev() const { return m_StdDev; }
    double Mu() const { return m_Mu; }
    double SigmaSquared() const { return m_SigmaSquared; }
    double Sigma() const { return m_Sigma; }
    std::uint64_t UniformDraws() const { return m_Normal.UniformDraws(); }

private:
    double m_Mean;
    double m_StdDev;
    double m_Variance;      // s^2
    double m_Mu;            // ln(m^2 / sqrt(m^2 + s^2))
    double m_SigmaSquared;  // ln((m^2 + s^2) / m^2)
    double m_Sigma;
    Normal m_Normal;        // Normal(mu, sigma) from the same seed
};

}  // namespace qb
