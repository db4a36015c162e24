#pragma once
// A running mean and sum of squared deviations (Welford 1962, Technometrics
// 4:419-420), in double precision, over the values added so far. Monte Carlo
// statistics use it per cell, one value per iteration in iteration order:
// identical values leave the sum of squared deviations exactly 0, where a
// sum and a sum of squares would leave a cancellation residue.

namespace qb {

struct RunningMean {
    double mean = 0.0;  // mean of the values added
    double m2 = 0.0;    // sum of squared deviations from the mean
    int count = 0;      // values added

    void Add(double x) {
        ++count;
        const double delta = x - mean;
        mean += delta / count;
        m2 += delta * (x - mean);
    }
    // Sample variance (divisor count - 1); 0 for fewer than two values.
    double Variance() const { return count >= 2 ? m2 / (count - 1) : 0.0; }
    double Sum() const { return mean * count; }
    double SumOfSquares() const { return m2 + mean * mean * count; }
};

}  // namespace qb
