#pragma once
// The drawing-speed test of the first start: random tinted quads of a white
// picture drawn into a 512 x 512 target, timed on the wall clock after GL has
// finished them. Main thread only, with the device bound.

#include <memory>

namespace Render {

class Target;
class Texture;

class PerformanceTest {
public:
    PerformanceTest();
    ~PerformanceTest();
    PerformanceTest(const PerformanceTest&) = delete;
    PerformanceTest& operator=(const PerformanceTest&) = delete;

    // Seconds for count quads.
    double Run(int count);
    // The mean of runs results of Run(count).
    double Average(int count, int runs);

private:
    Target* target_ = nullptr;  // owned through the device
    std::unique_ptr<Texture> texture_;
};

}  // namespace Render
