/*
 * Choose sizes from the table of steps, stepping from the nearest one and stopping at either end.
 */
#include "richtext/ZoomSteps.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace ZoomSteps {

int nearest(int percent) {
    // On a tie the first, smaller step wins: 105 gives 100, not 110.
    return *std::min_element(std::begin(Steps), std::end(Steps), [percent](int a, int b) {
        return std::abs(a - percent) < std::abs(b - percent);
    });
}

int from(int percent, int by) {
    const auto at = std::find(std::begin(Steps), std::end(Steps), nearest(percent));
    const auto index = std::clamp<std::ptrdiff_t>(std::distance(std::begin(Steps), at) + by, 0,
                                                  std::ssize(Steps) - 1);
    return Steps[index];
}

} // namespace ZoomSteps
