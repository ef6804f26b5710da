#pragma once
// The chains of a long series kept as the chains record keeps them (not part of the interface).

#include <cstddef>
#include <utility>
#include <vector>

#include "long_series.h"

namespace engine {

// A chain goes before the first held one of strictly greater distance; the last is lost when
// every row is held.
class Ranking {
  public:
    explicit Ranking(size_t rows) : rows_(rows) {}
    bool keeps(Cost distance) const { return rowFor(distance) < rows_; }
    void offer(LongChain chain) {
        const size_t i = rowFor(chain.distance);
        if (i >= rows_)
            return;
        chains_.insert(chains_.begin() + static_cast<std::ptrdiff_t>(i), std::move(chain));
        if (chains_.size() > rows_)
            chains_.pop_back();
    }
    std::vector<LongChain> take() { return std::move(chains_); }

  private:
    size_t rowFor(Cost distance) const {
        size_t i = 0;
        while (i < chains_.size() && !(chains_[i].distance > distance))
            ++i;
        return i;
    }
    size_t rows_;
    std::vector<LongChain> chains_;
};

}  // namespace engine
