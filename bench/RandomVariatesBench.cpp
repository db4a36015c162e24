// Draws per second of the random variates.

#include "core/RandomVariate.h"

#include <benchmark/benchmark.h>

namespace {

void BM_UniformDraw(benchmark::State& state) {
    qb::VariateShared shared;
    qb::Uniform uniform(shared, 1.0, 360.0, 1);
    for (auto _ : state) benchmark::DoNotOptimize(uniform.Draw());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UniformDraw);

void BM_NormalDraw(benchmark::State& state) {
    qb::VariateShared shared;
    qb::Normal normal(shared, 180.0, 10.0, 4);
    for (auto _ : state) benchmark::DoNotOptimize(normal.Draw());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NormalDraw);

void BM_LogNormalDraw(benchmark::State& state) {
    qb::VariateShared shared;
    qb::LogNormal logNormal(shared, 2.33, 16.0, 5);
    for (auto _ : state) benchmark::DoNotOptimize(logNormal.Draw());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogNormalDraw);

}  // namespace
