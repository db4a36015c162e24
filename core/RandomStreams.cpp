#include "core/RandomStreams.h"

namespace qb {

RandomStreams::RandomStreams()
    : PercentDraw(shared, 0.0, 100.0, 0),
      UnitDraw(shared, 0.0, 1.0, 2),
      BreakFractionDraw(shared, 0.6, 0.1, 21),
      FallAngleUniform(shared, 1.0, 360.0, 1),
      FallAngleNormal(shared, 180.0, 10.0, 4),
      SaplingDbhDraw(shared, 5.0, 10.0, 3),
      PlotUnitDraw(shared, 0.0, 1.0, 2),
      ImpactDraw(shared, 0.0, 1.0, 6),
      TgiDraw(shared, 1500.0, 100.0, 4),
      FlowDraw(shared, 2.33, 16.0, 5) {}

}  // namespace qb
