#pragma once
// The fall direction of a dead tree, drawn from the fall settings of its bank
// forest: uniformly at random, about a mean direction, or at random only far
// from the bank. Angles are in degrees: 180 falls straight towards the
// channel, 90 upstream, 270 downstream.

namespace qb {

class RiparianForest;
class Tree;

// Keeps a drawn angle within the uniform range's ends: above 360 becomes
// 360, 0.00001 or less becomes 1.
double ClampFallAngle(double angle);

// Draws a fall angle for a tree that has none (0.00001 or less) from the
// settings of its riparian forest (the default settings when it has none).
// True when an angle was drawn.
bool ChooseFallAngle(Tree& tree);

}  // namespace qb
