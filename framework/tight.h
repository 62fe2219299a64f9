#pragma once
// Shares the container's length among the children by weight: each child's slot is
// SizePerWeightUnit * its weight, the slots placed in order from startIndent, space apart, each child
// centred in its slot and on the other axis. A child without a weight weighs 1.
#include <vector>

#include "framework/fitable.h"

namespace Framework {

class Tight : public Fitable {
public:
    float startIndent = 10;
    float space = 8;
    float endIndent = 10;
    bool forceSize = false;  // children take their slot's length
    std::vector<float> weights;  // by child index
    float SizePerWeightUnit = 0;

    void Fit(bool onlyActive) override;
    // Replaces the weights and fits the active children.
    void Fit(const std::vector<float>& newWeights);

private:
    float WeightOf(int childIndex) const;
};

}  // namespace Framework
