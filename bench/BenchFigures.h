#pragma once

#include <cstdio>
#include <map>
#include <string>

namespace Corvane::Bench {

// The figures of a benchmark program, each measured against a baseline of the same run,
// printed by the shared entry after all benchmarks as "NAME ratio=V target=T" (ratio =
// baseline / ours, higher is better, the target a floor). The benchmark library runs a
// benchmark more than once to size it; the last report of a name is the run it shows.
struct RatioFigure {
    double ratio;
    double target;
};

inline std::map<std::string, RatioFigure>& ratioFigures()
{
    static std::map<std::string, RatioFigure> figures;
    return figures;
}

inline void reportRatio(const std::string& name, double ratio, double target)
{
    ratioFigures()[name] = RatioFigure{ratio, target};
}

inline void printFigures()
{
    for (const auto& [name, figure] : ratioFigures())
        std::printf("%s ratio=%.3f target=%g\n", name.c_str(), figure.ratio, figure.target);
    std::fflush(stdout);
}

} // namespace Corvane::Bench
